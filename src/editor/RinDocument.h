#pragma once

#include "editor/FileOnDisk.h"
#include "editor/LoadedRinFiles.h"
#include "model/Recording.h"

#include <vector>

struct RinFileEntry;

/** The record open on the "Prepare Credits" page, as a document: the file it
    belongs to (which may not exist yet), what was last read or written of
    that file, the digest of the record as last saved, and the list of
    loaded files that it is one of.

    It decides and never asks: whether the record changed, whether its file
    changed on disk (FileOnDisk's rule), what a save needs first, where a
    rename goes and what it does, and which file opens after a load. The
    page puts the questions it returns to the user and tells the outcome;
    the main window asks the page before a quit. No widget here: every rule
    can be tested without a window. Message thread only. */
class RinDocument
{
public:
    RinDocument();
    ~RinDocument();

    //==============================================================================
    /** The files listed beside the record, with what was read of each. */
    LoadedRinFiles& getFiles() noexcept { return files; }
    const LoadedRinFiles& getFiles() const noexcept { return files; }

    /** The file the record belongs to; it may not exist yet. */
    const juce::File& getFile() const noexcept { return file; }

    /** True when the record belongs to a file that exists. */
    bool fileExists() const;

    /** The record belongs to a file not read here: a new record, or one whose
        file went. */
    void belongsTo (const juce::File& newFile) { file = newFile; }

    /** The record was read from the file and is shown: it belongs to it now,
        and the file counts as read as it stands on disk. */
    void opened (const juce::File& openedFile, const Recording& read);

    /** Everything is closed: no files listed, the record belongs to none. */
    void closeAll();

    //==============================================================================
    /** What saveIfModified's question led to (see EditorContainer::askToSaveChanges).

        cancelled, saveFailed, saveAsDismissed and refusedByChecks must stop
        the action that asked (a new file, loading files, choosing another
        file, renaming, leaving the editor page, closing the window, opening
        a file handed over): the record still holds changes that were not
        written. Every other result lets the action go on. */
    enum class SaveResult
    {
        nothingToSave,      /**< The record is as last saved or loaded; nothing was asked. */
        saved,              /**< OK was chosen and the file was written. */
        discarded,          /**< "Don't Save" was chosen: the changes count as given up. */
        cancelled,          /**< "Cancel" was chosen: nothing happens, the changes stay unsaved. */
        saveFailed,         /**< OK was chosen but the write failed; the user was told. */
        saveAsDismissed,    /**< OK was chosen but no file was chosen to save to. */
        refusedByChecks     /**< OK was chosen but the record lacks what a save needs; the user was told. */
    };

    /** True for the results after which the asking action must not go on. */
    static bool mustStop (SaveResult result) noexcept;

    /** The shown record counts as saved: after it was loaded, saved or
        emptied, or its changes were given up. Until the first call every
        record counts as changed. */
    void countAsSaved (const Recording& shown);

    /** True when the shown record differs from the one last counted as
        saved, in anything a saved file would hold. */
    bool isModified (const Recording& shown) const;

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

    /** Writes the record to target. On success the record belongs to target,
        counts as saved, and target counts as read as written. */
    juce::Result save (const Recording& record, const juce::File& target);

    /** The text of the message about a save that failed, with its reason. */
    static juce::String failedSaveText (const juce::File& target, const juce::Result& failure);

    /** After a save under a new name: the entry of the file, or the open
        never-saved entry, which now has it, or a new entry. */
    int listSaved (const juce::File& saved) { return files.listSavedFile (saved); }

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
        bool showsFileAsItIs = false;   /**< The changes were given up: target is opened as it is. */
    };

    /** answer is what the "modified" question asked just before led to;
        shownIsModified whether the record still differs from the saved one. */
    Rename planRename (const juce::String& typedName, const juce::File& folder, SaveResult answer,
                       bool shownIsModified) const;

    /** Moves the record's file to target, replacing a file there in one
        step; what was read of it moves with it. */
    juce::Result moveTo (const juce::File& target);

    /** After the rename: the entry of the old file (or the open never-saved
        entry) takes the target. Gives the entry's id. */
    int listRenamed (const juce::File& oldFile, const juce::File& target) { return files.listRenamed (oldFile, target); }

    //==============================================================================
    /** "Load RIN(s)" read these files (in the chooser's order, each read
        once): each is listed, the list is put in track order, and the file
        to open is given: the lowest track number of them, the first chosen
        of equal numbers. */
    juce::File listLoaded (const std::vector<RinFileEntry>& loaded);

    //==============================================================================
    /** The rows that a batch write rewrites, in list order; withoutOpenRecord
        leaves out the record shown. */
    juce::Array<LoadedRinBatch::Target> batchTargets (bool withoutOpenRecord) const;

private:
    LoadedRinFiles files;
    juce::File file;
    juce::MemoryBlock savedDigest;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RinDocument)
};
