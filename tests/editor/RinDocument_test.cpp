/*
 * Drives RinDocument, the model behind the record page, through its public calls only: the helpers
 * build recordings in code, TrackFiles writes and reads them in a temporary folder, and
 * PageStandIn is the View the document shows records through and reads files with. Each test
 * covers one behaviour: modification tracking, the pre-save checks, changed-on-disk detection, the
 * entry list, batch writes, renames and which file a load opens. Most tests are tables of cases
 * looped under SCOPED_TRACE, so a failure names its case. Every case builds its own RinDocument,
 * and where cases share a folder, each writes its files again before using them.
 */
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
// files made in a temporary folder and read back from disk, and a view that
// stands in for the page.
namespace
{
    using SaveResult = RinDocument::SaveResult;
    using Need = RinDocument::SaveCheck::Need;
    using Opened = RinDocument::EntryOpened;

    using TrackFiles::edit;
    using TrackFiles::write;

    /** A track whose file keeps more than its singer: an attorney, a
        studio with its address, and equipment. */
    Recording track (const juce::String& title, const juce::String& release = {}, const juce::String& trackNumber = {})
    {
        // Index 0 is the participant TrackFiles::track supplies. The attorney, the studio and the
        // equipment added here are the fields the first test edits one at a time to prove that
        // each one counts toward isModified.
        auto r = TrackFiles::track (title, release, trackNumber);
        r.participants.getReference (0).attorney = "Lawyer One";

        Participant studio;
        studio.name = "Big Room";
        studio.index = 2;
        studio.role = { "Studio", "Recording" };
        studio.address1 = "Harbour Road 1";
        // Appended after the first participant, so the studio sits at zero-based index 1; cases
        // that edit getReference (1) or swap 0 and 1 reach it.
        r.participants.add (studio);
        r.equipment.add ("Tape Machine");
        return r;
    }

    /** Opens a file as the page opens one handed over. */
    void open (RinDocument& document, const juce::File& file)
    {
        // The read happens here, outside the document, and open receives contents already read.
        // That split is why a write by another program between the two steps still counts as a
        // change on disk in a later test.
        document.open (TrackFiles::read (file));
    }

    // Only the name is set and the role stays empty, which checkBeforeSave reports as incomplete;
    // passing an empty name gives a participant with neither name nor role.
    Participant incomplete (const juce::String& name)
    {
        Participant p;
        p.name = name;
        return p;
    }

    // Names are collected in list order, so comparing with a StringArray checks both which files
    // are listed and how they are ordered.
    juce::StringArray namesOf (const RinDocument& document)
    {
        juce::StringArray names;
        for (const auto& entry : document.getFiles().getEntries())
            names.add (entry.name);
        return names;
    }

    // Gives 0 when the file has no entry, the same value getOpenEntry gives when nothing is open,
    // so tests use 0 as "not listed".
    int entryOf (const RinDocument& document, const juce::File& file)
    {
        const auto* entry = document.getFiles().findFile (file);
        return entry != nullptr ? entry->id : 0;
    }

    /** The page as the document sees it: it shows a record tidied as forms
        tidy it (the title trimmed), reads files quietly, and counts. */
    struct PageStandIn final : public RinDocument::View
    {
        // Registers as the document's view here and unregisters in the destructor, so each test
        // declares it after the document, which makes it destroyed first.
        explicit PageStandIn (RinDocument& documentToShow) : document (documentToShow) { document.setView (this); }
        ~PageStandIn() override { document.setView (nullptr); }

        Recording show (const Recording& record) override
        {
            // Opens that fail must leave this count unchanged, and the open tests check exactly
            // that.
            ++shown;

            // An edit written while the record shows is the show's, not the user's.
            document.editEquipment ({ "written while showing" });

            // The document keeps what show returns, not what it passed in. So a file whose title
            // is written with spaces is held as "Song", and the open test checks that this tidying
            // does not count as modified.
            auto asShown = record;
            asShown.details.title = asShown.details.title.trim();
            return asShown;
        }

        std::optional<RinFileRead> readToOpen (const juce::File& file) override
        {
            // Recorded so a test can confirm that openEntry read its file through the view, and
            // which file it read.
            readFiles.add (file);
            RinReadNotes notes;
            auto read = readRinFileQuietly (file, notes);

            // A read yielding no album is refused here, and the nullopt is what makes openEntry
            // report notRead for a file overwritten with other text.
            if (read.albums.isEmpty())
                return std::nullopt;

            // The bytes the quiet reader noted go into the RinFileRead together with the file and
            // its contents.
            return RinFileRead { file, std::move (read), notes.bytes };
        }

        // The open test only requires at least one notification, not an exact count.
        void documentChanged() override { ++changes; }

        RinDocument& document;
        int shown = 0, changes = 0;
        juce::Array<juce::File> readFiles;
    };
}

//==============================================================================
TEST (RinDocument, TheRecordCountsAsChangedExactlyWhenAFieldThatTheFileKeepsChanged)
{
    // Every case starts from the same track; changed says whether isModified must be true after
    // the case's edit.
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
        edit (document, track ("Song"));
        // Before anything counts as saved, isModified holds even for a freshly edited-in record;
        // countAsSaved below sets the baseline the cases compare against.
        EXPECT_TRUE (document.isModified()) << "before anything counts as saved, every record is changed";

        // After this, isModified compares later edits with the record as it stood here, field by
        // field, and the order of participants counts too.
        document.countAsSaved();
        auto record = track ("Song");
        c.edit (record);
        // A record built anew from the same inputs is a different object with equal content, so
        // the unchanged case must report false.
        edit (document, record);
        EXPECT_EQ (document.isModified(), c.changed);
    }
}

