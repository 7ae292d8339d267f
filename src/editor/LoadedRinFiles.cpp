/*
 * Keeps the rows of the "Prepare Credits" page in a vector of entries with ids from lastId, next
 * to a map keyed by full path that holds each file's release title, track number and the
 * FileOnDisk state the page last read or wrote it as. Track numbers and release titles come from
 * infoOf, which reads a file again, quietly, only when its stamp no longer matches, and keeps the
 * stored read state through that read. Batch writes start from batchTargets, which gives each row
 * its stored read state; a write method builds a Change, and write runs LoadedRinBatch::run and
 * stores what each written file now holds. Saves, renames and albums update or add entries in
 * place so each row keeps its id.
 */
#include "editor/LoadedRinFiles.h"
#include "documents/SameNamedFiles.h"
#include "documents/FileNameCleaner.h"
#include "documents/FileWriteError.h"
#include "documents/RinReader.h"

#include <algorithm>
#include <cstdio>

namespace
{
    bool isExistingFile (const juce::File& file)
    {
        // A default File has an empty path and is ruled out before the disk is asked.
        return file.getFullPathName().isNotEmpty() && file.existsAsFile();
    }

    Recording readRecording (const juce::File& file)
    {
        // A listed file was announced when it was loaded; reading it again for
        // the list or a write tells nothing new.
        RinReadNotes notes;
        // The notes are dropped on purpose, so only the Recording is returned.
        return readRinFileQuietly (file, notes);
    }

    // The default name for a record; freeNewFileName numbers it when it is taken.
    const juce::String newSongName ("new song.rin");

    // A field left empty in the form is one the user did not fill in for
    // every file: it leaves each file's own value as it is.
    void copyIfGiven (const juce::String& from, juce::String& to)
    {
        if (from.isNotEmpty())
            to = from;
    }

    // A rate or depth belongs to its format: a format of the form replaces
    // the file's whole set, keeping only what the form leaves empty of the
    // same format.
    void copyFormat (const juce::String& format, const juce::String& rate, const juce::String& depth,
                     juce::String& toFormat, juce::String& toRate, juce::String& toDepth)
    {
        // An empty form format leaves the file's format, rate and depth all untouched, even when
        // the form gives a rate or depth.
        if (format.isEmpty())
            return;

        // Example: the file holds format A with rate 48000 and depth 16, and the form gives format
        // B with depth 24 and no rate. The rate and depth are cleared here, so the file ends with
        // B, no rate and depth 24, not A's 48000.
        if (format != toFormat)
        {
            toRate = {};
            toDepth = {};
        }

        toFormat = format;
        copyIfGiven (rate, toRate);
        copyIfGiven (depth, toDepth);
    }

    void copyFormatDetails (const RecordingDetails& from, RecordingDetails& to)
    {
        copyFormat (from.sourceFormat, from.sourceSampleRate, from.sourceBitDepth,
                    to.sourceFormat, to.sourceSampleRate, to.sourceBitDepth);
        copyFormat (from.mixFormat, from.mixSampleRate, from.mixBitDepth,
                    to.mixFormat, to.mixSampleRate, to.mixBitDepth);
    }

    void copyReleaseDetails (const RecordingDetails& from, RecordingDetails& to)
    {
        copyIfGiven (from.releaseTitle, to.releaseTitle);
        copyIfGiven (from.releaseGenre, to.releaseGenre);
        copyIfGiven (from.releaseDate, to.releaseDate);
        copyIfGiven (from.upc, to.upc);
        copyIfGiven (from.catalogId, to.catalogId);
        copyIfGiven (from.grid, to.grid);
        copyIfGiven (from.recordLabel, to.recordLabel);
    }

    /** The file's flags in the form's words, then the form's details: release
        fields only when asked for, formats always. */
    LoadedRinBatch::Change detailsChange (const RecordingDetails& formValues, bool withReleaseFields)
    {
        // formValues is copied into the lambda, so the Change does not depend on the caller's
        // object. It always returns true, so no readable file counts as already holding these
        // details.
        return [formValues, withReleaseFields] (Recording& recording)
        {
            auto details = recording.details;
            // The file's flag words are turned into "Yes" or "No" before the form's values go in,
            // so a file whose details were otherwise equal is still written in the form's words.
            details.containsSamples = LoadedRinFiles::toYesNo (details.containsSamples, "true");
            details.isExplicit = LoadedRinFiles::toYesNo (details.isExplicit, "Explicit");

            if (withReleaseFields)
                copyReleaseDetails (formValues, details);

            copyFormatDetails (formValues, details);
            recording.details = details;
            return true;
        };
    }
}

