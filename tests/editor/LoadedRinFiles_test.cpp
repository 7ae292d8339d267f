/*
 * Tests for LoadedRinFiles, the list of RIN files a page holds, and for how RinDocument keeps that
 * list current. Files are written to a temporary folder with the TrackFiles helpers and listed
 * through read and then listFile. They are checked by entry names, track numbers and the read
 * stamp each entry keeps. That stamp, returned through batchTargets, marks the file as it stood
 * when the page last read or wrote it whole, and a batch write refuses any file whose stamp no
 * longer matches. The later tests run release, format and participant batches and check both the
 * files on disk and the reported results.
 */
#include "TrackFiles.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "editor/LoadedRinFiles.h"
#include "editor/RinDocument.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

// The model of the listed files, without any widget: files are made in a
// temporary folder, listed as the page lists them, and read back from disk.
namespace
{
    using TrackFiles::track;
    using TrackFiles::write;

    /** Lists a file as "Load RIN(s)" does: read whole, then listed. */
    int load (LoadedRinFiles& files, const juce::File& file)
    {
        // The file is read once, so the recording and the bytes handed to read hold the same
        // content. listFile then takes the track number parsed from the record's text, so "01"
        // lists as 1.
        const auto read = TrackFiles::read (file);
        files.read (file, read.recording, read.bytes);
        return files.listFile (file, trackNumberFromText (read.recording.details.trackNumber));
    }

    juce::StringArray namesOf (const LoadedRinFiles& files)
    {
        juce::StringArray names;
        for (const auto& entry : files.getEntries())
            names.add (entry.name);
        return names;
    }

    juce::Array<int> trackNumbersOf (const LoadedRinFiles& files)
    {
        juce::Array<int> numbers;
        for (const auto& entry : files.getEntries())
            numbers.add (entry.trackNumber);
        return numbers;
    }

    // Takes the stamp from batchTargets (false), which leaves no row out. A file that is not
    // listed fails the test and gives a default stamp.
    FileOnDisk readStampOf (const LoadedRinFiles& files, const juce::File& file)
    {
        for (const auto& target : files.batchTargets (false))
            if (target.file == file)
                return target.read;

        ADD_FAILURE() << "not listed: " << file.getFullPathName();
        return {};
    }

    /** A change that another program makes, seen as a new stamp even within the same second. */
    void rewriteElsewhere (const juce::File& file, const Recording& record)
    {
        // Comparing stamps before and after makes sure the rewrite counts as a change even within
        // the same second. A failed ASSERT returns from this helper only.
        const auto before = fileStampOf (file);
        ASSERT_TRUE (file.replaceWithText (RinWriter (record).toText()));
        ASSERT_NE (fileStampOf (file), before);
    }
}

//==============================================================================
TEST (LoadedRinFiles, TrackOrderGroupsReleasesByTheirFirstFileAndDropsWhatIsNotOnDisk)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    LoadedRinFiles files;

    std::map<juce::String, int> ids;
    // Files are listed in this order: a2 before a1, so release A's first file is at position 0,
    // loose at 1 and release B at 2. gone.rin is listed and then deleted below.
    for (const auto& [name, record] : { std::pair<const char*, Recording> { "a2.rin", track ("A two", "Album A", "2") },
                                        { "loose.rin", track ("Loose") },
                                        { "b1.rin", track ("B one", "Album B", "01") },
                                        { "a1.rin", track ("A one", "Album A", "1") },
                                        { "bx.rin", track ("B bonus", "Album B") },
                                        { "gone.rin", track ("Gone", "Album A", "3") } })
        ids[name] = load (files, write (dir, name, record));

    // A never-saved record with no file. Like gone.rin, it is not on disk, so putInTrackOrder
    // drops it.
    ids["new song.rin"] = files.add ("new song.rin", {});
    ASSERT_TRUE (dir.getChildFile ("gone.rin").deleteFile());

    files.putInTrackOrder();

    // Each release keeps the place of its first listed file (A, then loose, then B), and its files
    // are sorted by track number. bx.rin has no number, so it follows b1.rin.
    EXPECT_EQ (namesOf (files), juce::StringArray ({ "a1.rin", "a2.rin", "loose.rin", "b1.rin", "bx.rin" }));
    // A missing track number lists as 0.
    EXPECT_EQ (trackNumbersOf (files), juce::Array<int> ({ 1, 2, 0, 1, 0 }));

    // Each entry that stays is the one listed before.
    for (const auto& entry : files.getEntries())
        EXPECT_EQ (entry.id, ids[entry.name]) << entry.name;

    // Changed on disk, the loose file joins release B as its fifth track.
    rewriteElsewhere (dir.getChildFile ("loose.rin"), track ("Loose", "Album B", "5"));
    files.putInTrackOrder();

    // Loose now belongs to release B with track 5, so it sits between b1 (1) and bx (0): a row
    // with no number still comes last.
    EXPECT_EQ (namesOf (files), juce::StringArray ({ "a1.rin", "a2.rin", "b1.rin", "loose.rin", "bx.rin" }));
    EXPECT_EQ (trackNumbersOf (files), juce::Array<int> ({ 1, 2, 1, 5, 0 }));
}

