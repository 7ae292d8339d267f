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

void RinDocument::changed()
{
    if (view != nullptr)
        view->documentChanged();
}

void RinDocument::replaceRecord (const Recording& newRecord)
{
    if (view != nullptr)
    {
        const juce::ScopedValueSetter<bool> shown (showing, true);
        record = view->show (newRecord);
    }
    else
    {
        record = newRecord;
    }

    countAsSaved();
}

void RinDocument::hold (const RinFileRead& read)
{
    files.read (read.file, read.recording, read.bytes);
}

std::optional<RinFileRead> RinDocument::readToOpen (const juce::File& fileToRead)
{
    if (view != nullptr)
        return view->readToOpen (fileToRead);

    RinReadNotes notes;
    auto read = readRinFileQuietly (fileToRead, notes);

    if (read.albums.isEmpty())
        return std::nullopt;

    return RinFileRead { fileToRead, std::move (read), notes.bytes };
}

//==============================================================================
void RinDocument::editDetails (const RecordingDetails& details, const Album& release)
{
    if (showing)
        return;

    record.details = details;
    record.albums.clearQuick();
    record.albums.add (release);
}

void RinDocument::editParticipant (int position, const Participant& participant)
{
    if (! showing && juce::isPositiveAndBelow (position, record.participants.size()))
        record.participants.set (position, participant);
}

void RinDocument::editParticipants (const juce::Array<Participant>& participants)
{
    if (! showing)
        record.participants = participants;
}

void RinDocument::editEquipment (const juce::StringArray& names)
{
    if (! showing)
        record.equipment = names;
}

//==============================================================================
void RinDocument::open (const RinFileRead& read)
{
    hold (read);
    openId = files.listFile (read.file, trackNumberFromText (read.recording.details.trackNumber));
    file = read.file;
    replaceRecord (read.recording);
    changed();
}

juce::File RinDocument::load (const std::vector<RinFileRead>& reads)
{
    for (const auto& read : reads)
    {
        hold (read);
        files.listFile (read.file, trackNumberFromText (read.recording.details.trackNumber));
    }

    // The list shows its files in track order, release by release; the file
    // opened is this load's lowest track number, whatever its release (the
    // first chosen of equal numbers, a file without one only when none has).
    refreshList();

    auto trackOf = [] (const RinFileRead& read) { return trackNumberFromText (read.recording.details.trackNumber); };
    const RinFileRead* opened = nullptr;

    for (const auto& read : reads)
        if (files.findFile (read.file) != nullptr && (opened == nullptr || comesBeforeInTrackOrder (trackOf (read), trackOf (*opened))))
            opened = &read;

    if (opened == nullptr)
        return {};

    openId = files.findFile (opened->file)->id;
    file = opened->file;
    replaceRecord (opened->recording);
    changed();
    return file;
}

void RinDocument::newRecord (const juce::File& folder)
{
    const auto name = files.freeNewFileName (folder);
    openId = files.add (name, {});
    file = folder.getChildFile (name);
    replaceRecord ({});
    changed();
}

bool RinDocument::isGone (int id) const
{
    const auto* entry = files.find (id);
    return entry != nullptr && entry->file != juce::File() && ! entry->file.existsAsFile();
}

RinDocument::EntryOpened RinDocument::openEntry (int id, const juce::File& folder)
{
    const auto* entry = files.find (id);

    if (entry == nullptr)
        return EntryOpened::noSuchEntry;

    if (isGone (id))
    {
        // Deleted or moved by another program: taken off the list, and the
        // record, whoever's it is, stays as the form shows it.
        files.forget (entry->file);
        files.remove (id);

        if (openId == id)
            openId = 0;

        changed();
        return EntryOpened::gone;
    }

    if (entry->file == juce::File())
    {
        const auto name = entry->name;
        openId = id;
        file = files.fileForNewRecord (folder, name);
        replaceRecord ({});
        changed();
        return EntryOpened::opened;
    }

    const auto read = readToOpen (entry->file);

    if (! read.has_value())
        return EntryOpened::notRead;

    hold (*read);
    openId = files.listFile (read->file, trackNumberFromText (read->recording.details.trackNumber));
    file = read->file;
    replaceRecord (read->recording);
    changed();
    return EntryOpened::opened;
}

int RinDocument::closeEntry (int id)
{
    const auto wasOpen = id == openId;
    files.remove (id);

    if (wasOpen)
        openId = 0;

    // With the last entry the record goes too, whichever was open.
    if (files.getEntries().empty())
    {
        closeAll();
        return 0;
    }

    changed();
    return wasOpen ? files.getEntries().front().id : 0;
}

void RinDocument::closeAll()
{
    files.clear();
    openId = 0;
    file = juce::File();
    replaceRecord ({});
    changed();
}

void RinDocument::refreshList()
{
    files.putInTrackOrder();

    if (files.find (openId) == nullptr)
        openId = 0;

    changed();
}

