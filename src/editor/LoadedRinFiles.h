#pragma once

#include "documents/RinReader.h"
#include "editor/LoadedRinBatch.h"
#include "editor/TrackEntry.h"
#include "model/Recording.h"

#include <functional>
#include <map>
#include <vector>

/** The files listed on the "Prepare Credits" page, kept apart from the
    widgets so that every rule about them can be tested without a window: the
    list and its track order, what the page last read or wrote of each file
    (so that a file another program changed is never rewritten unseen),
    renames, and the batch writes that the forms ask for over every listed
    file. The open record's document (RinDocument) owns it and keeps which
    entry is open; outside the document the list is only read.

    The page shows the entries as rows; where the user must be asked or told
    something, the page does it with what the model returns. Message thread
    only. */
class LoadedRinFiles
{
public:
    /** One row of the list: a listed file, or a record never saved. */
    struct Entry
    {
        int id = 0;                 /**< Never 0; stays with the entry while it is listed. */
        juce::String name;          /**< As the row shows it; a file's own name may differ (after an album). */
        juce::File file;            /**< None for a record never saved. */
        int trackNumber = 0;        /**< 0 when the file gives none. */
    };

    LoadedRinFiles();
    ~LoadedRinFiles();

    //==============================================================================
    /** The entries in list order. */
    const std::vector<Entry>& getEntries() const noexcept { return entries; }

    /** The entry with that id, or null. */
    const Entry* find (int id) const;

    /** The first entry listing that file, or null (always for a default File). */
    const Entry* findFile (const juce::File& file) const;

    /** The files of the entries, in list order. */
    juce::Array<juce::File> getListedFiles() const;

    /** A file as questions, warnings and results name it: its name, with its
        folder where another listed file has the same name. */
    juce::String describe (const juce::File& file) const;

    /** What an entry's row shows: its name, and where another row shows the
        same name, the end of its folder's path that tells them apart. */
    juce::String shownNameOf (const Entry& entry) const;

    /** The end of the file's folder path that tells it from another listed
        file of the same name; empty when there is none. */
    juce::String folderToTell (const juce::File& file) const;

    /** Appends an entry and gives its id. A track number of 0 is taken from
        the file, read for the list alone when it changed since last read. */
    int add (const juce::String& name, const juce::File& file, int trackNumber = 0);

    /** The entry of a file, appended when the file is not listed yet. */
    int listFile (const juce::File& file, int trackNumber);

    /** Takes an entry off the list. */
    void remove (int id);

    /** Empties the list. */
    void clear();

    //==============================================================================
    /** "new song.rin", or "new song (n).rin" with the smallest n, that
        neither an entry nor a file of the folder holds. */
    juce::String freeNewFileName (const juce::File& folder) const;

    /** The file for a never-saved entry's record: its name (an empty one
        stands for "new song.rin") in the folder, or a free name when a file
        took that name on disk meanwhile. */
    juce::File fileForNewRecord (const juce::File& folder, const juce::String& name) const;

    //==============================================================================
    /** Puts the list in order: the files of one release title together, the
        releases in the order of their first file, and each release in track
        order. Entries whose file is gone, and records never saved, leave the
        list; a file changed on disk is read again for the list alone. */
    void putInTrackOrder();

    /** After a save under a new name: the entry of the file, or the open
        entry (openId) when it was never saved, which now has it, or a new
        entry. */
    int listSavedFile (const juce::File& file, int openId);

    //==============================================================================
    /** A file was read or written whole (opened, loaded, saved): it counts
        as read as the bytes that the read parsed or the write wrote, not as
        it may stand on disk by now. */
    void read (const juce::File& file, const Recording& recording, const FileDigest& bytes);

    /** What the page last read or wrote of the file; nothing known when it
        never did. */
    FileOnDisk readOf (const juce::File& file) const;

    /** Nothing is known of the file any more. */
    void forget (const juce::File& file);

