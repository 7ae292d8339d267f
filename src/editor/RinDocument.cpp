#include "editor/RinDocument.h"
#include "documents/FileNameCleaner.h"
#include "documents/FileWriteError.h"
#include "documents/RinWriter.h"
#include "documents/WholeFileWriter.h"
#include "editor/TrackEntry.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
    /** The digest of the exact bytes that saving the record would write, so
        an edit to any field that the file keeps counts as a change. */
    juce::MemoryBlock digestOf (const Recording& record)
    {
        const auto text = RinWriter (record).toText();
        return juce::SHA256 (text.toUTF8()).getRawData();
    }

    bool isExistingFile (const juce::File& file)
    {
        return file.getFullPathName().isNotEmpty() && file.existsAsFile();
    }

    /** True when the text holds a character that FileNameCleaner::clean replaces. */
    bool holdsCharacterToReplace (const juce::String& text)
    {
        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            if (c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == '/' || c == '\\')
                return true;
        }

        return false;
    }
}

//==============================================================================
RinDocument::RinDocument() = default;
RinDocument::~RinDocument() = default;

bool RinDocument::fileExists() const
{
    return isExistingFile (file);
}

void RinDocument::opened (const juce::File& openedFile, const Recording& read)
{
    file = openedFile;
    files.read (openedFile, read);
}

void RinDocument::closeAll()
{
    files.clear();
    file = juce::File();
}

//==============================================================================
bool RinDocument::mustStop (SaveResult result) noexcept
{
    return result == SaveResult::cancelled || result == SaveResult::saveFailed
           || result == SaveResult::saveAsDismissed || result == SaveResult::refusedByChecks;
}

void RinDocument::countAsSaved (const Recording& shown)
{
    savedDigest = digestOf (shown);
}

bool RinDocument::isModified (const Recording& shown) const
{
    return digestOf (shown) != savedDigest;
}

juce::String RinDocument::saveQuestionText() const
{
    // Named, so that the user knows whose changes a "Don't Save" would drop.
    if (file.getFullPathName().isEmpty())
        return "Save changes to the record you are editing?";

    return "Save changes to \"" + files.describe (file) + "\"?";
}

//==============================================================================
RinDocument::SaveCheck RinDocument::checkBeforeSave (const Recording& record)
{
    if (record.details.artistName.isEmpty() || record.details.title.isEmpty())
        return { SaveCheck::Need::artistAndTitle, -1,
                 "You have not entered the artist or song name. Please enter this information to continue." };

    for (int i = 0; i < record.participants.size(); ++i)
    {
        const auto& participant = record.participants.getReference (i);

        if (const auto missing = LoadedRinFiles::findMissingInformation (participant); missing.isNotEmpty())
            return { SaveCheck::Need::completeParticipant, i, describeIncompleteParticipant (participant, i + 1, missing) };
    }

    return {};
}

juce::String RinDocument::describeIncompleteParticipant (const Participant& participant, int number,
                                                         const juce::String& missing)
{
    const auto who = "Participant #" + juce::String (number)
                     + (participant.name.isNotEmpty() ? ", \"" + participant.name + "\"," : juce::String());

    return who + " has " + missing + ".\nYou must remove this participant or add the required information to continue.";
}

//==============================================================================
juce::Result RinDocument::checkTarget (const juce::File& target)
{
    const auto folder = WholeFileWriter::finalTargetOf (target).getParentDirectory();

    if (! folder.exists())
        return juce::Result::fail (WholeFileWriter::missingFolderReason (folder));

    return juce::Result::ok();
}

bool RinDocument::wasChangedOnDisk (const juce::File& target) const
{
    // Only the record's own file was read into the form: any other target
    // was chosen in a chooser, which asked before replacing it.
    return target.getFullPathName().isNotEmpty() && target == file && files.readOf (target).changedOn (target);
}

