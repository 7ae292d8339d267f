#include "documents/RinDocumentState.h"
#include "documents/Dialogs.h"
#include "documents/FileWriteError.h"
#include "documents/RinWriter.h"
#include "documents/SessionConfig.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
    /** The digest of the exact bytes that saving the record would write. */
    juce::MemoryBlock digestOf (const Recording& record)
    {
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
    return result == SaveResult::cancelled || result == SaveResult::saveFailed
           || result == SaveResult::saveAsDismissed || result == SaveResult::refusedByChecks;
}

juce::String RinDocumentState::saveQuestionText (const juce::File& currentFile)
{
    // Named, so that the user knows whose changes a "Don't Save" would drop.
    if (currentFile.getFullPathName().isEmpty())
        return "Save changes to the record you are editing?";

    return "Save changes to \"" + currentFile.getFileName() + "\"?";
}

RinDocumentState::RinDocumentState() = default;
RinDocumentState::~RinDocumentState() = default;

//==============================================================================
void RinDocumentState::storeDigest (const Recording& record)
{
    savedDigest = digestOf (record);
}

bool RinDocumentState::isModified (const Recording& record) const
{
    return digestOf (record) != savedDigest;
}

RinDocumentState::SaveResult RinDocumentState::saveIfModified (const Recording& shownRecord, const juce::File& currentFile)
{
    if (digestOf (shownRecord) == savedDigest)
        return remember (SaveResult::nothingToSave);

    const auto answer = Dialogs::get().askQuestionWithCancel (juce::MessageBoxIconType::NoIcon,
                                                              "File has been modified",
                                                              saveQuestionText (currentFile),
                                                              "OK", "Don't Save", "Cancel");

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

    if (! checked.has_value())
        return remember (SaveResult::refusedByChecks);

    const auto& record = *checked;

    if (currentFile.existsAsFile())
        return remember (saveToFile (record, currentFile) ? SaveResult::saved : SaveResult::saveFailed);

    const auto chosen = chooseRinFileToSave ("Save RIN As...");
    if (chosen == juce::File())
        return remember (SaveResult::saveAsDismissed);

    if (! saveToFile (record, chosen))
        return remember (SaveResult::saveFailed);

    saveAsFile = chosen;
    return remember (SaveResult::saved);
}

bool RinDocumentState::saveToFile (const Recording& record, const juce::File& file)
{
    if (const auto written = RinWriter (record).writeToFile (file); written.failed())
    {
        showMessage ("An error occurred", failedSaveText (file, written));
        return false;
    }

    showMessage ("Success!", "Your file was saved.");
    storeDigest (record);

    if (onFileWritten != nullptr)
        onFileWritten (file);

    return true;
}

//==============================================================================
juce::File RinDocumentState::chooseRinFileToSave (const juce::String& title)
{
    return chooseFileToSaveWithEnding (title, startFolderForChooser(), ".rin");
}

juce::File RinDocumentState::startFolderForChooser()
{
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
        showWarningMessage ("An error occurred", error.what());
    }

    return home;
}