TEST (RinDocument, EachFormsEditReachesTheRecordAsTheFormGivesIt)
{
    TemporaryFolder folder;
    RinDocument document;
    // Opened from disk, the file's record is the baseline, so the document starts unmodified.
    open (document, write (folder.getFolder(), "song.rin", track ("Song")));
    ASSERT_FALSE (document.isModified());

    auto details = document.getRecord().details;
    details.title = "Edited";
    Album release;
    release.albumTitle = "Edited Release";
    // editDetails takes the details and one album; the assertions show that the album list
    // afterwards holds that album alone.
    document.editDetails (details, release);
    EXPECT_EQ (document.getRecord().details.title, "Edited");
    ASSERT_EQ (document.getRecord().albums.size(), 1) << "the release the form builds, only";
    EXPECT_EQ (document.getRecord().albums[0].albumTitle, "Edited Release");

    auto studio = document.getRecord().participants[1];
    studio.address1 = "Pier 2";
    document.editParticipant (1, studio);
    // Index 5 is beyond the two participants. The size check shows such an edit is ignored rather
    // than appended.
    document.editParticipant (5, incomplete ("past the end"));
    ASSERT_EQ (document.getRecord().participants.size(), 2);
    EXPECT_EQ (document.getRecord().participants[1].address1, "Pier 2");

    // editParticipants replaces the whole list, leaving just the studio, and editEquipment keeps
    // the empty string as given instead of dropping it.
    document.editParticipants ({ studio });
    document.editEquipment ({ "Console", "" });
    EXPECT_EQ (document.getRecord().participants.size(), 1);
    EXPECT_EQ (document.getRecord().equipment, juce::StringArray ({ "Console", "" }));
    EXPECT_TRUE (document.isModified());

    // Saved, what was written is what the edits made.
    const auto target = folder.getFolder().getChildFile ("edited.rin");
    // A save to a new path writes exactly RinWriter's text of the held record and clears the
    // modified state.
    ASSERT_TRUE (document.save (target).wasOk());
    EXPECT_FALSE (document.isModified());
    EXPECT_EQ (target.loadFileAsString(), RinWriter (document.getRecord()).toText());
}

TEST (RinDocument, TheSaveQuestionNamesTheFileAsTheListDoes)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    RinDocument document;
    // With no file, the question falls back to wording that names no file.
    EXPECT_EQ (document.saveQuestionText(), "Save changes to the record you are editing?");

    const auto first = write (dir.getChildFile ("one"), "song.rin", track ("One"));
    open (document, first);
    // With a single listed file, the bare file name appears in quotes.
    EXPECT_EQ (document.saveQuestionText(), "Save changes to \"song.rin\"?");

    // Another listed file of the same name: the folder tells them apart.
    document.load ({ TrackFiles::read (write (dir.getChildFile ("two"), "song.rin", track ("Two"))) });
    // Both listed files are called song.rin, so the question uses describe, whose text includes
    // the folder, as the path check below confirms.
    open (document, first);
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
        // An empty text, or no text entry for a step, skips the wording check for that step.
        std::vector<juce::String> texts;
    };

    // Positions are zero-based while the texts count from one. Trace the last case: the list is
    // singer, Half, studio, unnamed. Half is removed at 1, which leaves the unnamed participant at
    // 2, reported as "Participant #3". The artist case gives position -1 because that need belongs
    // to no participant.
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

        // Each pass checks the record again, as the page does after each answer. Once every
        // expected need has been seen, the check must report nothing.
        for (size_t i = 0;; ++i)
        {
            // checkBeforeSave is static and looks at the record alone, so no document is needed
            // here.
            const auto check = RinDocument::checkBeforeSave (record);

            if (i == c.needs.size())
            {
                EXPECT_EQ (check.need, Need::nothing);
                break;
            }

            // ASSERT ends the test on an unexpected need, because the removal below relies on the
            // index that comes with it.
            ASSERT_EQ (check.need, c.needs[i]);
            EXPECT_EQ (check.participantIndex, c.positions[i]);

            if (i < c.texts.size() && c.texts[i].isNotEmpty())
            {
                EXPECT_EQ (check.text, c.texts[i]);
            }

            // A missing artist or title cannot be answered by removing a participant, so the loop
            // checks it once and stops.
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
        // The file no longer exists; a batch reports this with the system's error rather than as
        // changed, and a save simply writes it again.
        bool gone;
    };

    // Only the bytes decide. A later modification time, or a rewrite with identical bytes, is not
    // a change, while the same-size rewrite shows that matching size does not hide a change.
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
              // Swapping "Song" for "Gong" keeps the byte count, so only the content differs.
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
        // Both files are of one album and listed, with the other file given first; the open below
        // makes song.rin the open record.
        document.load ({ TrackFiles::read (other), TrackFiles::read (file) });
        open (document, file);

        // The change comes after the read, so it is measured against what the document read.
        c.change (file, dir);

        // A save over the open file.
        EXPECT_EQ (document.wasChangedOnDisk (file), c.changed);
        EXPECT_FALSE (document.wasChangedOnDisk (other)) << "not the open file";

        // A batch over both files, by the same rule.
        auto targets = document.batchTargets (false);
        ASSERT_EQ (targets.size(), 2);
        // Each target is written unless it changed on disk or is gone. Those two come back as
        // failures while the rest are written, so a changed or deleted song.rin leaves 1 written
        // and 1 failure.
        const auto result = document.writeFormatDetails (targets);
        EXPECT_EQ (result.written.size(), c.changed || c.gone ? 1 : 2);

        if (c.changed)
        {
            ASSERT_EQ (result.failures.size(), 1);
            EXPECT_EQ (result.failures.getReference (0).reason.getErrorMessage(), LoadedRinBatch::changedOnDiskText);
        }

        if (c.gone)
        {
            ASSERT_EQ (result.failures.size(), 1);
            // The system's own message for a missing file, passed through unchanged.
            EXPECT_EQ (result.failures.getReference (0).reason.getErrorMessage(), "No such file or directory");
            EXPECT_FALSE (file.exists()) << "a batch makes no file anew";
        }

        // Saved here, the file is the page's again.
        if (! c.gone)
        {
            // A successful save takes the new bytes as the document's own, so the file stops
            // counting as changed on disk.
            edit (document, track ("Mine"));
            ASSERT_TRUE (document.save (file).wasOk());
            EXPECT_FALSE (document.wasChangedOnDisk (file));
            EXPECT_FALSE (document.isModified());
        }
    }
}