//==============================================================================
LoadedRinFiles::LoadedRinFiles() = default;
LoadedRinFiles::~LoadedRinFiles() = default;

//==============================================================================
const LoadedRinFiles::Entry* LoadedRinFiles::find (int id) const
{
    for (const auto& entry : entries)
        if (entry.id == id)
            return &entry;

    return nullptr;
}

LoadedRinFiles::Entry* LoadedRinFiles::findEntry (int id)
{
    // find does not change the list, so casting away const gives a writable entry of this
    // non-const object.
    return const_cast<Entry*> (find (id));
}

const LoadedRinFiles::Entry* LoadedRinFiles::findFile (const juce::File& file) const
{
    // A record that was never saved has a default File, so it never matches here.
    if (file == juce::File())
        return nullptr;

    for (const auto& entry : entries)
        if (entry.file == file)
            return &entry;

    return nullptr;
}

juce::Array<juce::File> LoadedRinFiles::getListedFiles() const
{
    juce::Array<juce::File> listed;

    for (const auto& entry : entries)
        if (entry.file != juce::File())
            listed.add (entry.file);

    return listed;
}

juce::String LoadedRinFiles::describe (const juce::File& file) const
{
    return SameNamedFiles::describe (file, getListedFiles());
}

juce::String LoadedRinFiles::folderToTell (const juce::File& file) const
{
    return SameNamedFiles::folderToTell (file, getListedFiles());
}

juce::String LoadedRinFiles::shownNameOf (const Entry& entry) const
{
    // Rows are told apart by what they show, which after an album may differ
    // from their files' names.
    juce::Array<juce::File> sameName;

    // Each entry showing the same name adds a file with that name in its own folder. Comparing
    // those paths tells the rows apart by folder, even when the files on disk have other names.
    // The entry itself is counted, so one other row with the same name gives a size of 2.
    for (const auto& other : entries)
        if (other.name == entry.name && other.file != juce::File())
            sameName.add (other.file.getSiblingFile (entry.name));

    if (entry.file == juce::File() || sameName.size() < 2)
        return entry.name;

    const auto folder = SameNamedFiles::folderToTell (entry.file.getSiblingFile (entry.name), sameName);
    // When the folders cannot be told apart, the row shows its bare name.
    return folder.isEmpty() ? entry.name : entry.name + " (" + folder + ")";
}

LoadedRinFiles::Entry* LoadedRinFiles::entryWithoutFile (int id)
{
    auto* entry = findEntry (id);
    // Only an entry without a file is returned, so a saved entry is never taken over as the open
    // new record.
    return entry != nullptr && entry->file == juce::File() ? entry : nullptr;
}

int LoadedRinFiles::add (const juce::String& name, const juce::File& file, int trackNumber)
{
    if (trackNumber == 0)
        trackNumber = trackNumberOf (file);

    // lastId is increased before use, so the first id is 1 and ids are never reused after a
    // remove.
    entries.push_back ({ ++lastId, name, file, trackNumber });
    return lastId;
}

int LoadedRinFiles::listFile (const juce::File& file, int trackNumber)
{
    // An entry already listed keeps its id and its track number; the trackNumber passed in is then
    // ignored.
    if (const auto* listed = findFile (file))
        return listed->id;

    return add (file.getFileName(), file, trackNumber);
}

void LoadedRinFiles::update (Entry& entry, const juce::String& name, const juce::File& file, int trackNumber)
{
    entry.name = name;
    entry.file = file;
    entry.trackNumber = trackNumber != 0 ? trackNumber : trackNumberOf (file);
}

void LoadedRinFiles::remove (int id)
{
    // An id not in the list leaves it unchanged.
    entries.erase (std::remove_if (entries.begin(), entries.end(), [id] (const Entry& e) { return e.id == id; }),
                   entries.end());
}

