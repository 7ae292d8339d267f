#include "TrackFiles.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "editor/RinDocument.h"
#include "editor/TrackEntry.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

// The open record's document without any widget: records built in code,
// files made in a temporary folder and read back from disk.
namespace
{
    using SaveResult = RinDocument::SaveResult;
    using Need = RinDocument::SaveCheck::Need;

    using TrackFiles::write;

    /** A track whose file keeps more than its singer: an attorney, a
        studio with its address, and equipment. */
    Recording track (const juce::String& title, const juce::String& release = {}, const juce::String& trackNumber = {})
    {
        auto r = TrackFiles::track (title, release, trackNumber);
        r.participants.getReference (0).attorney = "Lawyer One";

        Participant studio;
        studio.name = "Big Room";
        studio.index = 2;
        studio.role = { "Studio", "Recording" };
        studio.address1 = "Harbour Road 1";
        r.participants.add (studio);
        r.equipment.add ("Tape Machine");
        return r;
    }

    /** Opens a file as the page does: read whole, listed, shown. */
    void open (RinDocument& document, const juce::File& file)
    {
        const auto record = readRinFile (file);
        document.getFiles().listFile (file, trackNumberFromText (record.details.trackNumber));
        document.opened (file, record);
    }

    Participant incomplete (const juce::String& name)
    {
        Participant p;
        p.name = name;
        return p;
    }
}