TEST (RinDocument, AFileWrittenByAnotherProgramBetweenTheReadAndTheOpeningCountsAsChanged)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    const auto theirs = RinWriter (track ("Theirs")).toText();

    // The read and the hold of each way a file comes to the document, with
    // another program's write between them.
    struct Case { const char* name; std::function<void (RinDocument&, const RinFileRead&)> hold; };
    const Case cases[] = {
        { "opened", [] (RinDocument& d, const RinFileRead& read) { d.open (read); } },
        { "loaded", [] (RinDocument& d, const RinFileRead& read) { d.load ({ read }); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RinDocument document;
        const auto file = write (dir, juce::String (c.name) + ".rin", track ("Song"));

        // The read is taken before the other program writes, and open or load receives that older
        // read. The document must compare against those bytes, not against what is on disk when it
        // is handed the read.
        const auto read = TrackFiles::read (file);
        ASSERT_TRUE (file.replaceWithText (theirs));
        c.hold (document, read);

        // The record shown is the one read, not the file now on disk.
        EXPECT_EQ (document.getRecord().details.title, "Song");
        EXPECT_TRUE (document.wasChangedOnDisk (file)) << "the other program's write is not the page's own";

        // A batch leaves the file alone as well.
        const auto result = document.writeReleaseDetails (document.batchTargets (false));
        EXPECT_TRUE (result.written.isEmpty());
        EXPECT_EQ (file.loadFileAsString(), theirs);
    }
}

TEST (RinDocument, ASaveBelongsToItsFileAndCountsOnlyWhenWritten)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    RinDocument document;
    const auto record = track ("Song");
    // Edited in with no file, the record has neither a file nor an entry until a save succeeds.
    edit (document, record);

    const auto blocker = dir.getChildFile ("blocker");
    // A plain file, so no path beneath it can be created.
    ASSERT_TRUE (blocker.replaceWithText ("a file, not a folder"));
    const auto readOnly = dir.getChildFile ("read-only");
    ASSERT_TRUE (readOnly.createDirectory());

    {
        // The braces confine the unwritable folder to this one save and its message.
        ScopedReadOnlyFolder protect (readOnly);
        const auto failed = document.save (readOnly.getChildFile ("song.rin"));
        // The message joins the full target path with the system's reason for the failure.
        EXPECT_EQ (RinDocument::failedSaveText (readOnly.getChildFile ("song.rin"), failed),
                   "Your file could not be saved as \"" + readOnly.getChildFile ("song.rin").getFullPathName()
                       + "\".\n\nReason: Permission denied.");
    }

    EXPECT_TRUE (document.save (blocker.getChildFile ("song.rin")).failed());
    // checkTarget tests a target without writing. A missing parent folder fails it, and the save
    // after it does not create the folder either.
    EXPECT_TRUE (RinDocument::checkTarget (dir.getChildFile ("gone").getChildFile ("song.rin")).failed())
        << "a folder gone since it was chosen is told, not made";
    EXPECT_TRUE (document.save (dir.getChildFile ("gone").getChildFile ("song.rin")).failed());
    EXPECT_FALSE (dir.getChildFile ("gone").exists());
    EXPECT_TRUE (RinDocument::checkTarget (dir.getChildFile ("song.rin")).wasOk());
    // Every failed save leaves the document as it was: still modified, with no file and no entry.
    EXPECT_TRUE (document.isModified());
    EXPECT_EQ (document.getFile(), juce::File());
    EXPECT_TRUE (document.getFiles().getEntries().empty());

    const auto file = dir.getChildFile ("song.rin");
    // The first save that succeeds sets the file, creates its entry, opens that entry and clears
    // the modified state.
    ASSERT_TRUE (document.save (file).wasOk());
    EXPECT_EQ (document.getFile(), file);
    EXPECT_TRUE (document.fileExists());
    EXPECT_FALSE (document.isModified());
    EXPECT_EQ (file.loadFileAsString(), RinWriter (record).toText());
    EXPECT_EQ (document.getOpenEntry(), entryOf (document, file)) << "the saved file's entry is open";
}