void LoadedRinFiles::clear()
{
    // What was read of each file stays in listedFiles, so a file listed again is still judged by
    // what the page last read of it.
    entries.clear();
}

//==============================================================================
juce::String LoadedRinFiles::freeNewFileName (const juce::File& folder) const
{
    // Row names are checked as well as the folder, so a new name never clashes with an unsaved
    // row. Example: if "new song.rin" and "new song (1).rin" are taken, the loop gives "new song
    // (2).rin".
    auto isTaken = [&] (const juce::String& name)
    {
        for (const auto& entry : entries)
            if (entry.name == name)
                return true;

        return folder.getChildFile (name).exists();
    };

    auto name = newSongName;

    for (int n = 1; isTaken (name); ++n)
        name = "new song (" + juce::String (n) + ").rin";

    return name;
}

juce::File LoadedRinFiles::fileForNewRecord (const juce::File& folder, const juce::String& name) const
{
    // A name taken on disk meanwhile is never saved over.
    const auto file = folder.getChildFile (name.isNotEmpty() ? name : newSongName);
    // freeNewFileName also skips names that rows show, so the fallback may differ from the name
    // asked for by more than a number.
    return file.exists() ? folder.getChildFile (freeNewFileName (folder)) : file;
}

//==============================================================================
void LoadedRinFiles::putInTrackOrder()
{
    juce::Array<ReleaseGroup> groups;

    for (const auto& entry : entries)
    {
        // Entries with no file or a file that is gone join no group. They are not in any group and
        // are dropped when remaining is thrown away below.
        if (! isExistingFile (entry.file))
            continue;

        const auto info = infoOf (entry.file);
        const TrackEntry track { entry.file.getFullPathName(), entry.name, info.releaseTitle, info.trackNumber };

        // Groups keep the order in which each release title is first met, so releases follow the
        // list's old order.
        auto* group = std::find_if (groups.begin(), groups.end(), [&] (const ReleaseGroup& g)
        {
            return g.releaseTitle == track.releaseTitle;
        });

        if (group == groups.end())
            groups.add ({ track.releaseTitle, { track } });
        else
            group->entries.add (track);
    }

    for (auto& group : groups)
        sortInTrackOrder (group.entries);

    // The entries are put in the new order rather than made anew, so each
    // keeps its id and its row.
    auto remaining = std::move (entries);
    entries.clear();

    for (const auto& group : groups)
    {
        for (const auto& track : group.entries)
        {
            // A file's entry is found by full path, and the track number read for ordering is
            // written into it.
            const auto found = std::find_if (remaining.begin(), remaining.end(), [&] (const Entry& e)
            {
                return e.file.getFullPathName() == track.path;
            });

            if (found == remaining.end())
                continue;

            auto entry = *found;
            remaining.erase (found);
            entry.trackNumber = track.trackNumber;
            entries.push_back (entry);
        }
    }
}

int LoadedRinFiles::listSavedFile (const juce::File& file, int openId)
{
    // The track number is read before the lookups so that an updated or added entry gets the
    // number from the saved file.
    const auto trackNumber = trackNumberOf (file);

    if (const auto* listed = findFile (file))
        return listed->id;

    // The new document that was being edited now has its file.
    if (auto* open = entryWithoutFile (openId))
    {
        update (*open, file.getFileName(), file, trackNumber);
        return open->id;
    }

    return add (file.getFileName(), file, trackNumber);
}

//==============================================================================
void LoadedRinFiles::read (const juce::File& file, const Recording& recording, const FileDigest& bytes)
{
    // The read state is made from the bytes that were parsed or written, not from a fresh look at
    // the disk.
    remember (file, recording, FileOnDisk (bytes));
}

FileOnDisk LoadedRinFiles::readOf (const juce::File& file) const
{
    const auto known = listedFiles.find (file.getFullPathName());
    return known != listedFiles.end() ? known->second.read : FileOnDisk();
}

void LoadedRinFiles::forget (const juce::File& file)
{
    listedFiles.erase (file.getFullPathName());
}

void LoadedRinFiles::remember (const juce::File& file, const Recording& recording, const FileOnDisk& read)
{
    // The current stamp is stored with the release title and track number, so infoOf can later
    // tell whether the file changed since then.
    listedFiles[file.getFullPathName()] = { fileStampOf (file), recording.details.releaseTitle,
                                            trackNumberFromText (recording.details.trackNumber), read };
}