TEST (LoadedRinFiles, AFileCountsAsReadOnlyWhenThePageReadOrWroteItWhole)
{
    TemporaryFolder folder;
    ScriptedDialogs::Installation dialogs;
    RinDocument document;
    const auto& files = document.getFiles();
    const auto file = write (folder.getFolder(), "song.rin", track ("Song", "Album", "1"));

    // Loading through the document reads the file whole, so the stamp matches the file as it
    // stands.
    document.load ({ TrackFiles::read (file) });
    EXPECT_EQ (readStampOf (files, file), FileOnDisk::of (file));

    // Read again for the list alone, a file another program changed stays
    // unread: what the user was shown of it is not what it holds.
    const auto stampWhenLoaded = FileOnDisk::of (file);
    rewriteElsewhere (file, track ("Theirs", "Album", "4"));
    // refreshList takes the new track number, 4, for the row but keeps the old stamp, because the
    // page never read the new content whole.
    document.refreshList();
    EXPECT_EQ (readStampOf (files, file), stampWhenLoaded);
    EXPECT_EQ (files.getEntries().front().trackNumber, 4);

    // Opened, it is read as it stands.
    document.open (TrackFiles::read (file));
    // open reads the file again, so the stamp and the document's file both follow it and no
    // outside change is reported.
    EXPECT_EQ (readStampOf (files, file), FileOnDisk::of (file));
    EXPECT_EQ (document.getFile(), file);
    EXPECT_FALSE (document.wasChangedOnDisk (file));

    // A save through the document, whoever asked for it, counts too.
    rewriteElsewhere (file, track ("Theirs again", "Album", "4"));
    // The edit goes over a file that was changed elsewhere, and the save sets the stamp to what it
    // wrote.
    TrackFiles::edit (document, track ("Mine", "Album", "4"));
    ASSERT_TRUE (document.save (file).wasOk());
    EXPECT_EQ (readStampOf (files, file), FileOnDisk::of (file));

    // A separate list shows that forget clears the stamp of a listed file.
    LoadedRinFiles list;
    load (list, file);
    list.forget (file);
    EXPECT_FALSE (readStampOf (list, file).isKnown());
}

TEST (LoadedRinFiles, BatchTargetsFollowTheListAndCanLeaveOutTheOpenRecord)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    LoadedRinFiles files;

    // Two files share the name t1.rin in different folders, so their row names add the folder to
    // tell them apart.
    const auto first = write (dir.getChildFile ("one"), "t1.rin", track ("One"));
    const auto second = write (dir.getChildFile ("two"), "t1.rin", track ("Two"));
    const auto other = write (dir, "other.rin", track ("Other"));

    const auto firstId = load (files, first);
    const auto newId = files.add ("new song.rin", {});
    load (files, second);
    const auto otherId = load (files, other);

    // The rows come in the order they were listed, with the never-saved record second.
    const juce::StringArray all { "t1.rin (in " + first.getParentDirectory().getFullPathName() + ")",
                                  "new song.rin",
                                  "t1.rin (in " + second.getParentDirectory().getFullPathName() + ")",
                                  "other.rin" };

    struct Case { const char* name; int open; juce::File current; juce::StringArray expected; };
    // batchTargets (true, open, current) leaves out the open record, matched by its entry id or by
    // its file. With nothing open, all four rows stay. The new record's file does not exist on
    // disk, yet its id alone leaves it out. With no open id, the file other.rin alone picks its
    // row out; with no file, the id alone does.
    const Case cases[] {
        { "nothing open",          0,       {},          all },
        { "a file open",           firstId, first,       { all[1], all[2], all[3] } },
        { "the new record open",   newId,   dir.getChildFile ("new song.rin"), { all[0], all[2], all[3] } },
        { "the file of no entry",  0,       other,       { all[0], all[1], all[2] } },
        { "the entry of no file",  otherId, {},          { all[0], all[1], all[2] } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        juce::StringArray names;
        for (const auto& target : files.batchTargets (true, c.open, c.current))
            names.add (target.name);

        EXPECT_EQ (names, c.expected);
    }

    // Every listed row is a target; one never saved has no file and was never read.
    const auto targets = files.batchTargets (false);
    // When nothing is left out, all four rows are targets, in list order.
    ASSERT_EQ (targets.size(), 4);
    EXPECT_EQ (targets[1].file, juce::File());
    EXPECT_FALSE (targets[1].read.isKnown());
    EXPECT_EQ (targets[2].file, second);
    EXPECT_EQ (targets[2].read, FileOnDisk::of (second));
}