juce::String RinDocument::changedOnDiskQuestion (const juce::File& target)
{
    return "\"" + target.getFileName() + "\" was changed by another program since it was opened here:\n"
           + target.getFullPathName()
           + "\n\nReplace it with what the form shows? The other program's changes would be lost.";
}

juce::Result RinDocument::save (const Recording& record, const juce::File& target)
{
    if (const auto written = RinWriter (record).writeToFile (target); written.failed())
        return written;

    file = target;
    countAsSaved (record);
    files.read (target, record);
    return juce::Result::ok();
}

juce::String RinDocument::failedSaveText (const juce::File& target, const juce::Result& failure)
{
    return FileWriteError::describe ("Your file could not be saved as \"" + target.getFullPathName() + "\".", failure);
}

//==============================================================================
RinDocument::RenameName RinDocument::nameForRename (const juce::String& typedName)
{
    const auto base = LoadedRinFiles::typedBaseName (typedName);
    const auto cleaned = FileNameCleaner::clean (base, "_", FileNameCleaner::maximumNameBytes);

    RenameName name;
    name.fileName = FileNameCleaner::fitName (cleaned, ".rin");

    // Each character that is replaced gives one "_", so the kept part of the
    // name is as long as the same start of what was typed.
    const auto kept = name.fileName.length() - 4;
    name.shortened = kept < base.length();
    name.charactersReplaced = holdsCharacterToReplace (base.substring (0, kept));
    return name;
}

juce::File RinDocument::folderForRename() const
{
    return fileExists() ? file.getParentDirectory() : juce::File();
}

RinDocument::Rename RinDocument::planRename (const juce::String& typedName, const juce::File& folder,
                                             SaveResult answer, bool shownIsModified) const
{
    Rename rename;
    rename.name = nameForRename (typedName);
    rename.target = folder.getChildFile (rename.name.fileName);

    if (rename.target.getParentDirectory() != folder)
    {
        rename.stops = true;
        return rename;
    }

    const auto hadFile = fileExists();
    const auto keepsName = hadFile && rename.target == file;

    // The changes were given up in answer to the question: the file moves as
    // it is and the editors show what it holds. Otherwise the content is
    // written under the new name, so it is checked before anything on disk
    // is touched.
    rename.showsFileAsItIs = hadFile && answer == SaveResult::discarded;
    rename.writesNewFile = ! hadFile;
    rename.rewritesContent = hadFile && ! rename.showsFileAsItIs && shownIsModified;
    rename.checksFirst = rename.writesNewFile || rename.rewritesContent;
    rename.targetIsFolder = rename.target.isDirectory();
    rename.asksToOverwrite = ! rename.targetIsFolder && ! keepsName && rename.target.exists();
    rename.moves = hadFile && ! keepsName;
    return rename;
}

juce::Result RinDocument::moveTo (const juce::File& target)
{
    const auto moved = files.moveFile (file, target);

    if (moved.wasOk())
        file = target;

    return moved;
}

//==============================================================================
juce::File RinDocument::listLoaded (const std::vector<RinFileEntry>& loaded)
{
    for (const auto& entry : loaded)
        files.listFile (juce::File (entry.path), trackNumberFromText (entry.recording.details.trackNumber));

    // The list shows its files in track order, release by release; the file
    // opened is this load's lowest track number, whatever its release (the
    // first chosen of equal numbers, a file without one only when none has).
    files.putInTrackOrder();

    if (loaded.empty())
        return {};

    auto trackOf = [] (const RinFileEntry& entry) { return trackNumberFromText (entry.recording.details.trackNumber); };
    const auto* opened = &loaded.front();

    for (const auto& entry : loaded)
        if (comesBeforeInTrackOrder (trackOf (entry), trackOf (*opened)))
            opened = &entry;

    return juce::File (opened->path);
}

//==============================================================================
juce::Array<LoadedRinBatch::Target> RinDocument::batchTargets (bool withoutOpenRecord) const
{
    return files.batchTargets (withoutOpenRecord, file);
}