//==============================================================================
TEST (RinDocument, OpeningAFileANewRecordOrAnEntryShowsItsRecordAsTheFormsGiveIt)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    RinDocument document;
    // The page is registered, so opening records goes through show and reading entries goes
    // through readToOpen.
    PageStandIn page (document);
    const auto song = write (dir, "song.rin", track ("  Song  ", "Album", "2"));
    const auto other = write (dir, "other.rin", track ("Other", "Album", "1"));

    // A file handed over: read by the caller, listed, open, as shown.
    open (document, song);
    EXPECT_EQ (document.getFile(), song);
    EXPECT_EQ (document.getOpenEntry(), entryOf (document, song));
    EXPECT_EQ (document.getRecord().details.title, "Song") << "kept as the forms show it";
    EXPECT_EQ (document.getRecord().equipment, juce::StringArray ("Tape Machine")) << "no edit written while showing";
    EXPECT_FALSE (document.isModified());
    EXPECT_EQ (page.shown, 1);
    // Opening sends at least one change notification to the view.
    EXPECT_GT (page.changes, 0);

    // Opened again, the same entry.
    open (document, song);
    // Opening the same file again reuses its entry instead of listing it twice.
    EXPECT_EQ (namesOf (document), juce::StringArray ("song.rin"));

    // New records: each its own entry, with a name free in the folder.
    write (dir, "new song.rin", track ("Taken"));
    // "new song.rin" is taken on disk, so the first new record becomes "new song (1).rin". The
    // second skips (1) because that name is already listed, even though no file exists for it yet.
    document.newRecord (dir);
    document.newRecord (dir);
    EXPECT_EQ (namesOf (document), juce::StringArray ({ "song.rin", "new song (1).rin", "new song (2).rin" }));
    EXPECT_EQ (document.getFile(), dir.getChildFile ("new song (2).rin"));
    EXPECT_FALSE (document.getFile().exists());
    // A new record is empty and unmodified until edited.
    EXPECT_EQ (document.getRecord().details.title, "");
    EXPECT_FALSE (document.isModified());

    // A load puts the list in order, which drops the records never saved.
    document.load ({ TrackFiles::read (other) });
    // The records never saved are dropped while song.rin stays. Of other (track 1) and song (track
    // 2), the lower track number opens.
    EXPECT_EQ (namesOf (document), juce::StringArray ({ "other.rin", "song.rin" }));
    EXPECT_EQ (document.getFile(), other);

    // An entry with a file is read again through the view.
    EXPECT_EQ (document.openEntry (entryOf (document, song), dir), Opened::opened);
    EXPECT_EQ (page.readFiles, juce::Array<juce::File> ({ song }));
    EXPECT_EQ (document.getRecord().details.title, "Song");
    EXPECT_EQ (document.getOpenEntry(), entryOf (document, song));

    struct Case { const char* name; std::function<int()> entry; Opened opened; juce::File file; };
    const Case cases[] = {
        { "no such entry",    [] { return 12345; },                         Opened::noSuchEntry, song },
        { "a file refused",   [&]
                              {
                                  EXPECT_TRUE (other.replaceWithText ("not a RIN file"));
                                  return entryOf (document, other);
                              },                                            Opened::notRead,     song },
        { "a file gone",      [&]
                              {
                                  EXPECT_TRUE (other.deleteFile());
                                  return entryOf (document, other);
                              },                                            Opened::gone,        song },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto shownBefore = page.shown;
        // A failed open keeps the record that was open and does not reach show.
        EXPECT_EQ (document.openEntry (c.entry(), dir), c.opened);
        EXPECT_EQ (document.getFile(), c.file) << "the record stays";
        EXPECT_EQ (page.shown, shownBefore);
    }

    // The refused entry stayed listed; the gone one was removed when opened.
    EXPECT_EQ (entryOf (document, other), 0) << "the file gone left the list";

    // A new record's entry opens empty, under its name, or another when a
    // file took that name meanwhile.
    document.newRecord (dir);
    const auto newEntry = document.getOpenEntry();
    ASSERT_EQ (document.getFile(), dir.getChildFile ("new song (1).rin"));
    ASSERT_EQ (document.openEntry (entryOf (document, song), dir), Opened::opened);
    // The name this new entry was given is now taken by a file on disk.
    write (dir, "new song (1).rin", track ("Taken too"));

    // Reopened, the unsaved entry keeps its id but moves to a free name, (2), rather than claiming
    // the file now on disk.
    EXPECT_EQ (document.openEntry (newEntry, dir), Opened::opened);
    EXPECT_EQ (document.getOpenEntry(), newEntry);
    EXPECT_EQ (document.getFile(), dir.getChildFile ("new song (2).rin"));
    EXPECT_EQ (document.getRecord().details.title, "");
    EXPECT_FALSE (document.isModified());
}