//==============================================================================
TEST (RinDocument, TheRecordCountsAsChangedExactlyWhenAFieldThatTheFileKeepsChanged)
{
    struct Case { const char* name; std::function<void (Recording&)> edit; bool changed; };
    const Case cases[] = {
        { "unchanged record",       [] (Recording&) {}, false },
        { "title",                  [] (Recording& r) { r.details.title = "Second Song"; }, true },
        { "private notes",          [] (Recording& r) { r.details.privateNotes = "changed"; }, true },
        { "participant's attorney", [] (Recording& r) { r.participants.getReference (0).attorney = "Lawyer Two"; }, true },
        { "studio's address",       [] (Recording& r) { r.participants.getReference (1).address1 = "Pier 2"; }, true },
        { "equipment",              [] (Recording& r) { r.equipment.add ("Console"); }, true },
        { "participant order",      [] (Recording& r) { r.participants.swap (0, 1); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RinDocument document;
        EXPECT_TRUE (document.isModified (track ("Song"))) << "before anything counts as saved, every record is changed";

        auto record = track ("Song");
        document.countAsSaved (record);
        c.edit (record);
        EXPECT_EQ (document.isModified (record), c.changed);
    }
}

TEST (RinDocument, TheSaveQuestionNamesTheFileAsTheListDoes)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    RinDocument document;
    EXPECT_EQ (document.saveQuestionText(), "Save changes to the record you are editing?");

    const auto first = write (dir.getChildFile ("one"), "song.rin", track ("One"));
    open (document, first);
    EXPECT_EQ (document.saveQuestionText(), "Save changes to \"song.rin\"?");

    // Another listed file of the same name: the folder tells them apart.
    document.getFiles().listFile (write (dir.getChildFile ("two"), "song.rin", track ("Two")), 0);
    EXPECT_EQ (document.saveQuestionText(),
               "Save changes to \"" + document.getFiles().describe (first) + "\"?");
    EXPECT_TRUE (document.saveQuestionText().contains (dir.getChildFile ("one").getFullPathName()))
        << document.saveQuestionText();
}

//==============================================================================
TEST (RinDocument, SaveChecksAskUntilNothingIsMissing)
{
    struct Case
    {
        const char* name;
        std::function<void (Recording&)> edit;
        std::vector<Need> needs;        // each answered by removing the participant named
        std::vector<int> positions;     // the position each removal takes
        std::vector<juce::String> texts;
    };

    const Case cases[] = {
        { "complete record", [] (Recording&) {}, {}, {}, {} },
        { "no artist", [] (Recording& r) { r.details.artistName = {}; }, { Need::artistAndTitle }, { -1 },
          { "You have not entered the artist or song name. Please enter this information to continue." } },
        { "no title", [] (Recording& r) { r.details.title = {}; }, { Need::artistAndTitle }, { -1 }, {} },
        { "two incomplete participants, one after the other",
          [] (Recording& r) { r.participants.insert (1, incomplete ("Half")); r.participants.add (incomplete ({})); },
          { Need::completeParticipant, Need::completeParticipant }, { 1, 2 },
          { "Participant #2, \"Half\", has no role.\nYou must remove this participant or add the required information to continue.",
            "Participant #3 has no name and no role.\nYou must remove this participant or add the required information to continue." } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto record = track ("Song");
        c.edit (record);

        for (size_t i = 0;; ++i)
        {
            const auto check = RinDocument::checkBeforeSave (record);

            if (i == c.needs.size())
            {
                EXPECT_EQ (check.need, Need::nothing);
                break;
            }

            ASSERT_EQ (check.need, c.needs[i]);
            EXPECT_EQ (check.participantIndex, c.positions[i]);

            if (i < c.texts.size() && c.texts[i].isNotEmpty())
            {
                EXPECT_EQ (check.text, c.texts[i]);
            }

            if (check.need == Need::artistAndTitle)
                break;

            // "Remove Participant": the form loses it and the page asks again.
            record.participants.remove (check.participantIndex);
        }
    }
}

//==============================================================================
TEST (RinDocument, ChangedOnDiskMeansOtherBytesWhateverTheFilesTimeSays)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File& file, const juce::File& dir)> change;
        bool changed;           // a save asks before replacing it; a batch skips it
        bool gone;
    };

    const Case cases[] = {
        { "untouched", [] (const juce::File&, const juce::File&) {}, false, false },
        { "touched",
          [] (const juce::File& f, const juce::File&)
          { ASSERT_TRUE (f.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::hours (1))); },
          false, false },
        { "written again with the same bytes",
          [] (const juce::File& f, const juce::File&)
          {
              juce::MemoryBlock bytes;
              ASSERT_TRUE (f.loadFileAsData (bytes));
              ASSERT_TRUE (f.replaceWithData (bytes.getData(), bytes.getSize()));
          },
          false, false },
        { "rewritten in place",
          [] (const juce::File& f, const juce::File&) { ASSERT_TRUE (f.replaceWithText (RinWriter (track ("Theirs")).toText())); },
          true, false },
        { "rewritten at the same size",
          [] (const juce::File& f, const juce::File&)
          {
              auto text = f.loadFileAsString();
              ASSERT_TRUE (text.contains ("Song"));
              const auto gong = text.replace ("Song", "Gong");
              ASSERT_TRUE (f.replaceWithData (gong.toRawUTF8(), gong.getNumBytesAsUTF8()));
          },
          true, false },
        { "replaced by another file",
          [] (const juce::File& f, const juce::File& dir)
          { ASSERT_TRUE (write (dir, "other.rin", track ("Other")).moveFileTo (f)); },
          true, false },
        { "deleted", [] (const juce::File& f, const juce::File&) { ASSERT_TRUE (f.deleteFile()); }, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder folder;
        const auto& dir = folder.getFolder();
        RinDocument document;
        const auto file = write (dir, "song.rin", track ("Song", "Album", "1"));
        const auto other = write (dir, "b.rin", track ("B", "Album", "2"));
        open (document, other);
        document.getFiles().read (file, readRinFile (file));
        open (document, file);

        c.change (file, dir);

        // A save over the open file.
        EXPECT_EQ (document.wasChangedOnDisk (file), c.changed);
        EXPECT_FALSE (document.wasChangedOnDisk (other)) << "not the open file";

        // A batch over both files, by the same rule.
        auto targets = document.batchTargets (false);
        ASSERT_EQ (targets.size(), 2);
        const auto result = document.getFiles().writeFormatDetails (RecordingDetails(), targets);
        EXPECT_EQ (result.written.size(), c.changed || c.gone ? 1 : 2);

        if (c.changed)
        {
            ASSERT_EQ (result.failures.size(), 1);
            EXPECT_EQ (result.failures.getReference (0).reason.getErrorMessage(), LoadedRinBatch::changedOnDiskText);
        }

        if (c.gone)
        {
            ASSERT_EQ (result.failures.size(), 1);
            EXPECT_EQ (result.failures.getReference (0).reason.getErrorMessage(), "No such file or directory");
            EXPECT_FALSE (file.exists()) << "a batch makes no file anew";
        }

        // Saved here, the file is the page's again.
        if (! c.gone)
        {
            ASSERT_TRUE (document.save (track ("Mine"), file).wasOk());
            EXPECT_FALSE (document.wasChangedOnDisk (file));
            EXPECT_FALSE (document.isModified (track ("Mine")));
        }
    }
}

