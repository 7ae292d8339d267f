#pragma once

#include "documents/RinReader.h"
#include "editor/FileOnDisk.h"
#include "editor/LoadedRinFiles.h"
#include "model/Recording.h"

#include <optional>
#include <vector>

/** The record open on the "Prepare Credits" page, as a document: the record
    itself, the file it belongs to (which may not exist yet), the list of
    loaded files with which of its entries is open, what was last read or
    written of each file, and the digest of the record as last saved.

    It runs every sequence that replaces the record or changes the list:
    opening a file, a load, a new record, opening or closing an entry,
    closing everything, a save, a rename, an album written, and a batch
    write's effect on the open record. It decides and never asks: whether the
    record changed, whether its file changed on disk (FileOnDisk's rule),
    what a save needs first, where a rename goes and what it does. The page
    puts the questions it returns to the user and tells the outcomes; the
    forms show the record (through the View) and write their edits into it.
    No widget here: every rule can be tested without a window. Message thread
    only. */
class RinDocument
{
public:
    RinDocument();
    ~RinDocument();

    //==============================================================================
    /** What the document needs of whoever shows it: the page, or a test. */
    class View
    {
    public:
        virtual ~View() = default;

        /** Shows a record that replaces the one shown, and gives it back as
            the forms give it: they tidy what they show (texts trimmed, a
            yes/no word in the form's own), and the document keeps what they
            show. */
        virtual Recording show (const Recording& record) = 0;

        /** Reads a file to open and tells the user what the read found;
            nothing when the file was refused. */
        virtual std::optional<RinFileRead> readToOpen (const juce::File& file) = 0;

        /** The list, its open entry, or the open file or its name changed. */
        virtual void documentChanged() = 0;
    };

    /** Without a view a record is kept as given, a file is read without
        telling anything, and no one hears of a change. */
    void setView (View* viewToUse) noexcept { view = viewToUse; }

    //==============================================================================
    /** The files listed beside the record, with what was read of each; only
        the document changes them. */
    const LoadedRinFiles& getFiles() const noexcept { return files; }

    /** The entry of the list that is open; 0 when none is. */
    int getOpenEntry() const noexcept { return openId; }

    /** The file the record belongs to; it may not exist yet. */
    const juce::File& getFile() const noexcept { return file; }

    /** True when the record belongs to a file that exists. */
    bool fileExists() const;

    /** The record as the forms show it. */
    const Recording& getRecord() const noexcept { return record; }

    //==============================================================================
    /** The forms' edits, each written as the form shows it after the edit.
        What the forms write while the document shows a record is not an
        edit, and is left out. */
    void editDetails (const RecordingDetails& details, const Album& release);

    /** One participant's form, at a 0-based position; none past the end. */
    void editParticipant (int position, const Participant& participant);

    /** The participants as a whole: one added, removed or imported. */
    void editParticipants (const juce::Array<Participant>& participants);

    void editEquipment (const juce::StringArray& names);

    //==============================================================================
    /** A file named on the command line, handed over, or chosen again: the
        record read from it opens, the file counts as read as the bytes that
        were parsed, and its entry (listed now when it was not) is open. */
    void open (const RinFileRead& read);

    /** "Load RIN(s)" read these files (in the chooser's order, each once):
        each counts as read as it was, each is listed, the list is put in
        track order, and the lowest track number of them opens (the first
        chosen of equal numbers, a file without one only when none has).
        Gives the file opened; none for no reads. */
    juce::File load (const std::vector<RinFileRead>& reads);

    /** "New RIN": a new entry, "new song.rin" or the next free name in the
        folder, opens with an empty record that belongs to that file. */
    void newRecord (const juce::File& folder);

    /** What opening an entry came to. */
    enum class EntryOpened
    {
        opened,         /**< Its record is shown. */
        gone,           /**< Its file went: the entry was taken off the list; the record stays. */
        notRead,        /**< Its file was refused (the view told why): nothing changed. */
        noSuchEntry
    };

    /** A row's entry opens: one never saved with an empty record, which
        belongs to its name in folder (or to a free name when a file took that
        name meanwhile); one whose file is gone is taken off the list and
        what the form shows stays; any other's file is read again through the
        view and opens. */
    EntryOpened openEntry (int id, const juce::File& folder);