TEST (LoadedRinFiles, ASavedFileBelongsToTheNeverSavedRecordItWasSavedFrom)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    LoadedRinFiles files;
    const auto listed = write (dir, "listed.rin", track ("Listed", "Album", "7"));
    const auto listedId = load (files, listed);
    const auto newId = files.add ("new song.rin", {});

    struct Case { const char* name; int open; juce::String savedAs; bool takesTheOpenEntry; };
    // listSavedFile gives the file to an entry. An entry that already lists the file keeps it.
    // Otherwise the open entry takes it if that entry has no file, and otherwise a new entry is
    // added.
    const Case cases[] {
        { "a file already listed keeps its entry",       newId,    "listed.rin", false },
        { "the open new record takes the file",          newId,    "first.rin",  true },
        { "with a listed file open, the file is added",  listedId, "second.rin", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // listed.rin already exists and is reused. The other names are written fresh, with track
        // 3.
        const auto file = dir.getChildFile (c.savedAs).existsAsFile() ? dir.getChildFile (c.savedAs)
                                                                      : write (dir, c.savedAs, track ("Saved", "Album", "3"));
        const auto before = files.getEntries().size();

        const auto id = files.listSavedFile (file, c.open);

        ASSERT_NE (files.find (id), nullptr);
        EXPECT_EQ (files.find (id)->file, file);
        EXPECT_EQ (files.find (id)->name, c.savedAs);
        EXPECT_EQ (id == newId, c.takesTheOpenEntry);
        // The list grows by one only when neither the open entry nor an existing entry takes the
        // file.
        EXPECT_EQ (files.getEntries().size(), before + (c.takesTheOpenEntry || file == listed ? 0u : 1u));
    }

    // new song.rin took first.rin's name when it took that file, so no row is left without a file.
    EXPECT_EQ (namesOf (files), juce::StringArray ({ "listed.rin", "first.rin", "second.rin" }));
    EXPECT_EQ (trackNumbersOf (files), juce::Array<int> ({ 7, 3, 3 }));
}

TEST (LoadedRinFiles, NewRecordsTakeANameThatNoEntryAndNoFileHolds)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    LoadedRinFiles files;

    // With nothing on disk and nothing listed, the plain name is free.
    EXPECT_EQ (files.freeNewFileName (dir), "new song.rin");

    write (dir, "new song.rin", track ("On disk"));
    files.add ("new song (1).rin", {});
    // new song.rin is taken on disk and new song (1).rin by an entry, so the counter moves on to
    // 2.
    EXPECT_EQ (files.freeNewFileName (dir), "new song (2).rin");

    // A row's name taken on disk since gives the record another name.
    EXPECT_EQ (files.fileForNewRecord (dir, "new song (1).rin"), dir.getChildFile ("new song (1).rin"));
    // The name is taken on disk, so a free one is chosen instead. An empty name falls back to the
    // same free name.
    EXPECT_EQ (files.fileForNewRecord (dir, "new song.rin"), dir.getChildFile ("new song (2).rin"));
    EXPECT_EQ (files.fileForNewRecord (dir, {}), dir.getChildFile ("new song (2).rin"));
}

