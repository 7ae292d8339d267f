#pragma once

#include "model/Recording.h"

#include <functional>
#include <optional>

/** Whether the record in the editor changed since it was last saved or
    loaded, and the offer to save it before it is replaced.

    It keeps the SHA-256 digest of the exact text that saving the record would
    write, so an edit to any field that the RIN file keeps counts as a change.
    One object lives with the main window; message thread only, since
    saveIfModified blocks in modal dialogs.

    Callers must check the result of saveIfModified: see SaveResult. Nothing
    here throws; a session file that cannot be opened for the chooser's start
    folder is reported as a warning and the chooser starts in the home folder. */
class RinDocumentState
{
public:
    /** What saveIfModified did.

        cancelled, saveFailed and saveAsDismissed must stop the action that
        asked (a new file, loading files, choosing another file, renaming,
        leaving the editor page, closing the window, opening a file handed
        over): the record still holds changes that were not written. Every
        other result lets the action go on. */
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

    RinDocumentState();
    ~RinDocumentState();

    //==============================================================================
    /** The record now counts as saved: after loading a file, after the
        editor's own Save or Save As, when the editor was emptied, and once
        when the editor page is first shown. Until then every record counts
        as changed. */
    void storeDigest (const Recording& record);

    /** True when the record differs from the one last saved or loaded. */
    bool isModified (const Recording& record) const;

    /** When the record differs from the saved one, asks whether to save the
        changes, naming currentFile; OK runs checkBeforeSave and saves what it
        gives to currentFile when that is an existing file, otherwise to a
        file chosen in "Save RIN As...", "Don't Save" gives the changes up,
        and "Cancel" (or Escape) leaves everything as it is for the asking
        action to stop. */
    SaveResult saveIfModified (const Recording& record, const juce::File& currentFile);

    /** The question's text for the record of that file, named as given (its
        file name when no name is given). */
    static juce::String saveQuestionText (const juce::File& currentFile, const juce::String& shownName = {});

    /** How the question names the current file: the page gives its folder
        where another listed file has the same name. Its file name without. */
    std::function<juce::String (const juce::File&)> nameOfFile;

    /** Run when OK is chosen in the question, before anything is written:
        the editor's own checks before a save. It gives the record to write
        (the checks may have removed incomplete participants), or nothing when
        the save must not happen; it has told the user why. Without it the
        record is written as it is. */
    std::function<std::optional<Recording>()> checkBeforeSave;

    /** Told of every file that saveToFile wrote, whoever asked for the save. */
    std::function<void (const juce::File&)> onFileWritten;

    /** The result of the latest saveIfModified since clearLastResult.

        The editor page asks its question through the main window (a command
        that returns nothing), so it clears this, sends the command and then
        reads here whether its action may go on. */
    SaveResult getLastResult() const noexcept { return lastResult; }
    void clearLastResult() noexcept { lastResult = SaveResult::nothingToSave; }

    /** Writes the record as a RIN file and tells the user the outcome; on
        success the record counts as saved. A file that another program
        changed since it was read is replaced only when the user agrees.
        True when the file was written. */
    bool saveToFile (const Recording& record, const juce::File& file);

    /** Notes how the file stands on disk (its size and a digest of its
        bytes) when its content is read into the editor, and again after each
        save, so that a save over it can tell whether another program changed
        it meanwhile. */
    void noteFileOnDisk (const juce::File& file);

    /** The file noted by noteFileOnDisk was renamed: what was noted holds. */
    void noteFileMoved (const juce::File& oldFile, const juce::File& newFile);

    /** True when the noted file exists and now differs from what was noted. */
    bool wasChangedOnDisk (const juce::File& file) const;

    /** The question asked before a file changed on disk is replaced. */
    static juce::String changedOnDiskQuestion (const juce::File& file);

    /** The text of the message about a save that failed, with its reason. */
    static juce::String failedSaveText (const juce::File& file, const juce::Result& failure);

    //==============================================================================
    /** The file that saveIfModified's own "Save RIN As..." chooser picked and
        saved to; empty when there is none. The editor takes it into its list
        of files and then clears it. */
    const juce::File& getSaveAsFile() const noexcept { return saveAsFile; }
    void clearSaveAsFile() noexcept { saveAsFile = juce::File(); }

    //==============================================================================
    /** A "*.rin" save chooser with the given title, starting in the RinDirectory
        preference; a name typed without ".rin" gets it, with its own overwrite
        question. A default File when dismissed. */
    static juce::File chooseRinFileToSave (const juce::String& title);

    /** The start folder of the pages' choosers: the RinDirectory preference
        when it is an absolute path, otherwise the home folder. */
    static juce::File startFolderForChooser();

private:
    SaveResult remember (SaveResult result) noexcept { return lastResult = result; }

    struct FileOnDisk
    {
        juce::String path;
        juce::int64 size = -1;
        juce::MemoryBlock digest;
    };

    static FileOnDisk fileOnDisk (const juce::File& file);

    juce::MemoryBlock savedDigest;
    FileOnDisk noted;
    juce::File saveAsFile;
    SaveResult lastResult = SaveResult::nothingToSave;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RinDocumentState)
};