    /** True when the entry lists a file that is no longer there. */
    bool isGone (int id) const;

    /** Takes an entry off the list. When it was the open one, gives the
        entry that opens in its place (the first one left), or, with none
        left, closes everything and gives 0; 0 too for any other entry. */
    int closeEntry (int id);

    /** Everything is closed: no files listed, an empty record that belongs
        to no file and counts as saved. */
    void closeAll();

    /** Puts the list in order again from what its files hold on disk (see
        LoadedRinFiles::putInTrackOrder); an open entry that left the list
        leaves none open. */
    void refreshList();

    /** The files of an album were written, with these bytes: each is listed
        with its track number and counts as read. */
    void albumWritten (const juce::Array<juce::File>& targets, const juce::StringArray& titles,
                       const juce::Array<FileDigest>& bytesWritten);

    /** A listed file was deleted here: its entry goes, and nothing is known
        of it any more. */
    void fileDeleted (const juce::File& deleted);

    //==============================================================================
    /** What the save question led to (see EditorContainer::askToSaveChanges).

        cancelled, saveFailed, saveAsDismissed, refusedByChecks and
        alreadyAsking must stop the action that asked (a new file, loading files, choosing another file,
        renaming, leaving the editor page, closing the window, opening a file
        handed over): the record still holds changes that were not written.
        Every other result lets the action go on. */
    enum class SaveResult
    {
        nothingToSave,      /**< The record is as last saved or loaded; nothing was asked. */
        saved,              /**< OK was chosen and the file was written. */
        discarded,          /**< "Don't Save" was chosen: the changes count as given up. */
        cancelled,          /**< "Cancel" was chosen: nothing happens, the changes stay unsaved. */
        saveFailed,         /**< OK was chosen but the write failed; the user was told. */
        saveAsDismissed,    /**< OK was chosen but no file was chosen to save to. */
        refusedByChecks,    /**< OK was chosen but the record lacks what a save needs; the user was told. */
        alreadyAsking       /**< The question was open already: nothing was asked, and its answer is not this action's. */
    };

    /** True for the results after which the asking action must not go on. */
    static bool mustStop (SaveResult result) noexcept;

    /** The record counts as saved as it stands: its changes were given up. */
    void countAsSaved();

    /** True when the record differs from the one last counted as saved, in
        anything a saved file would hold. Until a record counts as saved,
        every record counts as changed. */
    bool isModified() const;

    /** The text of the question asked before a changed record is replaced,
        naming the file as the list does. */
    juce::String saveQuestionText() const;

    //==============================================================================
    /** What a save of the record needs first. The page asks again after each
        answer until nothing is missing, so no incomplete participant is
        ever written. */
    struct SaveCheck
    {
        enum class Need
        {
            nothing,                /**< The record may be saved. */
            artistAndTitle,         /**< Told (noArtistOrTitleTitle); the save stops. */
            completeParticipant     /**< Asked: remove participantIndex, or stop. */
        };

        Need need = Need::nothing;
        int participantIndex = -1;  /**< 0-based, of the first incomplete participant. */
        juce::String text;          /**< What the user is told or asked. */
    };

    SaveCheck checkBeforeSave() const { return checkBeforeSave (record); }
    static SaveCheck checkBeforeSave (const Recording& record);

    static constexpr const char* noArtistOrTitleTitle = "No Artist / Song Name Entered";
    static constexpr const char* incompleteParticipantTitle = "Incomplete Participant Found";

    /** The text about the participant at a 1-based position, lacking what
        LoadedRinFiles::findMissingInformation gave. */
    static juce::String describeIncompleteParticipant (const Participant& participant, int number,
                                                       const juce::String& missing);

    //==============================================================================
    /** A failure to tell before the record is written to target, or ok: a
        folder deleted after it was chosen is not made again behind the
        user's back. */
    static juce::Result checkTarget (const juce::File& target);

    /** True when target is the record's file and it changed on disk since
        the page read or wrote it: the page asks changedOnDiskQuestion before
        replacing it. */
    bool wasChangedOnDisk (const juce::File& target) const;

    static juce::String changedOnDiskQuestion (const juce::File& target);