TEST (LoadedRinFiles, ANeverSavedRecordRenamedTakesItsFileInItsOwnEntry)
{
    TemporaryFolder folder;
    LoadedRinFiles files;
    const auto otherId = files.add ("new song.rin", {});
    const auto openId = files.add ("new song (1).rin", {});

    const auto target = write (folder.getFolder(), "Named.rin", track ("Named", {}, "9"));
    // Going from no file to Named.rin, the open never-saved entry takes the file, its name and the
    // track number 9 read from it. The other never-saved entry stays without a file.
    EXPECT_EQ (files.listRenamed ({}, target, openId), openId);
    EXPECT_EQ (namesOf (files), juce::StringArray ({ "new song.rin", "Named.rin" }));
    EXPECT_EQ (files.find (openId)->trackNumber, 9);
    EXPECT_EQ (files.find (otherId)->file, juce::File());

    // With no such entry open, the file gets one of its own.
    files.remove (otherId);
    const auto second = write (folder.getFolder(), "Second.rin", track ("Second"));
    // With no open entry (0), the renamed file is listed as a new entry.
    EXPECT_NE (files.listRenamed ({}, second, 0), openId);
    EXPECT_EQ (namesOf (files), juce::StringArray ({ "Named.rin", "Second.rin" }));
}

TEST (LoadedRinFiles, AnAlbumListsEachFileWithItsTrackNumberAndCountsItAsRead)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    RinDocument document;
    const auto& files = document.getFiles();

    // The second track replaces a listed file, which is open.
    const auto replaced = write (dir, "02 - B.rin", track ("Old", "Old Album", "7"));
    // The open entry's id is kept so the test can check that entry after the album is written.
    document.open (TrackFiles::read (replaced));
    const auto replacedId = document.getOpenEntry();

    const juce::StringArray titles { "A/1", "B" };
    const juce::Array<juce::File> targets { dir.getChildFile ("01 - A_1.rin"), replaced };
    juce::Array<FileDigest> written;
    // Each track is written with track number i + 1, and the digest of its bytes is handed to
    // albumWritten as what was written.
    for (int i = 0; i < titles.size(); ++i)
        written.add (TrackFiles::bytesOf (write (dir, targets[i].getFileName(), track (titles[i], "New Album", juce::String (i + 1)))));

    document.albumWritten (targets, titles, written);

    // The replaced file keeps its entry and its place. The new track is appended under the name
    // A_1.rin.
    EXPECT_EQ (namesOf (files), juce::StringArray ({ "02 - B.rin", "A_1.rin" }));
    EXPECT_EQ (trackNumbersOf (files), juce::Array<int> ({ 2, 1 }));
    EXPECT_EQ (files.find (replacedId)->file, replaced);
    EXPECT_FALSE (document.wasChangedOnDisk (replaced)) << "the open file was written here";

    // Each written file counts as read, as it now stands on disk.
    for (const auto& file : targets)
        EXPECT_EQ (readStampOf (files, file), FileOnDisk::of (file)) << file.getFileName();

    document.refreshList();
    // After refreshList the rows follow track order, 1 before 2.
    EXPECT_EQ (namesOf (files), juce::StringArray ({ "A_1.rin", "02 - B.rin" }));
}

//==============================================================================
namespace
{
    /** A record whose release and format fields all hold values of its own. */
    Recording fullTrack (const juce::String& title, const juce::String& containsSamples, const juce::String& isExplicit)
    {
        // containsSamples and isExplicit come from the caller, so a test can give them either
        // filled or empty.
        auto r = track (title, "Old Release", "3");
        auto& d = r.details;
        d.releaseGenre = "Old Genre";
        d.releaseDate = "2001-2-3";
        d.upc = "111";
        d.catalogId = "CAT-1";
        d.grid = "A1-2425G-ABC1234567-M";
        d.recordLabel = "Old Label";
        d.sourceFormat = "DSD";
        d.sourceSampleRate = "2.8";
        d.sourceBitDepth = "1";
        d.mixFormat = "PCM(WAV)";
        d.mixSampleRate = "48";
        d.mixBitDepth = "24";
        d.privateNotes = "kept";
        d.containsSamples = containsSamples;
        d.isExplicit = isExplicit;
        return r;
    }

    /** What a filled-in form gives: a new release title and label, a new
        source format with its rate; the other fields left empty. */
    RecordingDetails formValues()
    {
        // The artist, title and private notes differ from the file's, so the test can show that
        // they are not copied.
        RecordingDetails values ("Form Artist", "Form Title");
        values.releaseTitle = "New Release";
        values.recordLabel = "New Label";
        values.sourceFormat = "PCM(WAV)";
        values.sourceSampleRate = "96";
        values.privateNotes = "from the form";
        return values;
    }