LoadedRinFiles::ListedFileInfo LoadedRinFiles::infoOf (const juce::File& file)
{
    const auto stamp = fileStampOf (file);
    const auto found = listedFiles.find (file.getFullPathName());

    // An empty stamp never counts as a match, so such a file is read again on every call.
    if (found != listedFiles.end() && found->second.stamp == stamp && stamp.isNotEmpty())
        return found->second;

    // Only a file changed since it was last read is read again, for the
    // list alone: what the user was shown of it stays as it was.
    const auto read = found != listedFiles.end() ? found->second.read : FileOnDisk();
    remember (file, readRecording (file), read);
    // The map lookup returns the entry that remember has just stored.
    return listedFiles[file.getFullPathName()];
}

int LoadedRinFiles::trackNumberOf (const juce::File& file)
{
    if (! isExistingFile (file))
        return 0;

    return infoOf (file).trackNumber;
}

//==============================================================================
juce::Array<LoadedRinBatch::Target> LoadedRinFiles::batchTargets (bool withoutOpenEntry, int openId,
                                                                  const juce::File& openFile) const
{
    const auto listed = getListedFiles();
    juce::Array<LoadedRinBatch::Target> targets;

    for (const auto& entry : entries)
    {
        const auto hasFile = entry.file != juce::File();

        // The open record holds a participant added from its form already.
        if (withoutOpenEntry && (entry.id == openId || (hasFile && entry.file == openFile)))
            continue;

        // An entry without a file, or a file never read, gets an empty FileOnDisk, and
        // LoadedRinBatch::run applies its own rule to that case.
        const auto known = hasFile ? listedFiles.find (entry.file.getFullPathName()) : listedFiles.end();
        targets.add ({ LoadedRinBatch::nameOf (entry.file, entry.name, listed), entry.file,
                       known != listedFiles.end() ? known->second.read : FileOnDisk() });
    }

    return targets;
}

LoadedRinBatch::Result LoadedRinFiles::writeReleaseDetails (const RecordingDetails& formValues,
                                                            const juce::Array<LoadedRinBatch::Target>& targets)
{
    return write (targets, detailsChange (formValues, true));
}

LoadedRinBatch::Result LoadedRinFiles::writeFormatDetails (const RecordingDetails& formValues,
                                                           const juce::Array<LoadedRinBatch::Target>& targets)
{
    return write (targets, detailsChange (formValues, false));
}

LoadedRinBatch::Result LoadedRinFiles::addParticipant (const Participant& participant,
                                                       const juce::Array<LoadedRinBatch::Target>& targets)
{
    // A participant that is missing something fails for every target with the same reason, and no
    // file is read or written.
    if (const auto missing = findMissingInformation (participant); missing.isNotEmpty())
    {
        LoadedRinBatch::Result refused;

        for (const auto& target : targets)
        {
            refused.notWritten.add (target);
            refused.failures.add ({ target.name, juce::Result::fail ("The participant has " + missing) });
        }

        return refused;
    }

    return write (targets, [&participant] (Recording& recording)
    {
        // The new index is one past both the count and the highest index present. Example: indices
        // 1 and 5 give a start of 3, and the loop raises it to 6.
        auto nextIndex = recording.participants.size() + 1;

        for (const auto& p : recording.participants)
        {
            // The same name, category and role already present means the file is left as it is and
            // listed as unchanged.
            if (p.name == participant.name && p.role.category == participant.role.category
                 && p.role.role == participant.role.role)
                return false;

            nextIndex = juce::jmax (nextIndex, p.index + 1);
        }

        auto added = participant;
        added.index = nextIndex;
        recording.participants.add (added);
        return true;
    });
}

LoadedRinBatch::Result LoadedRinFiles::write (const juce::Array<LoadedRinBatch::Target>& targets,
                                              const LoadedRinBatch::Change& change)
{
    const auto result = LoadedRinBatch::run (targets, change);

    // Written here, so the next save or batch does not take them for another
    // program's change.
    for (int i = 0; i < result.written.size(); ++i)
    {
        const auto& written = result.written.getReference (i);
        remember (written.file, result.records.getReference (i), written.read);
    }

    return result;
}