TEST (RinDocument, ClosingTheOpenEntryOpensTheFirstLeftAndTheLastClosesEverything)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    RinDocument document;
    const auto a = write (dir, "a.rin", track ("A", "Album", "1"));
    const auto b = write (dir, "b.rin", track ("B", "Album", "2"));
    const auto c = write (dir, "c.rin", track ("C", "Album", "3"));
    document.load ({ TrackFiles::read (a), TrackFiles::read (b), TrackFiles::read (c) });
    ASSERT_EQ (document.openEntry (entryOf (document, b), dir), Opened::opened);
    // The open record now differs from b.rin, so the closes below show whether those edits
    // survive.
    edit (document, track ("Edited"));

    // Another entry: the open record and its changes stay.
    EXPECT_EQ (document.closeEntry (entryOf (document, c)), 0);
    EXPECT_EQ (namesOf (document), juce::StringArray ({ "a.rin", "b.rin" }));
    EXPECT_EQ (document.getFile(), b);
    EXPECT_TRUE (document.isModified());

    // The open one: none is open, and the first left is the one to open.
    const auto first = entryOf (document, a);
    // Closing the open entry returns the first remaining entry but does not open it: nothing is
    // open until the caller acts.
    EXPECT_EQ (document.closeEntry (entryOf (document, b)), first);
    EXPECT_EQ (document.getOpenEntry(), 0);
    EXPECT_EQ (namesOf (document), juce::StringArray ("a.rin"));

    // The last: everything closes, and the empty record counts as saved.
    EXPECT_EQ (document.closeEntry (first), 0);
    EXPECT_TRUE (document.getFiles().getEntries().empty());
    EXPECT_EQ (document.getFile(), juce::File());
    EXPECT_EQ (document.getRecord().details.title, "");
    EXPECT_FALSE (document.isModified());

    // An open entry whose file went leaves none open when the list is ordered again.
    document.load ({ TrackFiles::read (a), TrackFiles::read (b) });
    ASSERT_EQ (document.getFile(), a);
    ASSERT_TRUE (a.deleteFile());
    // refreshList reorders the list and drops entries whose files are gone. The open entry goes
    // with its file, but the record and its file stay with the document.
    document.refreshList();
    EXPECT_EQ (document.getOpenEntry(), 0);
    EXPECT_EQ (namesOf (document), juce::StringArray ("b.rin"));
    EXPECT_EQ (document.getFile(), a) << "what the form shows stays";
}

TEST (RinDocument, ABatchWriteOfTheOpenFileCountsAsSavedOnlyWhenItWroteTheRecord)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();

    // editFirst adds a title edit on top of the release edit, and modifiedAfter is the state
    // expected once the batch has written a.
    struct Case { const char* name; bool editFirst; bool modifiedAfter; };
    const Case cases[] = {
        { "the release edited: written as the record is",  false, false },
        { "the title edited too: not what the file holds", true,  true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RinDocument document;
        const auto a = write (dir, "a.rin", track ("A", "Album", "1"));
        const auto b = write (dir, "b.rin", track ("B", "Album", "2"));
        document.load ({ TrackFiles::read (a), TrackFiles::read (b) });
        ASSERT_EQ (document.getFile(), a);

        auto record = document.getRecord();
        record.details.releaseTitle = "New Release";

        if (c.editFirst)
            record.details.title = "A edited";

        edit (document, record);
        ASSERT_TRUE (document.isModified());

        // The batch applies the release to what each file held. So a.rin matches the held record
        // only when the release was its sole edit, and an edited title keeps the record modified.
        const auto result = document.writeReleaseDetails (document.batchTargets (false));
        ASSERT_EQ (result.written.size(), 2);
        EXPECT_EQ (readRinFile (b).details.releaseTitle, "New Release");
        EXPECT_EQ (document.isModified(), c.modifiedAfter);
        // The batch's own write counts as the document's read, not as another program's change.
        EXPECT_FALSE (document.wasChangedOnDisk (a)) << "written here";

        // Without the open record: its file is left to its save.
        EXPECT_EQ (document.batchTargets (true).size(), 1);
    }
}