TEST (RinDocument, ASaveBelongsToItsFileAndCountsOnlyWhenWritten)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    RinDocument document;
    const auto record = track ("Song");

    const auto blocker = dir.getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));
    const auto readOnly = dir.getChildFile ("read-only");
    ASSERT_TRUE (readOnly.createDirectory());

    {
        ScopedReadOnlyFolder protect (readOnly);
        const auto failed = document.save (record, readOnly.getChildFile ("song.rin"));
        EXPECT_EQ (RinDocument::failedSaveText (readOnly.getChildFile ("song.rin"), failed),
                   "Your file could not be saved as \"" + readOnly.getChildFile ("song.rin").getFullPathName()
                       + "\".\n\nReason: Permission denied.");
    }

    EXPECT_TRUE (document.save (record, blocker.getChildFile ("song.rin")).failed());
    EXPECT_TRUE (RinDocument::checkTarget (dir.getChildFile ("gone").getChildFile ("song.rin")).failed())
        << "a folder gone since it was chosen is told, not made";
    EXPECT_TRUE (RinDocument::checkTarget (dir.getChildFile ("song.rin")).wasOk());
    EXPECT_TRUE (document.isModified (record));
    EXPECT_EQ (document.getFile(), juce::File());

    const auto file = dir.getChildFile ("song.rin");
    ASSERT_TRUE (document.save (record, file).wasOk());
    EXPECT_EQ (document.getFile(), file);
    EXPECT_TRUE (document.fileExists());
    EXPECT_FALSE (document.isModified (record));
    EXPECT_EQ (file.loadFileAsString(), RinWriter (record).toText());
}

//==============================================================================
TEST (RinDocument, TheRenameIsDecidedBeforeAnythingIsTouched)
{
    struct Case
    {
        const char* name;
        bool hadFile;           // the record's file exists (else it was never saved)
        juce::String typed;
        SaveResult answer;
        bool modified;
        juce::String fileName;
        bool replaced, shortened, folder, overwrite, checks, moves, writesNew, rewrites, showsAsItIs;
    };

    const auto longName = juce::String::repeatedString ("x", 300) + "/y";

    const Case cases[] = {
        //  name                            had    typed            answer                   mod    file name          repl   short  folder over   checks moves  new    rewr   as-is
        { "plain rename",                   true,  "Renamed",       SaveResult::nothingToSave, false, "Renamed.rin",    false, false, false, false, false, true,  false, false, false },
        { "typed with its ending",          true,  " Renamed.rin ", SaveResult::saved,        false, "Renamed.rin",    false, false, false, false, false, true,  false, false, false },
        { "the same name keeps the file",   true,  "song",          SaveResult::nothingToSave, true,  "song.rin",       false, false, false, false, true,  false, false, true,  false },
        { "still modified: content follows", true, "Renamed",       SaveResult::nothingToSave, true,  "Renamed.rin",    false, false, false, false, true,  true,  false, true,  false },
        { "changes given up: as it is",     true,  "Renamed",       SaveResult::discarded,    true,  "Renamed.rin",    false, false, false, false, false, true,  false, false, true },
        { "onto an existing file",          true,  "taken",         SaveResult::nothingToSave, false, "taken.rin",      false, false, false, true,  false, true,  false, false, false },
        { "onto a folder",                  true,  "folder",        SaveResult::nothingToSave, false, "folder.rin",     false, false, true,  false, false, true,  false, false, false },
        { "separators replaced",            true,  "a/b\\c",        SaveResult::nothingToSave, false, "a_b_c.rin",      true,  false, false, false, false, true,  false, false, false },
        { "a control character replaced",   true,  "a\tb",          SaveResult::nothingToSave, false, "a_b.rin",        true,  false, false, false, false, true,  false, false, false },
        { "never saved: written there",     false, "Named",         SaveResult::nothingToSave, true,  "Named.rin",      false, false, false, false, true,  false, true,  false, false },
        { "never saved, onto a file",       false, "taken",         SaveResult::discarded,    false, "taken.rin",      false, false, false, true,  true,  false, true,  false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder folder;
        const auto& dir = folder.getFolder();
        write (dir, "taken.rin", track ("Taken"));
        ASSERT_TRUE (dir.getChildFile ("folder.rin").createDirectory());
        RinDocument document;

        if (c.hadFile)
            open (document, write (dir, "song.rin", track ("Song")));
        else
            document.belongsTo (dir.getChildFile ("new song.rin"));

        EXPECT_EQ (document.folderForRename(), c.hadFile ? dir : juce::File());

        const auto rename = document.planRename (c.typed, dir, c.answer, c.modified);
        EXPECT_EQ (rename.name.fileName, c.fileName);
        EXPECT_EQ (rename.target, dir.getChildFile (c.fileName));
        EXPECT_FALSE (rename.stops);
        EXPECT_EQ (rename.name.charactersReplaced, c.replaced);
        EXPECT_EQ (rename.name.shortened, c.shortened);
        EXPECT_EQ (rename.targetIsFolder, c.folder);
        EXPECT_EQ (rename.asksToOverwrite, c.overwrite);
        EXPECT_EQ (rename.checksFirst, c.checks);
        EXPECT_EQ (rename.moves, c.moves);
        EXPECT_EQ (rename.writesNewFile, c.writesNew);
        EXPECT_EQ (rename.rewritesContent, c.rewrites);
        EXPECT_EQ (rename.showsFileAsItIs, c.showsAsItIs);
    }

    // Too long for a file system: shortened, and a separator cut off with the
    // rest is not counted as replaced.
    const auto shortened = RinDocument::nameForRename (longName);
    EXPECT_TRUE (shortened.shortened);
    EXPECT_FALSE (shortened.charactersReplaced);
    EXPECT_EQ (shortened.fileName, juce::String::repeatedString ("x", 251) + ".rin");
}

TEST (RinDocument, ARenameMovesTheFileWithWhatWasReadOfIt)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    RinDocument document;
    const auto song = write (dir, "song.rin", track ("Song", "Album", "2"));
    open (document, song);

    const auto target = dir.getChildFile ("renamed.rin");
    ASSERT_TRUE (document.moveTo (target).wasOk());
    EXPECT_EQ (document.getFile(), target);
    EXPECT_FALSE (song.exists());
    EXPECT_FALSE (document.wasChangedOnDisk (target)) << "what was read moved with the file";

    document.listRenamed (song, target);
    ASSERT_EQ (document.getFiles().getEntries().size(), 1u);
    EXPECT_EQ (document.getFiles().getEntries().front().file, target);

    {
        ScopedReadOnlyFolder protect (dir);
        EXPECT_TRUE (document.moveTo (dir.getChildFile ("again.rin")).failed());
    }

    EXPECT_EQ (document.getFile(), target) << "a failed move leaves the record where it was";
}