juce::String LoadedRinFiles::findMissingInformation (const Participant& participant)
{
    juce::StringArray gaps;

    if (participant.name.isEmpty())
        gaps.add ("no name");

    if (participant.role.role.isEmpty())
        gaps.add ("no role");

    // One empty additional role is enough; the loop stops there, so the phrase appears at most
    // once.
    for (const auto& role : participant.additionalRoles)
        if (role.role.isEmpty())
        {
            gaps.add ("an additional role row without a role");
            break;
        }

    return gaps.joinIntoString (" and ");
}

juce::String LoadedRinFiles::toYesNo (const juce::String& value, const juce::String& yesWord)
{
    if (value.isEmpty())
        return {};

    // Example: toYesNo ("true", "true") and toYesNo ("Yes", "true") give "Yes", toYesNo ("false",
    // "true") gives "No", and an empty value gives an empty string.
    return (value == yesWord || value == "Yes") ? "Yes" : "No";
}

//==============================================================================
LoadedRinFiles::NameProblem LoadedRinFiles::problemWithNewName (const juce::String& typedName)
{
    const auto base = typedBaseName (typedName);

    // Example: ".rin" alone gives an empty base name, and ".hidden.rin" gives ".hidden", which
    // counts as hidden.
    if (base.isEmpty())
        return NameProblem::empty;

    return base.startsWithChar ('.') ? NameProblem::hidden : NameProblem::none;
}

juce::String LoadedRinFiles::typedBaseName (const juce::String& typedName)
{
    const auto typed = typedName.trim();
    // The text is trimmed again after the extension is dropped, so " song .rin" names "song". The
    // extension is matched without regard to case.
    return (typed.endsWithIgnoreCase (".rin") ? typed.dropLastCharacters (4) : typed).trim();
}

juce::Result LoadedRinFiles::moveFile (const juce::File& oldFile, const juce::File& target)
{
    // rename() replaces an existing target in one step, so the target is
    // never gone while the file has not arrived.
    if (std::rename (oldFile.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return FileWriteError::fromErrno();

    // A renamed file keeps its inode and times, so what was read of it holds.
    const auto known = listedFiles.find (oldFile.getFullPathName());
    if (known != listedFiles.end())
    {
        // The info is moved to the new path key; any info stored under the target before is
        // overwritten.
        listedFiles[target.getFullPathName()] = known->second;
        listedFiles.erase (oldFile.getFullPathName());
    }

    return juce::Result::ok();
}

int LoadedRinFiles::listRenamed (const juce::File& oldFile, const juce::File& target, int openId)
{
    const auto trackNumber = trackNumberOf (target);
    const auto* renamed = oldFile != juce::File() ? findFile (oldFile) : entryWithoutFile (openId);
    // An id of 0 means no entry is being renamed yet.
    auto id = renamed != nullptr ? renamed->id : 0;

    // An entry already listing the target goes: the file it named was replaced.
    if (const auto* replaced = findFile (target); replaced != nullptr && replaced->id != id)
    {
        // With no renamed entry, the entry already listing the target is reused and keeps its id,
        // instead of being removed and added again.
        if (id == 0)
            id = replaced->id;
        else
            remove (replaced->id);
    }

    if (auto* entry = findEntry (id))
        update (*entry, target.getFileName(), target, trackNumber);
    else
        id = add (target.getFileName(), target, trackNumber);

    return id;
}

//==============================================================================
void LoadedRinFiles::albumWritten (const juce::Array<juce::File>& targets, const juce::StringArray& titles,
                                   const juce::Array<FileDigest>& bytesWritten)
{
    for (int i = 0; i < targets.size(); ++i)
    {
        const auto& file = targets.getReference (i);

        // The list's own facts are read again when the list is next ordered.
        forget (file);
        // After forget, this creates an info with an empty stamp, so the next infoOf reads the
        // file for the list but keeps this read state.
        listedFiles[file.getFullPathName()].read = FileOnDisk (bytesWritten[i]);

        // An entry already listing a replaced file shows its new track number.
        if (auto* listed = const_cast<Entry*> (findFile (file)))
            listed->trackNumber = i + 1;
        else
            add (FileNameCleaner::fileName ({}, titles[i], ".rin"), file, i + 1);
    }
}