    // The folder is declared before the list, so the list is destroyed first. add writes a file
    // and lists it through load.
    struct ListedFolder
    {
        juce::File add (const juce::String& name, const Recording& record)
        {
            auto file = write (folder.getFolder(), name, record);
            load (files, file);
            return file;
        }

        TemporaryFolder folder;
        LoadedRinFiles files;
    };
}

TEST (LoadedRinFiles, DetailsWritesCopyOnlyWhatTheFormGivesOfTheirFields)
{
    struct Case { const char* name; bool release; };
    const Case cases[] { { "release details", true }, { "format details", false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ListedFolder listed;
        const auto file = listed.add ("a.rin", fullTrack ("One", "true", "Explicit"));
        // The details read back from disk are the base the expected values are built from.
        const auto before = readRinFile (file).details;

        const auto targets = listed.files.batchTargets (false);
        const auto result = c.release ? listed.files.writeReleaseDetails (formValues(), targets)
                                      : listed.files.writeFormatDetails (formValues(), targets);

        EXPECT_TRUE (result.allWritten());
        ASSERT_EQ (result.written.size(), 1);

        // In both batches the source format and rate come from the form, the bit depth of the old
        // format is emptied, and the two flags are kept. Only the release batch also takes the
        // release title and label.
        auto expected = before;
        expected.containsSamples = "true";
        expected.isExplicit = "Explicit";
        expected.sourceFormat = "PCM(WAV)";
        expected.sourceSampleRate = "96";
        expected.sourceBitDepth = "";      // the depth of another format goes with it

        if (c.release)
        {
            expected.releaseTitle = "New Release";
            expected.recordLabel = "New Label";
        }

        const auto after = readRinFile (file).details;
        // Every field is compared, so a field changed by mistake fails as well. The artist, title
        // and private notes must stay as they were.
        for (auto field : { &RecordingDetails::artistName, &RecordingDetails::title, &RecordingDetails::releaseTitle,
                            &RecordingDetails::releaseGenre, &RecordingDetails::releaseDate, &RecordingDetails::upc,
                            &RecordingDetails::catalogId, &RecordingDetails::grid, &RecordingDetails::recordLabel,
                            &RecordingDetails::sourceFormat, &RecordingDetails::sourceSampleRate,
                            &RecordingDetails::sourceBitDepth, &RecordingDetails::mixFormat,
                            &RecordingDetails::mixSampleRate, &RecordingDetails::mixBitDepth,
                            &RecordingDetails::privateNotes, &RecordingDetails::trackNumber,
                            &RecordingDetails::containsSamples, &RecordingDetails::isExplicit })
            EXPECT_EQ (after.*field, expected.*field);

        // The written file counts as read, as the bytes the batch wrote.
        EXPECT_EQ (readStampOf (listed.files, file), FileOnDisk::of (file));
        // The result's written entries carry the new stamp too, matching the list.
        EXPECT_EQ (result.written[0].read, FileOnDisk::of (file));
    }
}

TEST (LoadedRinFiles, ABatchWritesOnlyFilesReadAsTheyStandAndNamesEachOtherWithItsReason)
{
    ListedFolder listed;
    const auto good = listed.add ("good.rin", fullTrack ("Good", "", ""));
    const auto changed = listed.add ("changed.rin", fullTrack ("Changed", "", ""));
    const auto gone = listed.add ("gone.rin", fullTrack ("Gone", "", ""));
    const auto broken = listed.add ("broken.rin", fullTrack ("Broken", "", ""));
    // A never-saved row, which the batch reports as not saved.
    listed.files.add ("new song.rin", {});

    rewriteElsewhere (changed, fullTrack ("Theirs", "", ""));
    const auto changedText = changed.loadFileAsString();
    ASSERT_TRUE (gone.deleteFile());
    ASSERT_TRUE (broken.replaceWithText ("no longer a RIN file"));
    // broken.rin is read again with its current bytes, so its stamp matches and it fails only
    // because its text does not parse.
    listed.files.read (broken, {}, TrackFiles::bytesOf (broken));

    // One batch over all five rows. Only good.rin both matches its stamp and parses.
    const auto result = listed.files.writeReleaseDetails (formValues(), listed.files.batchTargets (false));

    EXPECT_FALSE (result.allWritten());
    EXPECT_EQ (LoadedRinBatch::listOfNames (result.written), "good.rin");
    // describe lists the written files first, then each other file with its reason, in list order.
    EXPECT_EQ (result.describe ("Sentence.", {}),
               "Sentence.\n\nWritten to 1 file:\ngood.rin\n\nNot written:\n\n"
               "changed.rin: " + juce::String (LoadedRinBatch::changedOnDiskText) + ".\n"
               "gone.rin: No such file or directory.\n"
               "broken.rin: The file could not be read. It is not a well-formed XML document.\n"
               "new song.rin: " + juce::String (LoadedRinBatch::notSavedText) + ".");
    // The refused files keep their bytes.
    EXPECT_EQ (changed.loadFileAsString(), changedText);
    EXPECT_EQ (broken.loadFileAsString(), "no longer a RIN file");
    EXPECT_EQ (readRinFile (good).details.releaseTitle, "New Release");

    // Read again as it now stands, the changed file is written by the next batch.
    const auto reread = TrackFiles::read (changed);
    // Reading the changed file again takes its current text and stamp, so the next batch may write
    // it.
    listed.files.read (changed, reread.recording, reread.bytes);
    // Target 1 is changed.rin, the second file listed.
    const auto again = listed.files.writeFormatDetails (formValues(), { listed.files.batchTargets (false)[1] });
    EXPECT_TRUE (again.allWritten());
    // Only format fields are written, so the title written elsewhere stays.
    EXPECT_EQ (readRinFile (changed).details.title, "Theirs");
    EXPECT_EQ (readRinFile (changed).details.sourceSampleRate, "96");
    EXPECT_FALSE (listed.files.readOf (changed).changedOn (changed)) << "written here";
}

TEST (LoadedRinFiles, AParticipantIsAddedOnceWithTheNextIndexAndNeverIncomplete)
{
    ListedFolder listed;
    auto withDrummer = track ("Has Drummer");
    Participant drummer;
    drummer.name = "Dee Drums";
    drummer.role = { "Drums", "Drums" };
    drummer.index = 5;
    withDrummer.participants.add (drummer);

    const auto plain = listed.add ("plain.rin", track ("Plain"));
    const auto holding = listed.add ("holding.rin", withDrummer);
    const auto holdingText = holding.loadFileAsString();

    // The index is reset to 0 before the batch. holding.rin's copy has index 5, yet it still
    // counts as the same participant.
    drummer.index = 0;
    const auto result = listed.files.addParticipant (drummer, listed.files.batchTargets (false));

    EXPECT_TRUE (result.allWritten());
    EXPECT_EQ (LoadedRinBatch::listOfNames (result.written), "plain.rin");
    // A file that already holds the participant is reported as unchanged, and its text is left as
    // it was.
    EXPECT_EQ (LoadedRinBatch::listOfNames (result.unchanged), "holding.rin");
    EXPECT_EQ (holding.loadFileAsString(), holdingText);

    const auto participants = readRinFile (plain).participants;
    ASSERT_EQ (participants.size(), 2);
    EXPECT_EQ (participants[1].name, "Dee Drums");
    // plain.rin held one participant, so the new one is second and takes index 2.
    EXPECT_EQ (participants[1].index, 2);

    // Lacking what "Save RIN" requires, it is written nowhere.
    struct Case { const char* name; juce::String who; juce::String role; const char* missing; };
    // findMissingInformation names what is lacking and joins both lacks with "and".
    const Case cases[] {
        { "no name",          {},        "Drums", "no name" },
        { "no role",          "Someone", {},      "no role" },
        { "neither",          {},        {},      "no name and no role" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Participant incomplete;
        incomplete.name = c.who;
        incomplete.role = { "Drums", c.role };
        EXPECT_EQ (LoadedRinFiles::findMissingInformation (incomplete), c.missing);

        const auto plainText = plain.loadFileAsString();
        const auto refused = listed.files.addParticipant (incomplete, listed.files.batchTargets (false));
        EXPECT_TRUE (refused.written.isEmpty());
        // Every target is reported as failed, and no file is touched.
        EXPECT_EQ (refused.failedFiles(), juce::Array<juce::File> ({ plain, holding }));
        EXPECT_EQ (plain.loadFileAsString(), plainText);
        EXPECT_TRUE (refused.unchanged.isEmpty()) << "a refused participant runs no batch";
    }
}