TEST (RinDocument, AParticipantIsAddedToAllButTheOpenRecordAndFilesNotReadAsTheyStand)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    RinDocument document;

    Participant drummer;
    drummer.name = "Dee Drums";
    drummer.role = { "Drums", "Drums" };

    auto withDrummer = TrackFiles::track ("Has Drummer", "Album C", "4");
    drummer.index = 2;
    // This file already holds the drummer, so the add must leave it as it is.
    withDrummer.participants.add (drummer);
    const auto a1 = write (dir, "a1.rin", TrackFiles::track ("Alpha One", "Album A", "1"));
    const auto a2 = write (dir, "a2.rin", TrackFiles::track ("Alpha Two", "Album A", "2"));
    const auto hasDrummer = write (dir, "c4.rin", withDrummer);
    document.load ({ TrackFiles::read (a1), TrackFiles::read (a2), TrackFiles::read (hasDrummer) });
    ASSERT_EQ (document.getFile(), a1);

    // Targets exclude the open file, a1, and allWritten is true only when every target was
    // written.
    auto addToAll = [&] { return document.addParticipantToAll (drummer, document.batchTargets (true)).allWritten(); };

    // A listed file that went bad after it was loaded.
    const auto a2Text = juce::String ("not a RIN file any more");
    // The bytes on disk now differ from the bytes loaded, so a2 counts as changed on disk.
    ASSERT_TRUE (a2.replaceWithText (a2Text));
    const auto a1Before = a1.loadFileAsString();

    // Index 0 is passed in; the checks below show the file gets its own next index instead.
    drummer.index = 0;
    EXPECT_FALSE (addToAll());
    EXPECT_EQ (a1.loadFileAsString(), a1Before) << "the open record holds the participant already";
    EXPECT_EQ (a2.loadFileAsString(), a2Text);
    EXPECT_EQ (readRinFile (hasDrummer).participants.size(), 2) << "left as it was";

    // Fixed, the file is reached only once it is read again, with the next index.
    // (Fixed with other bytes than those loaded: the same bytes would not count as a change.)
    write (dir, "a2.rin", TrackFiles::track ("Alpha Two, fixed", "Album A", "2"));
    // Still refused: the document compares against its older read, so new bytes count as changed
    // until the file is read again.
    EXPECT_FALSE (addToAll());
    EXPECT_EQ (readRinFile (a2).participants.size(), 1);
    // Opening a2 reads it again and takes its bytes; reopening a1 then makes a1 the excluded open
    // file once more.
    ASSERT_EQ (document.openEntry (entryOf (document, a2), dir), Opened::opened);
    ASSERT_EQ (document.openEntry (entryOf (document, a1), dir), Opened::opened);
    EXPECT_TRUE (addToAll());

    const auto added = readRinFile (a2).participants;
    ASSERT_EQ (added.size(), 2);
    EXPECT_EQ (added[1].name, "Dee Drums");
    // The file held one participant, so the drummer gets 2 rather than the 0 passed in.
    EXPECT_EQ (added[1].index, 2);
    EXPECT_EQ (readRinFile (hasDrummer).participants.size(), 2);
    // The open file is never a target here, so a1 keeps its bytes throughout.
    EXPECT_EQ (a1.loadFileAsString(), a1Before);
}