    //==============================================================================
    /** The rows that a batch write rewrites, in list order; withoutOpenEntry
        leaves out the record shown in the editor (the entry openId, and the
        entry of openFile). The forms ask the user about exactly these, then
        hand them to the write. */
    juce::Array<LoadedRinBatch::Target> batchTargets (bool withoutOpenEntry, int openId = 0,
                                                      const juce::File& openFile = {}) const;

    /** "Write release details to all loaded RINs": the release fields and
        the formats of the form's values go into every target file. A field
        left empty in the form keeps each file's own value, and a format of
        the form replaces the file's rate and depth of another format. */
    LoadedRinBatch::Result writeReleaseDetails (const RecordingDetails& formValues,
                                                const juce::Array<LoadedRinBatch::Target>& targets);

    /** "Write format details to all loaded RINs": the formats alone. */
    LoadedRinBatch::Result writeFormatDetails (const RecordingDetails& formValues,
                                               const juce::Array<LoadedRinBatch::Target>& targets);

    /** "Add Participant to all loaded RINs": appends the participant, with
        the next free index, to every target file that does not hold the same
        name in the same role yet; those are left as they are. A participant
        that "Save RIN" would refuse is written nowhere. */
    LoadedRinBatch::Result addParticipant (const Participant& participant,
                                           const juce::Array<LoadedRinBatch::Target>& targets);

    /** What a participant lacks of what "Save RIN" requires ("no name and
        no role"); empty for a complete one. */
    static juce::String findMissingInformation (const Participant& participant);

    /** A yes/no flag as the writer takes it: the file's own word (yesWord,
        "true" or "Explicit") and the form's "Yes" both count as yes, and an
        empty flag stays empty so that a save never invents a value the file
        did not have. */
    static juce::String toYesNo (const juce::String& value, const juce::String& yesWord);

    //==============================================================================
    /** Why a name typed for a rename (with or without its ".rin") names no
        file: an empty name, or one that starts with ".", which would hide
        the file from the file choosers. */
    enum class NameProblem { none, empty, hidden };
    static NameProblem problemWithNewName (const juce::String& typedName);

    /** The name typed for a rename without the ".rin" that may end it and
        without blanks around it: "song" and "song.rin" both name "song.rin". */
    static juce::String typedBaseName (const juce::String& typedName);

    /** Renames a file on disk to target, replacing a file there in one step.
        What was read of it moves with it. */
    juce::Result moveFile (const juce::File& file, const juce::File& target);

    /** After the record was renamed to, or first saved as, target: the entry
        that had oldFile (or the open entry openId, never saved, when oldFile
        is none) takes the new file and name; an entry that listed the
        replaced target goes. Gives the entry's id. */
    int listRenamed (const juce::File& oldFile, const juce::File& target, int openId);

    //==============================================================================
    /** The files of an album were written, one per title, with these bytes:
        each is listed with its track number and counts as read. */
    void albumWritten (const juce::Array<juce::File>& targets, const juce::StringArray& titles,
                       const juce::Array<FileDigest>& bytesWritten);

private:
    //==============================================================================
    /** What the list knows of one file without reading it again. */
    struct ListedFileInfo
    {
        juce::String stamp;         // fileStampOf: only the list's cue to read the file again for these facts
        juce::String releaseTitle;
        int trackNumber = 0;
        FileOnDisk read;            // the file when the page last read or wrote it whole
    };

    LoadedRinBatch::Result write (const juce::Array<LoadedRinBatch::Target>& targets, const LoadedRinBatch::Change& change);
    Entry* findEntry (int id);
    Entry* entryWithoutFile (int id);
    void update (Entry& entry, const juce::String& name, const juce::File& file, int trackNumber);
    ListedFileInfo infoOf (const juce::File& file);
    int trackNumberOf (const juce::File& file);
    void remember (const juce::File& file, const Recording& recording, const FileOnDisk& read);

    //==============================================================================
    std::vector<Entry> entries;
    std::map<juce::String, ListedFileInfo> listedFiles;
    int lastId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoadedRinFiles)
};