    /** Writes the record to target (refused, as checkTarget says, when its
        folder is gone). On success the record belongs to target and counts
        as saved, target counts as read as the bytes written, and the entry
        of target (the open never-saved entry, which takes it, or a new one)
        is open. */
    juce::Result save (const juce::File& target);

    /** The text of the message about a save that failed, with its reason. */
    static juce::String failedSaveText (const juce::File& target, const juce::Result& failure);

    //==============================================================================
    /** The name a rename gives (".rin" added unless typed), and how it had
        to differ from what was typed. */
    struct RenameName
    {
        juce::String fileName;
        bool charactersReplaced = false;    /**< Path separators or control characters became "_". */
        bool shortened = false;             /**< Cut to fit FileNameCleaner::maximumNameBytes. */
    };

    static RenameName nameForRename (const juce::String& typedName);

    /** The folder a rename stays in: the file's own; none for a record never
        saved, for which the page asks the user to choose one. */
    juce::File folderForRename() const;

    /** What a rename does, decided before anything on disk is touched. */
    struct Rename
    {
        RenameName name;
        juce::File target;
        bool stops = false;             /**< Nothing to do: the name would leave the folder. */
        bool targetIsFolder = false;    /**< Refused: a folder of that name is never replaced. */
        bool asksToOverwrite = false;   /**< "File already exists" first; "Cancel" stops. */
        bool checksFirst = false;       /**< The content is written, so the save checks come first. */
        bool moves = false;             /**< The file moves to target. */
        bool writesNewFile = false;     /**< A record never saved is written to target. */
        bool rewritesContent = false;   /**< The moved (or kept) file gets the form's content. */
        bool asksChangedOnDisk = false; /**< Its content changed on disk: replacing it is asked first. */
        bool showsFileAsItIs = false;   /**< The changes were given up: target is opened as it is. */
    };

    /** answer is what the save question asked just before led to. */
    Rename planRename (const juce::String& typedName, const juce::File& folder, SaveResult answer) const;

    /** What a rename did. */
    struct Renamed
    {
        juce::Result moved = juce::Result::ok();    /**< A failed move stops the rename: nothing changed. */
        juce::Result written = juce::Result::ok();  /**< A failed write of a record never saved stops it too. */
        bool wroteContent = false;                  /**< The form's content was written to target. */
        bool renamed = false;                       /**< The record and its entry have target now. */
    };

    /** Runs a rename planned and agreed to: moves the file (what was read of
        it moves with it), writes the content where the plan says (unless
        replaceChangedContent is false for a file that changed on disk),
        opens target as it is when the changes were given up, and gives the
        record's entry (or the open never-saved one) the new file and name;
        an entry that listed a replaced file goes. */
    Renamed rename (const Rename& plan, bool replaceChangedContent);

    //==============================================================================
    /** The rows that a batch write rewrites, in list order; withoutOpenRecord
        leaves out the record shown. */
    juce::Array<LoadedRinBatch::Target> batchTargets (bool withoutOpenRecord) const;

    /** "WRITE RELEASE DETAILS / FORMAT DETAILS TO ALL LOADED RINS": the
        record's release fields (or only its formats) into every target.
        The written files count as read as written, the list is put in order
        again, and the open file written with exactly the record makes it
        count as saved. */
    LoadedRinBatch::Result writeReleaseDetails (const juce::Array<LoadedRinBatch::Target>& targets);
    LoadedRinBatch::Result writeFormatDetails (const juce::Array<LoadedRinBatch::Target>& targets);

    /** "Add Participant to all loaded RINs", with the same effects. */
    LoadedRinBatch::Result addParticipantToAll (const Participant& participant,
                                                const juce::Array<LoadedRinBatch::Target>& targets);

private:
    void replaceRecord (const Recording& newRecord);
    void hold (const RinFileRead& read);
    std::optional<RinFileRead> readToOpen (const juce::File& fileToRead);
    juce::Result write (const juce::File& target);
    LoadedRinBatch::Result batchWritten (const LoadedRinBatch::Result& result);
    void changed();

    LoadedRinFiles files;
    Recording record;
    juce::File file;
    int openId = 0;
    juce::MemoryBlock savedDigest;
    View* view = nullptr;
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RinDocument)
};
