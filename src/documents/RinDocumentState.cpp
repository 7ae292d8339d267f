/*
 * Tracks whether the editor's record differs from what was last saved, by comparing SHA-256
 * digests of the text that RinWriter would write, and offers to save before the record is
 * replaced. saveIfModified asks a three-way question, runs the optional checks, and then saves
 * either to the current file or to one picked in a chooser, going through saveToFile. It passes
 * every outcome through remember, so getLastResult can be read after an indirect call. saveToFile
 * refuses a missing folder and asks before replacing a file whose bytes changed since
 * noteFileOnDisk. On success it stores the digest and notes the file again.
 */
#include "documents/RinDocumentState.h"
#include "ui/Dialogs.h"
#include "documents/FileWriteError.h"
#include "documents/RinWriter.h"
#include "documents/SessionConfig.h"
#include "documents/WholeFileWriter.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
    /** The digest of the exact bytes that saving the record would write. */
    juce::MemoryBlock digestOf (const Recording& record)
    {
        // Hashing the serialized text means only what the writer emits matters: an edit that
        // leaves the written text unchanged does not count as a change.
        const auto text = RinWriter (record).toText();
        return juce::SHA256 (text.toUTF8()).getRawData();
    }
}

juce::String RinDocumentState::failedSaveText (const juce::File& file, const juce::Result& failure)
{
    return FileWriteError::describe ("Your file could not be saved as \"" + file.getFullPathName() + "\".", failure);
}

bool RinDocumentState::mustStop (SaveResult result) noexcept
{
    // nothingToSave, saved and discarded let the asking action go on; the other four results stop
    // it.
    return result == SaveResult::cancelled || result == SaveResult::saveFailed
           || result == SaveResult::saveAsDismissed || result == SaveResult::refusedByChecks;
}

juce::String RinDocumentState::saveQuestionText (const juce::File& currentFile, const juce::String& shownName)
{
    // Named, so that the user knows whose changes a "Don't Save" would drop.
    if (currentFile.getFullPathName().isEmpty())
        return "Save changes to the record you are editing?";

    // An empty path means the record has no file yet. With no shown name and the file
    // "/a/b/song.rin", this gives: Save changes to "song.rin"?
    return "Save changes to \"" + (shownName.isNotEmpty() ? shownName : currentFile.getFileName()) + "\"?";
}

RinDocumentState::RinDocumentState() = default;
RinDocumentState::~RinDocumentState() = default;

//==============================================================================
void RinDocumentState::storeDigest (const Recording& record)
{
    // Until this is first called, savedDigest is an empty block, which no 32-byte SHA-256 digest
    // equals, so every record counts as modified.
    savedDigest = digestOf (record);
}

bool RinDocumentState::isModified (const Recording& record) const
{
    return digestOf (record) != savedDigest;
}

RinDocumentState::SaveResult RinDocumentState::saveIfModified (const Recording& shownRecord, const juce::File& currentFile)
{
    // An unchanged record shows no dialog, and the stored result becomes nothingToSave.
    if (digestOf (shownRecord) == savedDigest)
        return remember (SaveResult::nothingToSave);

    // Without nameOfFile the name is empty, and saveQuestionText falls back to the file name.
    const auto shownName = nameOfFile != nullptr ? nameOfFile (currentFile) : juce::String();
    const auto answer = Dialogs::get().askQuestionWithCancel (juce::MessageBoxIconType::NoIcon,
                                                              "File has been modified",
                                                              saveQuestionText (currentFile, shownName),
                                                              "OK", "Don't Save", "Cancel");

    // savedDigest is left as it was, so the next call asks about the same changes again.
    if (answer == Dialogs::Answer::cancel)
        return remember (SaveResult::cancelled);

    if (answer == Dialogs::Answer::second)
    {
        // Given up once: the same changes are not asked about again.
        storeDigest (shownRecord);
        return remember (SaveResult::discarded);
    }

    // OK saves only what "Save RIN" would save.
    auto checked = checkBeforeSave != nullptr ? checkBeforeSave() : std::optional<Recording> (shownRecord);

    // The checks have already told the user why; nothing is written and the digest is unchanged.
    if (! checked.has_value())
        return remember (SaveResult::refusedByChecks);

    // This record may differ from shownRecord, since the checks may have removed entries.
    // saveToFile stores the digest of this one, so shownRecord can still count as modified after a
    // successful save.
    const auto& record = *checked;

    // A file that exists is saved in place without a chooser. A record with no file, or whose file
    // was deleted, goes through Save As.
    if (currentFile.existsAsFile())
        return remember (saveToFile (record, currentFile) ? SaveResult::saved : SaveResult::saveFailed);

    const auto chosen = chooseRinFileToSave ("Save RIN As...");
    // A default File is what the chooser returns when it is dismissed.
    if (chosen == juce::File())
        return remember (SaveResult::saveAsDismissed);

    if (! saveToFile (record, chosen))
        return remember (SaveResult::saveFailed);

    // Set only after a successful write, so the editor never lists a file that was not saved.
    saveAsFile = chosen;
    return remember (SaveResult::saved);
}