//==============================================================================
TEST (RinDocument, ALoadOpensTheLowestTrackNumberOfItsFiles)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    RinDocument document;

    // Chosen in a mixed order; two files carry track 1, of two releases.
    const auto a2 = write (dir, "a2.rin", track ("Alpha Two", "Album A", "2"));
    const auto b1 = write (dir, "b1.rin", track ("Beta One", "Album B", "01"));
    const auto a1 = write (dir, "a1.rin", track ("Alpha One", "Album A", "1"));
    const auto bx = write (dir, "bx.rin", track ("Beta Bonus", "Album B", ""));

    auto load = [&] (const juce::Array<juce::File>& chosen)
    {
        std::vector<RinFileEntry> entries;

        for (const auto& file : chosen)
        {
            const auto record = readRinFile (file);
            document.getFiles().read (file, record);
            entries.push_back ({ record, file.getFullPathName() });
        }

        return document.listLoaded (entries);
    };

    // Tracks 2, 0 and 1 on two releases: the file numbered 1 opens, though
    // the list shows the other release first.
    EXPECT_EQ (load ({ a2, bx, b1 }), b1);

    juce::StringArray shown;
    for (const auto& entry : document.getFiles().getEntries())
        shown.add (entry.name);
    EXPECT_EQ (shown, juce::StringArray ({ "a2.rin", "b1.rin", "bx.rin" }));

    // Of two files numbered 1, the one chosen first; a file without a
    // number opens only when no other has one.
    EXPECT_EQ (load ({ a2, a1, b1, bx }), a1);
    EXPECT_EQ (load ({ bx, b1 }), b1);
    EXPECT_EQ (load ({ b1, a2 }), b1);
    EXPECT_EQ (load ({ bx }), bx);
    EXPECT_EQ (document.getFiles().getEntries().size(), 4u) << "listed once each";
}