//==============================================================================
TEST (RinDocument, ATypedNameGivesAFileNameInTheSameFolderOrSaysWhyItCannot)
{
    using Problem = LoadedRinFiles::NameProblem;
    // replaced says whether any character was swapped for an underscore.
    struct Case { const char* typed; Problem problem; const char* fileName; bool replaced; };
    // Trimming, the case of the ending and a missing ending are all normalised, so "  Final Mix
    // .RIN " gives "Final Mix.rin". Colons, quotes and question marks are kept, while slashes,
    // backslashes and tabs become underscores. A leading dot, including "..", is refused as
    // hidden.
    const Case cases[] {
        { "Final Mix.rin",         Problem::none,   "Final Mix.rin",         false },
        { "  Final Mix .RIN ",     Problem::none,   "Final Mix.rin",         false },
        { "Final Mix",             Problem::none,   "Final Mix.rin",         false },
        { "song.rin.rin",          Problem::none,   "song.rin.rin",          false },
        { "Take 2: \"Live\"?",     Problem::none,   "Take 2: \"Live\"?.rin", false },
        { "up/and\\away",          Problem::none,   "up_and_away.rin",       true },
        { "tab\there",             Problem::none,   "tab_here.rin",          true },
        { "",                      Problem::empty,  nullptr,                 false },
        { "   .rin",               Problem::empty,  nullptr,                 false },
        { ".hidden.rin",           Problem::hidden, nullptr,                 false },
        { "../x.rin",              Problem::hidden, nullptr,                 false },
        { "...rin",                Problem::hidden, nullptr,                 false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // The problem is checked for every case; a file name is produced only for the cases that
        // give one.
        EXPECT_EQ (LoadedRinFiles::problemWithNewName (c.typed), c.problem);

        if (c.fileName != nullptr)
        {
            const auto name = RinDocument::nameForRename (c.typed);
            EXPECT_EQ (name.fileName, c.fileName);
            EXPECT_EQ (name.charactersReplaced, c.replaced);
            EXPECT_FALSE (name.shortened);
        }
    }

    // Too long for a file system: shortened, and a separator cut off with the
    // rest is not counted as replaced.
    const auto shortened = RinDocument::nameForRename (juce::String::repeatedString ("x", 300) + "/y");
    EXPECT_TRUE (shortened.shortened);
    EXPECT_FALSE (shortened.charactersReplaced);
    EXPECT_EQ (shortened.fileName, juce::String::repeatedString ("x", 251) + ".rin");
}

TEST (RinDocument, TheRenameIsDecidedBeforeAnythingIsTouched)
{
    struct Case
    {
        const char* name;
        bool hadFile;           // the record's file exists (else it was never saved)
        juce::String typed;
        SaveResult answer;
        bool modified;
        bool theirs;            // another program changed the file since it was read
        juce::String fileName;
        // The flags are the plan's decisions, read one by one from the table below.
        bool folder, overwrite, checks, moves, writesNew, rewrites, asksChanged, showsAsItIs;
    };

    // "the same name keeps the file": typed "song" gives song.rin itself, so nothing moves and the
    // edits are rewritten after a check. A discarded answer means no rewrite, and the file is
    // shown as it is. A never-saved record writes a new file instead of moving one.
    const Case cases[] = {
        //  name                             had    typed            answer                     mod    theirs file name       folder over   checks moves  new    rewr   asks   as-is
        { "plain rename",                    true,  "Renamed",       SaveResult::nothingToSave, false, false, "Renamed.rin",  false, false, false, true,  false, false, false, false },
        { "typed with its ending",           true,  " Renamed.rin ", SaveResult::saved,         false, false, "Renamed.rin",  false, false, false, true,  false, false, false, false },
        { "the same name keeps the file",    true,  "song",          SaveResult::nothingToSave, true,  false, "song.rin",     false, false, true,  false, false, true,  false, false },
        { "still modified: content follows", true,  "Renamed",       SaveResult::nothingToSave, true,  false, "Renamed.rin",  false, false, true,  true,  false, true,  false, false },
        { "content over another's change",   true,  "Renamed",       SaveResult::nothingToSave, true,  true,  "Renamed.rin",  false, false, true,  true,  false, true,  true,  false },
        { "another's change, nothing edited", true, "Renamed",       SaveResult::nothingToSave, false, true,  "Renamed.rin",  false, false, false, true,  false, false, false, false },
        { "changes given up: as it is",      true,  "Renamed",       SaveResult::discarded,     true,  false, "Renamed.rin",  false, false, false, true,  false, false, false, true },
        { "onto an existing file",           true,  "taken",         SaveResult::nothingToSave, false, false, "taken.rin",    false, true,  false, true,  false, false, false, false },
        { "onto a folder",                   true,  "folder",        SaveResult::nothingToSave, false, false, "folder.rin",   true,  false, false, true,  false, false, false, false },
        { "never saved: written there",      false, "Named",         SaveResult::nothingToSave, true,  false, "Named.rin",    false, false, true,  false, true,  false, false, false },
        { "never saved, onto a file",        false, "taken",         SaveResult::discarded,     false, false, "taken.rin",    false, true,  true,  false, true,  false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder folder;
        const auto& dir = folder.getFolder();
        write (dir, "taken.rin", track ("Taken"));
        // A folder carrying the .rin name, so a rename can target something that is not a file.
        ASSERT_TRUE (dir.getChildFile ("folder.rin").createDirectory());
        RinDocument document;

        if (c.hadFile)
            open (document, write (dir, "song.rin", track ("Song")));
        else
            document.newRecord (dir);

        if (c.modified)
            edit (document, track ("Edited"));

        // Only cases with a file set this, since song.rin exists only for them.
        if (c.theirs)
            ASSERT_TRUE (dir.getChildFile ("song.rin").replaceWithText (RinWriter (track ("Theirs")).toText()));

        // A record that was never saved has no folder of its own, so planRename is given dir
        // explicitly.
        EXPECT_EQ (document.folderForRename(), c.hadFile ? dir : juce::File());

        // Planning only decides: nothing on disk or in the document changes here.
        const auto rename = document.planRename (c.typed, dir, c.answer);
        EXPECT_EQ (rename.name.fileName, c.fileName);
        EXPECT_EQ (rename.target, dir.getChildFile (c.fileName));
        EXPECT_FALSE (rename.stops);
        EXPECT_EQ (rename.targetIsFolder, c.folder);
        EXPECT_EQ (rename.asksToOverwrite, c.overwrite);
        EXPECT_EQ (rename.checksFirst, c.checks);
        EXPECT_EQ (rename.moves, c.moves);
        EXPECT_EQ (rename.writesNewFile, c.writesNew);
        EXPECT_EQ (rename.rewritesContent, c.rewrites);
        EXPECT_EQ (rename.asksChangedOnDisk, c.asksChanged);
        EXPECT_EQ (rename.showsFileAsItIs, c.showsAsItIs);
    }
}

TEST (RinDocument, ARenameMovesTheFileWithWhatWasReadOfItAndItsEntryTakesTheName)
{
    struct Case
    {
        const char* name;
        bool neverSaved;
        bool edited;
        SaveResult answer;
        bool replaceChanged;        // the answer to "File changed on disk", when asked
        const char* typed;
        juce::String titleOnDisk;   // of the target after the rename
        juce::String titleShown;
        bool modifiedAfter;
    };

    const Case cases[] = {
        { "moved as it is",                       false, false, SaveResult::nothingToSave, true,  "renamed", "Song",   "Song",   false },
        { "onto a listed file, which goes",       false, false, SaveResult::nothingToSave, true,  "taken",   "Song",   "Song",   false },
        { "the edited content follows",           false, true,  SaveResult::nothingToSave, true,  "renamed", "Edited", "Edited", false },
        { "another's change kept: not written",   false, true,  SaveResult::nothingToSave, false, "renamed", "Theirs", "Edited", true },
        { "changes given up: opened as it is",    false, true,  SaveResult::discarded,     true,  "renamed", "Song",   "Song",   false },
        { "never saved: written in its entry",    true,  true,  SaveResult::nothingToSave, true,  "taken",   "Edited", "Edited", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder folder;
        const auto& dir = folder.getFolder();
        RinDocument document;
        PageStandIn page (document);
        const auto song = write (dir, "song.rin", track ("Song", "Album", "2"));
        const auto taken = write (dir, "taken.rin", track ("Taken", "Album", "5"));
        document.load ({ TrackFiles::read (taken), TrackFiles::read (song) });

        if (c.neverSaved)
            document.newRecord (dir);
        else
            ASSERT_EQ (document.openEntry (entryOf (document, song), dir), Opened::opened);

        const auto renamedEntry = document.getOpenEntry();
        // Taken before the edits, to check later that what was read of song.rin travels with it to
        // the new name.
        const auto stamp = FileOnDisk::of (song);

        if (c.edited)
            edit (document, track ("Edited", "Album", "2"));

        if (! c.replaceChanged)
            ASSERT_TRUE (song.replaceWithText (RinWriter (track ("Theirs", "Album", "2")).toText()));

        const auto target = dir.getChildFile (juce::String (c.typed) + ".rin");
        const auto plan = document.planRename (c.typed, dir, c.answer);
        const auto done = document.rename (plan, c.replaceChanged);

        EXPECT_TRUE (done.moved.wasOk());
        EXPECT_TRUE (done.written.wasOk());
        EXPECT_TRUE (done.renamed);
        // Content is written for a new file, or for a rewrite the user allowed over a change on
        // disk; moving alone writes nothing.
        EXPECT_EQ (done.wroteContent, plan.writesNewFile || (plan.rewritesContent && c.replaceChanged));
        EXPECT_EQ (document.getFile(), target);
        // song.rin stays only when a never-saved record was renamed, since that record was never
        // the song file.
        EXPECT_EQ (song.exists(), c.neverSaved);
        EXPECT_EQ (readRinFile (target).details.title, c.titleOnDisk);
        EXPECT_EQ (document.getRecord().details.title, c.titleShown);
        EXPECT_EQ (document.isModified(), c.modifiedAfter);

        // The entry renamed keeps its place; one that listed a replaced file goes.
        EXPECT_EQ (document.getOpenEntry(), renamedEntry);
        EXPECT_EQ (entryOf (document, target), renamedEntry);
        // Renaming onto taken.rin drops the entry of the file replaced. A never-saved record had
        // three entries, so two remain, the same count as a plain rename of song.rin.
        EXPECT_EQ (document.getFiles().getEntries().size(), juce::String (c.typed) == "taken" && ! c.neverSaved ? 1u : 2u);

        if (! c.edited)
        {
            EXPECT_FALSE (document.wasChangedOnDisk (target)) << "what was read moved with the file";
            // The entry's record of the read equals the one taken before the move.
            EXPECT_EQ (document.getFiles().readOf (target), stamp);
        }
    }
}

TEST (RinDocument, ARenameThatFailsGivesTheReasonAndMovesNothing)
{
    TemporaryFolder folder;
    const auto readOnly = folder.getFolder().getChildFile ("read-only");
    RinDocument document;
    const auto song = write (readOnly, "song.rin", track ("Song"));
    open (document, song);

    RinDocument::Renamed done;
    {
        ScopedReadOnlyFolder protect (readOnly);
        // replaceChanged is true, so only the unwritable folder can stop the move.
        done = document.rename (document.planRename ("renamed", readOnly, SaveResult::nothingToSave), true);
    }

    EXPECT_EQ (done.moved.getErrorMessage(), "Permission denied");
    EXPECT_FALSE (done.renamed);
    EXPECT_TRUE (song.existsAsFile());
    EXPECT_EQ (document.getFile(), song);
    EXPECT_EQ (namesOf (document), juce::StringArray ("song.rin"));
    // A failed move leaves the file, its name, its entry and its read untouched.
    EXPECT_EQ (document.getFiles().readOf (song), FileOnDisk::of (song));
}

//==============================================================================
TEST (RinDocument, ALoadOpensTheLowestTrackNumberOfItsFiles)
{
    TemporaryFolder folder;
    const auto& dir = folder.getFolder();
    RinDocument document;

    // Chosen in a mixed order; two files carry track 1, of two releases.
    const auto a2 = write (dir, "a2.rin", track ("Alpha Two", "Album A", "2"));
    // Written as "01", which still counts as track 1.
    const auto b1 = write (dir, "b1.rin", track ("Beta One", "Album B", "01"));
    const auto a1 = write (dir, "a1.rin", track ("Alpha One", "Album A", "1"));
    // An empty track number counts as having none.
    const auto bx = write (dir, "bx.rin", track ("Beta Bonus", "Album B", ""));

    auto load = [&] (const juce::Array<juce::File>& chosen)
    {
        std::vector<RinFileRead> reads;

        for (const auto& file : chosen)
            reads.push_back (TrackFiles::read (file));

        // load returns the file it opened, which must then be open and unmodified.
        const auto opened = document.load (reads);
        EXPECT_EQ (document.getFile(), opened);
        EXPECT_EQ (document.getOpenEntry(), entryOf (document, opened));
        EXPECT_FALSE (document.isModified());
        return opened;
    };

    // Tracks 2, 0 and 1 on two releases: the file numbered 1 opens, though
    // the list shows the other release first.
    EXPECT_EQ (load ({ a2, bx, b1 }), b1);
    // Listed by release, so Album A's file comes first even though b1 is the one opened.
    EXPECT_EQ (namesOf (document), juce::StringArray ({ "a2.rin", "b1.rin", "bx.rin" }));

    // Of two files numbered 1, the one chosen first; a file without a
    // number opens only when no other has one.
    EXPECT_EQ (load ({ a2, a1, b1, bx }), a1);
    EXPECT_EQ (load ({ bx, b1 }), b1);
    EXPECT_EQ (load ({ b1, a2 }), b1);
    EXPECT_EQ (load ({ bx }), bx);
    // Loads add to the list rather than replacing it: after five loads the four files appear once
    // each.
    EXPECT_EQ (document.getFiles().getEntries().size(), 4u) << "listed once each";
}