void RinDocument::albumWritten (const juce::Array<juce::File>& targets, const juce::StringArray& titles,
                                const juce::Array<FileDigest>& bytesWritten)
{
    files.albumWritten (targets, titles, bytesWritten);
    changed();
}

void RinDocument::fileDeleted (const juce::File& deleted)
{
    if (const auto* listed = files.findFile (deleted))
    {
        if (listed->id == openId)
            openId = 0;

        files.remove (listed->id);
    }

    files.forget (deleted);
    changed();
}

//==============================================================================
bool RinDocument::mustStop (SaveResult result) noexcept
{
    return result == SaveResult::cancelled || result == SaveResult::saveFailed
           || result == SaveResult::saveAsDismissed || result == SaveResult::refusedByChecks
           || result == SaveResult::alreadyAsking;
}

void RinDocument::countAsSaved()
{
    savedDigest = digestOf (record);
}

bool RinDocument::isModified() const
{
    return digestOf (record) != savedDigest;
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

juce::Result RinDocument::write (const juce::File& target)
{
    if (const auto folder = checkTarget (target); folder.failed())
        return folder;

    FileDigest written;

    if (const auto result = RinWriter (record).writeToFile (target, &written); result.failed())
        return result;

    file = target;
    countAsSaved();
    files.read (target, record, written);
    return juce::Result::ok();
}

juce::Result RinDocument::save (const juce::File& target)
{
    const auto written = write (target);

    if (written.wasOk())
    {
        openId = files.listSavedFile (target, openId);
        changed();
    }

    return written;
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

RinDocument::Rename RinDocument::planRename (const juce::String& typedName, const juce::File& folder, SaveResult answer) const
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
    rename.rewritesContent = hadFile && ! rename.showsFileAsItIs && isModified();
    rename.checksFirst = rename.writesNewFile || rename.rewritesContent;
    rename.targetIsFolder = rename.target.isDirectory();
    rename.asksToOverwrite = ! rename.targetIsFolder && ! keepsName && rename.target.exists();
    rename.moves = hadFile && ! keepsName;

    // What was read of the file moves with it, so whether another program
    // changed it is known before it moves.
    rename.asksChangedOnDisk = rename.rewritesContent && wasChangedOnDisk (file);
    return rename;
}

RinDocument::Renamed RinDocument::rename (const Rename& plan, bool replaceChangedContent)
{
    Renamed done;
    const auto oldFile = fileExists() ? file : juce::File();

    if (plan.moves)
    {
        // rename() replaces an existing target in one step; what was read of
        // the file moves with it.
        done.moved = files.moveFile (file, plan.target);

        if (done.moved.failed())
            return done;

        file = plan.target;
    }

    if (plan.writesNewFile)
    {
        done.written = write (plan.target);

        if (done.written.failed())
            return done;

        done.wroteContent = true;
    }

    if (plan.showsFileAsItIs)
    {
        if (const auto read = readToOpen (plan.target))
        {
            hold (*read);
            file = read->file;
            replaceRecord (read->recording);
        }
    }
    else if (plan.rewritesContent && (replaceChangedContent || ! plan.asksChangedOnDisk))
    {
        // A failed write is told; the record stays modified, under its new name.
        done.written = write (plan.target);
        done.wroteContent = done.written.wasOk();
    }

    openId = files.listRenamed (oldFile, plan.target, openId);
    done.renamed = true;
    changed();
    return done;
}

//==============================================================================
juce::Array<LoadedRinBatch::Target> RinDocument::batchTargets (bool withoutOpenRecord) const
{
    return files.batchTargets (withoutOpenRecord, openId, file);
}

LoadedRinBatch::Result RinDocument::writeReleaseDetails (const juce::Array<LoadedRinBatch::Target>& targets)
{
    return batchWritten (files.writeReleaseDetails (record.details, targets));
}

LoadedRinBatch::Result RinDocument::writeFormatDetails (const juce::Array<LoadedRinBatch::Target>& targets)
{
    return batchWritten (files.writeFormatDetails (record.details, targets));
}

LoadedRinBatch::Result RinDocument::addParticipantToAll (const Participant& participant,
                                                         const juce::Array<LoadedRinBatch::Target>& targets)
{
    return batchWritten (files.addParticipant (participant, targets));
}

LoadedRinBatch::Result RinDocument::batchWritten (const LoadedRinBatch::Result& result)
{
    // The open file now holds exactly what the form shows: nothing is left to save.
    for (int i = 0; i < result.written.size(); ++i)
        if (result.written.getReference (i).file == file
             && RinWriter (result.records.getReference (i)).toText() == RinWriter (record).toText())
            countAsSaved();

    // A new release title or track number moves the files in the list.
    if (! result.written.isEmpty())
        refreshList();

    return result;
}