bool RinDocumentState::saveToFile (const Recording& record, const juce::File& file)
{
    // A folder deleted after it was chosen is not made again behind the user's back.
    const auto folder = WholeFileWriter::finalTargetOf (file).getParentDirectory();

    // The folder checked is that of WholeFileWriter::finalTargetOf (file), which need not be the
    // file's own parent.
    if (! folder.exists())
    {
        showMessage ("An error occurred", failedSaveText (file, juce::Result::fail (WholeFileWriter::missingFolderReason (folder))));
        return false;
    }

    // Choosing Cancel here returns false without a further message, and saveIfModified then
    // reports saveFailed.
    if (wasChangedOnDisk (file)
        && ! Dialogs::get().askQuestion (juce::MessageBoxIconType::WarningIcon, "File changed on disk",
                                         changedOnDiskQuestion (file), "Replace", "Cancel"))
        return false;

    if (const auto written = RinWriter (record).writeToFile (file); written.failed())
    {
        showMessage ("An error occurred", failedSaveText (file, written));
        return false;
    }

    showMessage ("Success!", "Your file was saved.");
    // The digest and the on-disk note are updated only after the write succeeded. Re-noting reads
    // the new bytes, so the next save over this file does not mistake its own write for another
    // program's change.
    storeDigest (record);
    noteFileOnDisk (file);

    // The callback runs after the state is updated, for every save, including ones not asked for
    // by saveIfModified.
    if (onFileWritten != nullptr)
        onFileWritten (file);

    return true;
}

//==============================================================================
RinDocumentState::FileOnDisk RinDocumentState::fileOnDisk (const juce::File& file)
{
    FileOnDisk state;
    state.path = file.getFullPathName();

    // A missing file keeps size -1, which makes wasChangedOnDisk return false for it.
    if (! file.existsAsFile())
        return state;

    state.size = file.getSize();

    // A RIN file is at most a few MiB: the reader refuses larger ones.
    juce::MemoryBlock bytes;
    // If the bytes cannot be loaded, the digest stays empty while the size is set.
    if (file.loadFileAsData (bytes))
        state.digest = juce::SHA256 (bytes).getRawData();

    return state;
}

void RinDocumentState::noteFileOnDisk (const juce::File& file)
{
    noted = fileOnDisk (file);
}

void RinDocumentState::noteFileMoved (const juce::File& oldFile, const juce::File& newFile)
{
    // Only a rename of the noted file moves the note; any other rename leaves it unchanged.
    if (noted.path == oldFile.getFullPathName())
        noted.path = newFile.getFullPathName();
}

bool RinDocumentState::wasChangedOnDisk (const juce::File& file) const
{
    // The answer is false when nothing is noted, when another path was noted, when the noted file
    // did not exist, or when the file is gone now.
    if (noted.path.isEmpty() || noted.path != file.getFullPathName() || noted.size < 0 || ! file.existsAsFile())
        return false;

    // The bytes decide, not the time: a file only touched was not changed,
    // and one rewritten within the same moment at the same size was.
    const auto now = fileOnDisk (file);
    // For example, a noted size of 1200 and a current size of 1200 still give true if the digests
    // differ.
    return now.size != noted.size || now.digest != noted.digest;
}

juce::String RinDocumentState::changedOnDiskQuestion (const juce::File& file)
{
    return "\"" + file.getFileName() + "\" was changed by another program since it was opened here:\n"
           + file.getFullPathName()
           + "\n\nReplace it with what the form shows? The other program's changes would be lost.";
}

//==============================================================================
juce::File RinDocumentState::chooseRinFileToSave (const juce::String& title)
{
    return chooseFileToSaveWithEnding (title, startFolderForChooser(), ".rin");
}

juce::File RinDocumentState::startFolderForChooser()
{
    // The home folder is the fallback for both a relative preference and a failure to read the
    // configuration.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    try
    {
        SessionConfig config;
        const auto folder = config.getRinDirectory();

        // The preference is typed by the user and never checked.
        if (juce::File::isAbsolutePath (folder))
            return juce::File (folder);
    }
    catch (const std::exception& error)
    {
        // A configuration that cannot be read is reported but not rethrown, and the chooser still
        // opens.
        showWarningMessage ("An error occurred", error.what());
    }

    return home;
}
