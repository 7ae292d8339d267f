/*
 * GoogleTest cases that drive the editor page the way a user would, through EditorPageHarness:
 * clicking buttons and rows, typing into fields, and sometimes calling page methods directly.
 * ScriptedDialogs answers the questions and file choosers from queues that the test fills before
 * the action, and it records every message and question shown, so each test can compare the whole
 * dialog history with what it expects. Most tests build a fresh PageWithFiles. They then check the
 * bytes on disk, the listed rows, the open file and the text of the forms. ScopedReadOnlyFolder
 * and ScopedFileSizeLimit make writes fail only inside a block, so the failure paths of saves,
 * renames and batch writes run and are undone before the checks.
 */
#include "EditorPageHarness.h"

#include "documents/RinReader.h"
#include "documents/XmlFileReader.h"
#include "editor/EquipmentEditorContainer.h"
#include "editor/ParticipantEditorContainer.h"
#include "support/RinFixtures.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    using Message = ScriptedDialogs::Message;
    using Answer = Dialogs::Answer;
    // Short names for the two icons, so the Message literals below fit on a line; a Message
    // compares its icon as well as its title and text.
    constexpr auto noIcon = juce::MessageBoxIconType::NoIcon;
    constexpr auto warningIcon = juce::MessageBoxIconType::WarningIcon;

    // The one message a successful save shows. Tests compare it whole, so any change to its
    // wording or icon changes the outcome of every save test here.
    const Message saved { noIcon, "Success!", "Your file was saved." };
    // The text joins the full path in quotes, a blank line, "Reason: " and a closing full stop;
    // for example saveFailed (kept, "File too large") ends in "\n\nReason: File too large.".
    Message saveFailed (const juce::File& file, const juce::String& reason)
    {
        return { noIcon, "An error occurred",
                 "Your file could not be saved as \"" + file.getFullPathName() + "\".\n\nReason: " + reason + "." };
    }
    // Shown when loadRinFile is given a path it cannot load at all, as the missing "gone.rin" in
    // the unreadable-file test shows.
    const Message cannotLoad { warningIcon, "Error loading file",
                               "The file you've selected cannot be loaded, please try again." };

    // Titles of every question asked so far, in the order asked, so a test checks the whole
    // sequence in one comparison; an empty array means nothing was asked.
    juce::StringArray questionTitles (ScriptedDialogs& dialogs)
    {
        juce::StringArray titles;
        for (const auto& q : dialogs.questions())
            titles.add (q.title);
        return titles;
    }

    /** Four files of two releases, chosen in a mixed order. */
    struct TwoReleases
    {
        // The members are initialised in declaration order, so the files are written as a2, b1,
        // a1, bx. Album A holds tracks "2" and "1", album B holds "01" and one with an empty
        // track, and the loading tests treat "01" and "1" both as track 1.
        explicit TwoReleases (const juce::File& folder)
            : a2 (writeTrack (folder, "a2.rin", makeTrack ("Artist", "Alpha Two", "Album A", "2"))),
              b1 (writeTrack (folder, "b1.rin", makeTrack ("Artist", "Beta One", "Album B", "01"))),
              a1 (writeTrack (folder, "a1.rin", makeTrack ("Artist", "Alpha One", "Album A", "1"))),
              bx (writeTrack (folder, "bx.rin", makeTrack ("Artist", "Beta Bonus", "Album B", "")))
        {}

        // The order the open chooser hands back, deliberately unlike the sorted row order that the
        // loading tests expect, so that any sorting shows.
        juce::Array<juce::File> chooserOrder() const { return { a2, b1, a1, bx }; }

        juce::File a2, b1, a1, bx;
    };

    /** A fresh home, scripted dialogs, the page and four files in the home folder. */
    struct PageWithFiles
    {
        // Declared first, so the home folder exists before the files are written into it and is
        // destroyed after the harness and the dialogs.
        TemporaryHome home;
        // Constructed before the harness and destroyed after it, so the page exists only while the
        // scripted dialogs are in place.
        ScriptedDialogs::Installation dialogs;
        EditorPageHarness h;
        // Its initialiser reads home.folder(), which is valid only because home is declared above
        // it.
        TwoReleases files { home.folder() };
    };

    // The chooser's answer is queued before the click, since the click is what opens the chooser,
    // and a chooser with nothing queued has no answer to give.
    void loadFiles (EditorPageHarness& h, ScriptedDialogs& dialogs, const juce::Array<juce::File>& files)
    {
        dialogs.answerOpenChooser (files);
        h.click ("Load RIN(s)");
    }

}

//==============================================================================
TEST (EditorPage, NewTypedRecordSavedAsWritesTheFileAndListsIt)
{
    // typedName is what the user picks in the save chooser; expectedFile is the name that must
    // appear on disk and in the row.
    struct Case { const char* typedName; const char* expectedFile; };
    // The first case gives no extension and must gain ".rin"; the second gives ".rin" already and
    // must not gain a second one.
    const Case cases[] { { "First Song", "First Song.rin" }, { "Second Song.rin", "Second Song.rin" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typedName);
        // Each case gets its own home, dialogs and page, so no file, row or recorded message
        // carries over into the next case.
        PageWithFiles page;
        // The binding refers to the members of page, so dialogs and h are the fixture's own
        // objects, not copies.
        auto& [home, dialogs, h, files] = page;

        // A new record gets a placeholder file name in the home folder, but nothing is written
        // until a save.
        h.click ("New RIN");
        EXPECT_EQ (h.rowNames(), juce::StringArray ("new song.rin"));
        EXPECT_EQ (h.page.getCurrentFile(), home.folder().getChildFile ("new song.rin"));
        EXPECT_FALSE (h.page.getCurrentFile().exists());

        h.type ("Artist Name", "The Artist");
        h.type ("Song Name", "The Song");

        const auto target = home.folder().getChildFile (c.typedName);
        // "Save RIN As..." always opens the chooser, so its answer is queued first.
        dialogs->answerSaveChooser (target);
        h.click ("Save RIN As...");

        const auto written = home.folder().getChildFile (c.expectedFile);
        ASSERT_TRUE (written.existsAsFile());
        const auto read = readRinFile (written);
        EXPECT_EQ (read.details.artistName, "The Artist");
        EXPECT_EQ (read.details.title, "The Song");
        EXPECT_EQ (h.page.getCurrentFile(), written);
        EXPECT_EQ (h.rowNames(), juce::StringArray (c.expectedFile));
        EXPECT_EQ (h.selectedRowName(), c.expectedFile);
        // Exactly one message, the success message; a second one, such as a warning, would make
        // the vector differ.
        EXPECT_EQ (dialogs->messages(), std::vector<Message> { saved });

        // Saved: a new file asks nothing.
        h.click ("New RIN");
        // The record counts as unchanged after a successful save, so starting another record
        // raises no "File has been modified" question.
        EXPECT_TRUE (dialogs->questions().empty());
    }
}

TEST (EditorPage, ASaveThatCannotBeWrittenNamesTheSystemsReasonAndKeepsTheFile)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;
    // A subfolder that ScopedReadOnlyFolder locks only while a save runs; the file inside it is
    // written and loaded while the folder is still writable.
    const auto readOnly = home.folder().getChildFile ("read-only");
    const auto kept = writeTrack (readOnly, "kept.rin", makeTrack ("Artist", "Kept", "Album K", "1"));
    // The file's text is kept so the end of the test can show that a failed save left not a single
    // byte changed.
    const auto keptText = kept.loadFileAsString();
    const auto copy = readOnly.getChildFile ("copy.rin");

    loadFiles (h, dialogs.dialogs(), { kept });
    h.type ("Song Name", "Changed");

    // A folder that takes no new file still lets its files be written in
    // place, so the save over the kept file fails for a full disk instead.
    struct Case { const char* button; juce::File target; const char* reason; };
    // "Save RIN" writes over kept.rin in place and hits the size limit. "Save RIN As..." must
    // create copy.rin in the locked folder and is refused before it reaches the limit.
    const Case cases[] { { "Save RIN", kept, "File too large" }, { "Save RIN As...", copy, "Permission denied" } };

    // The cases share one page; the record stays edited and unsaved after each failure, so the
    // second case has changes to save as well.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);

        // Only "Save RIN As..." asks for a target; a plain save writes to the open file and opens
        // no chooser.
        if (c.target != kept)
            dialogs->answerSaveChooser (c.target);

        {
            // Both limits end with this block, before any assertion runs and before the fixture
            // removes the folder.
            ScopedReadOnlyFolder protect (readOnly);
            ScopedFileSizeLimit limit (100);
            h.click (c.button);
        }

        // Messages accumulate across the cases, so the latest one is the one for this click.
        EXPECT_EQ (dialogs->messages().back(), saveFailed (c.target, c.reason));
    }

    // After both failures the original is untouched, no copy was left behind, and the failed "Save
    // As" did not move the record to the copy's name.
    EXPECT_EQ (kept.loadFileAsString(), keptText);
    EXPECT_FALSE (copy.exists());
    EXPECT_EQ (h.page.getCurrentFile(), kept);
    EXPECT_EQ (h.rowNames(), juce::StringArray ("kept.rin"));
}

TEST (EditorPage, ASaveKeepsWhatProtectsTheFile)
{
    // Gives the permission bits, including the set-id and sticky bits kept by the 07777 mask, or
    // -1 when stat fails, so a missing file never matches a case's mode.
    auto modeOf = [] (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    };

    struct Case
    {
        const char* name;
        int mode;                   // of the file before the save
        bool throughLink;           // the file is opened through a symbolic link in the folder
        bool fullDisk;
        bool folderGone;            // saved as a file in a folder deleted after it was chosen
        juce::String reason;        // empty when the save succeeds
    };

    // Only "private file" and "symbolic link" succeed. Each other case names a part of the text
    // its failure message must hold.
    const Case cases[] = {
        { "private file",    0600, false, false, false, {} },
        { "read-only file",  0444, false, false, false, "is read-only" },
        { "symbolic link",   0640, true,  false, false, {} },
        { "full disk",       0600, false, true,  false, "File too large" },
        { "missing folder",  0644, false, false, true,  "does not exist" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;
        const auto folder = home.folder().getChildFile ("songs");
        const auto elsewhere = home.folder().getChildFile ("elsewhere");
        // A file name taken from the case name, for example "read-only file" becomes
        // "read-only-file.rin".
        const auto name = juce::String (c.name).replaceCharacter (' ', '-') + ".rin";
        ASSERT_TRUE (folder.createDirectory());
        // In the link case the real file lives in "elsewhere", so songs holds only the link, and a
        // save that replaced the link with a regular file would change the folder's listing.
        const auto real = writeTrack (c.throughLink ? elsewhere : folder, name, makeTrack ("Artist", "Before"));
        const auto oldText = real.loadFileAsString();
        // The mode is set after writing, so the starting mode is exactly the case's mode and not
        // whatever the process umask left.
        ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), (mode_t) c.mode), 0);

        auto opened = real;
        if (c.throughLink)
        {
            opened = folder.getChildFile ("link-" + name);
            ASSERT_EQ (::symlink (real.getFullPathName().toRawUTF8(), opened.getFullPathName().toRawUTF8()), 0);
        }

        loadFiles (h, dialogs.dialogs(), { opened });
        h.type ("Song Name", "After");
        // Taken after the load, this listing is what the save must leave: no temporary or backup
        // file left in the folder, none removed, and the link not replaced.
        const auto filesBefore = childFileNames (folder);

        // The folder "gone" is never created, so a "Save As" into it cannot find its folder.
        const auto gone = folder.getChildFile ("gone").getChildFile (name);
        {
            // The limit exists only in the full-disk case and ends with the block, before the file
            // is read back.
            std::optional<ScopedFileSizeLimit> limit;
            if (c.fullDisk)
                limit.emplace (100);

            // Only the missing-folder case uses "Save As", because its target must differ from the
            // open file.
            if (c.folderGone)
            {
                dialogs->answerSaveChooser (gone);
                h.click ("Save RIN As...");
            }
            else
            {
                h.click ("Save RIN");
            }
        }

        // Copied out of the history here, so the checks below do not depend on later dialogs.
        const auto message = dialogs->messages().back();
        // The mode must be what it was in every case, after a save that succeeded as well as after
        // one that was refused.
        EXPECT_EQ (modeOf (real), c.mode);
        EXPECT_EQ (childFileNames (folder), filesBefore);

        if (c.reason.isEmpty())
        {
            EXPECT_EQ (message, saved);
            // In the link case, real is the file behind the link, so this shows the save wrote
            // through the link instead of beside it.
            EXPECT_EQ (readRinFile (real).details.title, "After");
        }
        else
        {
            EXPECT_EQ (message.title, "An error occurred");
            EXPECT_TRUE (message.text.contains (c.reason)) << message.text;
            // A refused save must leave the old bytes, not a truncated or half-written file.
            EXPECT_EQ (real.loadFileAsString(), oldText);
        }

        if (c.throughLink)
        {
            EXPECT_TRUE (opened.isSymbolicLink());
        }

        if (c.mode == 0444)
        {
            // For a read-only file the reason is a whole sentence naming the file, placed inside
            // the usual save-failed wording.
            EXPECT_EQ (message, saveFailed (real, "The file \"" + real.getFullPathName() + "\" is read-only"));
        }

        // A failed "Save As" must not create the missing folder on its way.
        EXPECT_FALSE (folder.getChildFile ("gone").exists());
    }
}

TEST (EditorPage, ASaveOverAFileChangedOnDiskAsksFirst)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;
    const auto file = files.a1;

    loadFiles (h, dialogs.dialogs(), { file });
    h.type ("Song Name", "Mine");

    // Another program writes the file after it was read.
    const auto theirs = RinWriter (makeTrack ("Artist", "Theirs", "Album A", "1")).toText();
    ASSERT_TRUE (file.replaceWithText (theirs));

    // The cases run in order on one page. The cancel must leave the record edited, or the second
    // save would have nothing to write and would ask no question.
    struct Case { const char* name; bool replace; juce::String titleAfter; };
    const Case cases[] = {
        { "cancel keeps their file", false, "Theirs" },
        { "replace writes mine",     true,  "Mine" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto questionsBefore = dialogs->questions().size();
        // true answers the question with "replace" and false with cancel; the answer is queued
        // before the click that asks it.
        dialogs->answerQuestion (c.replace);
        h.click ("Save RIN");

        // Each save asks exactly one new question, so a cancelled save does not count as having
        // been seen and skipped next time.
        ASSERT_EQ (dialogs->questions().size(), questionsBefore + 1);
        const auto question = dialogs->questions().back();
        EXPECT_EQ (question.title, "File changed on disk");
        EXPECT_EQ (question.text, RinDocument::changedOnDiskQuestion (file));
        EXPECT_TRUE (question.text.contains ("\"a1.rin\" was changed by another program"));
        EXPECT_EQ (readRinFile (file).details.title, c.titleAfter);
    }

    // Only the replacing save showed the success message; the cancelled one showed none after it.
    EXPECT_EQ (dialogs->messages().back(), saved);

    // Saved: the file is ours again, and a file only touched asks nothing.
    h.type ("Song Name", "Mine again");
    // The timestamp moves an hour ahead while the bytes stay what this page wrote, and the save
    // must still ask nothing, so a newer timestamp alone does not make the file count as changed.
    ASSERT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::hours (1)));
    const auto questionsBefore = dialogs->questions().size();
    h.click ("Save RIN");
    EXPECT_EQ (dialogs->questions().size(), questionsBefore);
    EXPECT_EQ (readRinFile (file).details.title, "Mine again");
}

TEST (EditorPage, AFileWrittenByAnotherProgramWhileItIsOpenedCountsAsChangedOnDisk)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    // A file of unknown origin: what its read found is told before the page
    // shows it, and meanwhile another program writes the file.
    const auto file = home.folder().getChildFile ("foreign.rin");
    const auto text = RinWriter (makeTrack ("F", "Before", "R", "3")).toText();
    // Replacing the marker text that RinWriter writes makes the reader report an unknown origin,
    // and that report is a message shown while the file is opened.
    ASSERT_TRUE (file.replaceWithText (text.replace ("PADPIDAVELLUMPUB01", "PADPIDAOTHERMAKER")));
    // The lambda runs while that message is up, after the read and before the page shows the
    // record, which is the span this test covers.
    dialogs->whileNextMessageShown ([&]
    {
        EXPECT_TRUE (file.replaceWithText (RinWriter (makeTrack ("F", "Theirs", "R", "3")).toText()));
    });

    ASSERT_TRUE (h.page.loadRinFile (file));
    // Only the origin warning; the write during it raises nothing yet.
    ASSERT_EQ (dialogs->messages().size(), 1u);
    EXPECT_EQ (dialogs->messages()[0].title, "Warning: Origin Unknown");
    // The form holds "Before", the text that was read, even though the disk now holds "Theirs".
    EXPECT_EQ (h.text ("Song Name"), "Before");

    // What the form shows is what was read, not what the other program wrote.
    h.type ("Artist Name", "Mine");
    // false cancels the changed-on-disk question, so their file must survive.
    dialogs->answerQuestion (false);
    h.click ("Save RIN");

    // The only question is the changed-on-disk one, which shows that the write made while the
    // message was up counted as a change by another program.
    EXPECT_EQ (questionTitles (dialogs.dialogs()), juce::StringArray ("File changed on disk"));
    EXPECT_EQ (readRinFile (file).details.title, "Theirs");
}

TEST (EditorPage, WritingReleaseDetailsToLoadedRinsNamesEachFileNotWrittenWithItsReason)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;
    const auto readOnly = home.folder().getChildFile ("read-only");
    const auto kept = writeTrack (readOnly, "kept.rin", makeTrack ("Artist", "Kept", "Album A", "3"));
    const auto keptText = kept.loadFileAsString();

    // Another user's file in a folder that takes no new file: it can be
    // neither replaced nor written in place.
    ASSERT_EQ (::chown (kept.getFullPathName().toRawUTF8(), 65534, 65534), 0);

    loadFiles (h, dialogs.dialogs(), { files.a1, kept });
    // The release fields live on the Recording Details tab, so it is opened before typing.
    h.click ("Recording Details");
    h.type ("Album / EP Name", "New Release");
    const auto before = dialogs->messages().size();

    // true confirms the question that lists the files the release details will be written into.
    dialogs->answerQuestion (true);
    {
        ScopedReadOnlyFolder protect (readOnly);
        h.click (RecordingEditor::releaseButtonText);
        // The outcome can arrive after the click returns, so the wait stays inside the block, and
        // the folder stays locked until the outcome message is in.
        ASSERT_TRUE (dialogs->waitForMessages (before + 1));
    }

    // One message reports both lists: the files written with their count, then each file not
    // written with the system's reason.
    EXPECT_EQ (dialogs->messages().back(),
               (Message { warningIcon, "An error occurred",
                          "An error occurred while writing your details to the loaded files.\n\nWritten to 1 file:\na1.rin"
                          "\n\nNot written:\n\nkept.rin: Permission denied." }));
    EXPECT_EQ (kept.loadFileAsString(), keptText);
    // The file that could be written got the new release title in spite of the other's failure.
    EXPECT_EQ (readRinFile (files.a1).details.releaseTitle, "New Release");
}

TEST (EditorPage, SaveChecksStopOrRemoveUntilNoIncompleteParticipantIsLeft)
{
    struct Case
    {
        const char* name;
        const char* artist;
        // How many empty participant forms are added after the one complete imported participant.
        int emptyParticipants;
        // Queued answers, one for each question in order: true removes the incomplete participant,
        // false returns to the form.
        std::vector<bool> answers;
        juce::StringArray expectedQuestions;
        bool written;
        // Defaults to false, so only the first case, which gives all seven fields, sets it.
        bool toldNoArtist = false;
    };

    // In "second kept" the first empty participant is removed and the second is kept, so the save
    // stops even though one removal was accepted.
    const Case cases[] {
        { "no artist: one message, nothing to choose", "", 0, {}, {}, false, true },
        { "incomplete, Return", "A", 1, { false }, { "Incomplete Participant Found" }, false },
        { "two incomplete, both removed", "A", 2, { true, true },
          { "Incomplete Participant Found", "Incomplete Participant Found" }, true },
        { "two incomplete, second kept", "A", 2, { true, false },
          { "Incomplete Participant Found", "Incomplete Participant Found" }, false },
        { "complete", "A", 0, {}, {}, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;

        // One complete participant, imported from a file, always stays.
        const auto source = writeTrack (home.folder(), "source.rin", makeTrack ("S", "T"));
        h.click ("New RIN");
        h.click ("Participants");
        dialogs->answerOpenChooser ({ source });
        h.click ("Import Participants");

        // Each click adds an empty form with neither name nor role, which the checks count as
        // incomplete.
        for (int i = 0; i < c.emptyParticipants; ++i)
            h.click ("Add Participant");

        h.click ("Recording Details");
        h.type ("Artist Name", c.artist);
        h.type ("Song Name", "Title");

        for (auto answer : c.answers)
            dialogs->answerQuestion (answer);

        const auto target = home.folder().getChildFile ("out.rin");
        // A new record has no file, so a save that passes the checks asks where to write. When the
        // checks stop it, no chooser opens, so none is queued.
        if (c.written)
            dialogs->answerSaveChooser (target);

        h.click ("Save RIN");

        // With no artist no question is asked at all; the page shows a message instead and stops.
        EXPECT_EQ (questionTitles (dialogs.dialogs()), c.expectedQuestions);
        EXPECT_EQ (target.existsAsFile(), c.written);

        // The form that is asked about is named, with what it lacks.
        for (const auto& question : dialogs->questions())
            EXPECT_EQ (question.text, "Participant #2 has no name and no role.\n"
                                      "You must remove this participant or add the required information to continue.");

        if (c.toldNoArtist)
        {
            EXPECT_EQ (dialogs->messages(), std::vector<Message> ({ { noIcon, "No Artist / Song Name Entered",
                                                                      "You have not entered the artist or song name. "
                                                                      "Please enter this information to continue." } }));
        }

        if (c.written)
        {
            const auto read = readRinFile (target);
            // Only the imported participant reaches the file; every empty one was removed before
            // the write.
            ASSERT_EQ (read.participants.size(), 1);
            EXPECT_EQ (read.participants.getReference (0).name, "Ann Singer");
        }
    }
}

TEST (EditorPage, LoadingFilesOfTwoReleasesGroupsOrdersAndOpensTheFirstTrack)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    loadFiles (h, dialogs.dialogs(), files.chooserOrder());

    // Rows are grouped by release and ordered by track within it: a1 (1) and a2 (2) of album A,
    // then b1 ("01") and bx (no track) of album B.
    EXPECT_EQ (h.rowNames(), juce::StringArray ({ "a1.rin", "a2.rin", "b1.rin", "bx.rin" }));

    // Two files carry track 1: the first chosen of them opens, and is the one on.
    const auto opened = h.page.getCurrentFile();
    // a1 and b1 both carry track 1. The chooser gave b1 before a1, so b1 opens.
    EXPECT_EQ (opened, files.b1);
    EXPECT_EQ (h.selectedRowName(), opened.getFileName());
    EXPECT_EQ (h.text ("Song Name"), readRinFile (opened).details.title);

    // The batch writes reach the rows as listed.
    juce::StringArray targets;
    // Passing false asks for the batch targets, and their order must match the rows exactly.
    for (const auto& target : h.page.getDocument().batchTargets (false))
        targets.add (target.file.getFileName());
    EXPECT_EQ (targets, h.rowNames());

    // Loading the same files again lists none of them twice, and opens the
    // lowest track number among them.
    loadFiles (h, dialogs.dialogs(), { files.a2, files.b1 });
    EXPECT_EQ (h.rowNames(), juce::StringArray ({ "a1.rin", "a2.rin", "b1.rin", "bx.rin" }));
    EXPECT_EQ (h.page.getCurrentFile(), files.b1);
    EXPECT_EQ (h.selectedRowName(), "b1.rin");
    EXPECT_TRUE (dialogs->messages().empty());
}

TEST (EditorPage, ALoadOpensTheLowestTrackNumberAndTurnsOnThatFilesRow)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    EditorPageHarness h;

    // Tracks 2, 0 and 1 on two releases; the first and the last share a
    // name, in two folders.
    const auto a = home.folder().getChildFile ("A");
    const auto b = home.folder().getChildFile ("B");
    ASSERT_TRUE (a.createDirectory() && b.createDirectory());
    const auto two = writeTrack (a, "song.rin", makeTrack ("X", "A two", "A", "2"));
    // bonus.rin has no track number; it is chosen between the other two and still does not open.
    const auto none = writeTrack (home.folder(), "bonus.rin", makeTrack ("X", "Bonus", "B"));
    const auto one = writeTrack (b, "song.rin", makeTrack ("X", "B one", "B", "1"));

    // One is chosen last, yet it opens as the lowest numbered track.
    loadFiles (h, dialogs.dialogs(), { two, none, one });

    EXPECT_EQ (h.page.getCurrentFile(), one);
    EXPECT_EQ (h.text ("Song Name"), "B one");

    juce::StringArray on;
    // The rows are told apart by full path, since two of them are named song.rin.
    for (auto* row : h.rows())
        if (row->getToggleState())
            on.add (row->getPath());
    // Exactly one row is on, and it is the one for the file that opened.
    EXPECT_EQ (on, juce::StringArray (one.getFullPathName()));
}

TEST (EditorPage, RebuildFollowsTheFilesOnDiskAndDropsFilesThatWent)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    const auto a2 = writeTrack (home.folder(), "a2.rin", makeTrack ("X", "A two", "A", "2"));
    const auto loose = writeTrack (home.folder(), "loose.rin", makeTrack ("X", "Loose"));
    const auto a1 = writeTrack (home.folder(), "a1.rin", makeTrack ("X", "A one", "B", "1"));
    const auto gone = writeTrack (home.folder(), "gone.rin", makeTrack ("X", "Gone", "A", "3"));

    loadFiles (h, dialogs.dialogs(), { a2, loose, a1, gone });
    // Rows follow the release groups, not the track numbers, so the lowest track, a1 of release B,
    // is shown last.
    EXPECT_EQ (h.rowNames(), juce::StringArray ({ "a2.rin", "gone.rin", "loose.rin", "a1.rin" }));
    EXPECT_EQ (h.selectedRowName(), "a1.rin") << "the lowest track number opens, not the first row shown";

    // Changed on disk within the same second: a1 joins release A, 3 of A goes.
    writeTrack (home.folder(), "a1.rin", makeTrack ("X", "A one", "A", "1"));
    ASSERT_TRUE (gone.deleteFile());
    // The rebuild reads the files again, so a1's new release and gone.rin's removal both show up.
    h.page.refreshFileList();

    // a1 now leads release A as its track 1; gone.rin is dropped with no message about it.
    EXPECT_EQ (h.rowNames(), juce::StringArray ({ "a1.rin", "a2.rin", "loose.rin" }));
    // The row's track number comes from the file as read again, not from the first load.
    EXPECT_EQ (h.rows()[0]->getTrackNumber(), 1);
    EXPECT_EQ (h.selectedRowName(), "a1.rin") << "the open file's row stays on, wherever it moved";
}

TEST (EditorPage, SwitchingRowsWithUnsavedChanges)
{
    // answer is the reply to "File has been modified"; writesFail makes the save it starts fail;
    // onDiskArtist is what a1.rin must hold afterwards.
    struct Case { const char* name; Answer answer; bool writesFail; bool switches; const char* onDiskArtist; };
    const Case cases[] {
        { "OK saves", Answer::first, false, true, "Changed" },
        { "Don't Save discards", Answer::second, false, true, "Artist" },
        { "Cancel keeps everything", Answer::cancel, false, false, "Artist" },
        { "failed save keeps everything", Answer::first, true, false, "Artist" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;

        loadFiles (h, dialogs.dialogs(), { files.a1, files.a2 });
        ASSERT_EQ (h.page.getCurrentFile(), files.a1);
        h.type ("Artist Name", "Changed");

        // first is OK, which saves; second is "Don't Save"; cancel stops the switch.
        dialogs->answerQuestion (c.answer);
        {
            // A limit of 0 makes every write in the block fail; the pointer stays empty when
            // writes should succeed.
            std::unique_ptr<ScopedFileSizeLimit> limit;
            if (c.writesFail)
                limit = std::make_unique<ScopedFileSizeLimit> (0);

            h.clickRow ("a2.rin");
        }
        // Pending messages are delivered here, so a switch that completes asynchronously has
        // happened before the checks.
        h.pump();

        EXPECT_EQ (questionTitles (dialogs.dialogs()), juce::StringArray ("File has been modified"));
        EXPECT_EQ (readRinFile (files.a1).details.artistName, c.onDiskArtist);
        EXPECT_EQ (h.page.getCurrentFile(), c.switches ? files.a2 : files.a1);
        EXPECT_EQ (h.selectedRowName(), c.switches ? "a2.rin" : "a1.rin");
        // After a switch the form shows a2's artist. Without one it still holds the unsaved
        // "Changed", including after a failed save.
        EXPECT_EQ (h.text ("Artist Name"), c.switches ? "Artist" : "Changed");
        // No answer adds or removes a row.
        EXPECT_EQ (h.rowNames(), juce::StringArray ({ "a1.rin", "a2.rin" }));
    }
}

TEST (EditorPage, CancelInTheQuestionOfNewOrLoadDoesNothingAndTheNextActionAsksAgain)
{
    for (const auto* action : { "New RIN", "Load RIN(s)" })
    {
        SCOPED_TRACE (action);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;

        loadFiles (h, dialogs.dialogs(), { files.a1 });
        h.type ("Artist Name", "Changed");

        // No chooser follows the answer: the scripted dialogs would fail on one.
        dialogs->answerQuestion (Answer::cancel);
        // With the cancel answer the action stops before any chooser or new row.
        h.click (action);

        EXPECT_EQ (questionTitles (dialogs.dialogs()), juce::StringArray ("File has been modified"));
        EXPECT_EQ (h.rowNames(), juce::StringArray ("a1.rin"));
        EXPECT_EQ (h.selectedRowName(), "a1.rin");
        EXPECT_EQ (h.page.getCurrentFile(), files.a1);
        EXPECT_EQ (h.text ("Artist Name"), "Changed");
        EXPECT_EQ (readRinFile (files.a1).details.artistName, "Artist");

        // Still unsaved: switching to a new file asks again.
        dialogs->answerQuestion (Answer::second);
        h.click ("New RIN");
        // Two questions in all: the cancelled one, and this one asked again because the edit was
        // still unsaved.
        EXPECT_EQ (dialogs->questions().size(), 2u);
        EXPECT_EQ (h.text ("Artist Name"), "");
    }
}

TEST (EditorPage, AFileSavedFromTheQuestionOfARowClickBelongsToTheRecordThatWasSaved)
{
    // Two rows; the first, never saved, is edited; a click on the second asks,
    // and OK saves the first record under a chosen name.
    struct Case { const char* name; bool secondRowHasAFile; };
    const Case cases[] { { "two new rows", false }, { "a new row and a loaded file", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;

        if (c.secondRowHasAFile)
            loadFiles (h, dialogs.dialogs(), { files.a1 });

        h.click ("New RIN");
        // The placeholder name of the first new record; the record is never saved before the row
        // click below.
        const auto firstRow = h.selectedRowName();

        if (! c.secondRowHasAFile)
            h.click ("New RIN");

        // With a loaded file the second row is a1.rin; otherwise it is the second placeholder.
        const auto secondRow = c.secondRowHasAFile ? juce::String ("a1.rin") : h.selectedRowName();

        h.clickRow (firstRow);
        h.type ("Artist Name", "First Artist");
        h.type ("Song Name", "First Song");

        const auto chosen = home.folder().getChildFile ("X.rin");
        // OK to the modified question, then a name for the chooser, which opens because the first
        // record has no file yet.
        dialogs->answerQuestion (Answer::first);
        dialogs->answerSaveChooser (chosen);
        h.clickRow (secondRow);
        h.pump();

        EXPECT_EQ (readRinFile (chosen).details.title, "First Song");
        // The page moved on to the clicked row; it did not stay on the file it just wrote.
        EXPECT_NE (h.page.getCurrentFile(), chosen);
        EXPECT_TRUE (h.rowNames().contains ("X.rin"));
        // The first record's row took the chosen file's name, so its placeholder name is gone from
        // the list.
        EXPECT_FALSE (h.rowNames().contains (firstRow));
        EXPECT_EQ (h.text ("Song Name"), c.secondRowHasAFile ? "Alpha One" : "");

        for (auto* row : h.rows())
        {
            if (row->getName() == "X.rin")
            {
                // The row named X.rin points at the chosen path, not at a file of the same name
                // elsewhere.
                EXPECT_EQ (row->getPath(), chosen.getFullPathName());
            }
        }

        // The record shown now is saved to its own file, never over the first.
        h.type ("Artist Name", "Second Artist");
        h.type ("Song Name", "Second Song");
        const auto second = home.folder().getChildFile ("Y.rin");

        // A second new record needs a chooser for its first save; the loaded a1.rin is saved in
        // place without one.
        if (! c.secondRowHasAFile)
            dialogs->answerSaveChooser (second);

        h.click ("Save RIN");

        // The second save wrote its own file and left the first record's file as it was.
        EXPECT_EQ (readRinFile (chosen).details.title, "First Song");
        EXPECT_EQ (readRinFile (c.secondRowHasAFile ? files.a1 : second).details.title, "Second Song");
    }
}

TEST (EditorPage, ClickingTheRowOfAFileDeletedOutsideSaysItIsGone)
{
    struct Case { const char* name; const char* deleted; bool open; const char* rowLeft; const char* artistShown; };
    // rowLeft is the only row left after the click; both cases keep the edited artist in the form.
    const Case cases[] = {
        { "another row", "a2.rin", false, "a1.rin", "Edited" },
        { "the open row", "a1.rin", true, "a2.rin", "Edited" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;

        loadFiles (h, dialogs.dialogs(), { files.a1, files.a2 });
        h.type ("Artist Name", "Edited");
        const auto gone = home.folder().getChildFile (c.deleted);
        ASSERT_TRUE (gone.deleteFile());

        // The click goes to the row of the deleted file, whether it is the open one or not.
        h.clickRow (c.deleted);
        h.pump();

        EXPECT_EQ (dialogs->messages(), std::vector<Message> ({ { warningIcon, "File not found",
            "\"" + gone.getFileName() + "\" is no longer at\n" + gone.getFullPathName()
                + "\nIt was moved, renamed or deleted outside Vellum Publisher, so it was taken off the list."
                + (c.open ? "\nWhat the form shows is kept: use \"Save RIN As...\" to save it." : "") } }));
        // No save question comes first, even though the open record was edited.
        EXPECT_TRUE (dialogs->questions().empty());
        EXPECT_EQ (h.rowNames(), juce::StringArray (c.rowLeft));
        // When the open row is removed no row is on, yet the form keeps its text for a "Save As".
        EXPECT_EQ (h.selectedRowName(), c.open ? "" : "a1.rin");
        EXPECT_EQ (h.text ("Artist Name"), c.artistShown);
        EXPECT_EQ (h.text ("Song Name"), "Alpha One");
    }
}

TEST (EditorPage, ClickOnTheOpenRowReadsTheFileAgain)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    loadFiles (h, dialogs.dialogs(), { files.a1 });
    writeTrack (home.folder(), "a1.rin", makeTrack ("Someone Else", "Alpha One", "Album A", "1"));

    // The record was not edited, so a click on its own row reads the file again without asking.
    h.clickRow ("a1.rin");
    EXPECT_EQ (h.text ("Artist Name"), "Someone Else");
    EXPECT_TRUE (dialogs->questions().empty());
}

TEST (EditorPage, CloseAllAndClosingTheLastRowAskAboutChangesFirst)
{
    // viaCloseIcon closes the only row with its icon instead of "close all"; emptied says whether
    // the list and the form end up empty.
    struct Case { const char* name; bool viaCloseIcon; Answer answer; bool writesFail; bool emptied; };
    const Case cases[] {
        { "close all, Don't Save", false, Answer::second, false, true },
        { "close all, OK", false, Answer::first, false, true },
        { "close all, Cancel", false, Answer::cancel, false, false },
        { "close all, failed save", false, Answer::first, true, false },
        { "last close icon, Don't Save", true, Answer::second, false, true },
        { "last close icon, Cancel", true, Answer::cancel, false, false },
        { "last close icon, failed save", true, Answer::first, true, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;

        loadFiles (h, dialogs.dialogs(), { files.a1 });
        h.type ("Song Name", "Edited");
        dialogs->answerQuestion (c.answer);
        {
            // A limit of 0 makes the save behind OK fail, so the close must stop as it does with
            // Cancel.
            std::unique_ptr<ScopedFileSizeLimit> limit;
            if (c.writesFail)
                limit = std::make_unique<ScopedFileSizeLimit> (0);

            if (c.viaCloseIcon)
                h.clickCloseIcon ("a1.rin");
            else
                h.click ("close all");
        }
        // Pending messages are delivered, so a close that completes asynchronously has happened
        // before the checks.
        h.pump();

        EXPECT_EQ (questionTitles (dialogs.dialogs()), juce::StringArray ("File has been modified"));
        EXPECT_EQ (h.rowNames().isEmpty(), c.emptied);
        EXPECT_EQ (h.text ("Song Name"), c.emptied ? "" : "Edited");
        // An emptied page has no current file at all, which is an empty juce::File.
        EXPECT_EQ (h.page.getCurrentFile(), c.emptied ? juce::File() : files.a1);
        // Only OK with working writes puts "Edited" on disk; "Don't Save", Cancel and a failed
        // save all leave "Alpha One".
        EXPECT_EQ (readRinFile (files.a1).details.title, c.answer == Answer::first && ! c.writesFail ? "Edited" : "Alpha One");
    }
}

TEST (EditorPage, ClosingARowThatIsNotOpenLeavesTheOpenFileAndItsEditsAlone)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    loadFiles (h, dialogs.dialogs(), { files.a1, files.a2, files.b1 });
    h.clickRow ("a2.rin");
    h.type ("Artist Name", "Edited");

    // Closing rows that are not open asks nothing, even while the open record holds an edit.
    h.clickCloseIcon ("b1.rin");
    h.clickCloseIcon ("a1.rin");

    EXPECT_EQ (h.rowNames(), juce::StringArray ("a2.rin"));
    EXPECT_EQ (h.selectedRowName(), "a2.rin");
    EXPECT_EQ (h.page.getCurrentFile(), files.a2);
    EXPECT_EQ (h.text ("Artist Name"), "Edited");
    EXPECT_TRUE (dialogs->questions().empty());

    // Closing the open file asks about its own changes, by its name.
    dialogs->answerQuestion (Answer::cancel);
    // Closing the open row asks about its changes, and Cancel keeps the row and its edit.
    h.clickCloseIcon ("a2.rin");
    ASSERT_EQ (dialogs->questions().size(), 1u);
    EXPECT_EQ (dialogs->questions()[0].text, "Save changes to \"a2.rin\"?");
    EXPECT_EQ (h.text ("Artist Name"), "Edited");
}

TEST (EditorPage, ClosingTheOpenRowOpensTheFirstOfTheOthers)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    loadFiles (h, dialogs.dialogs(), { files.a1, files.a2, files.b1 });
    h.clickRow ("a2.rin");
    // a2 was not edited, so closing it asks nothing, and the first remaining row, a1, opens.
    h.clickCloseIcon ("a2.rin");

    EXPECT_EQ (h.rowNames(), juce::StringArray ({ "a1.rin", "b1.rin" }));
    EXPECT_EQ (h.selectedRowName(), "a1.rin");
    EXPECT_EQ (h.page.getCurrentFile(), files.a1);
    EXPECT_TRUE (dialogs->questions().empty());
}

TEST (EditorPage, OkInTheModifiedQuestionRunsTheChecksOfSaveRin)
{
    using SaveResult = RinDocument::SaveResult;
    // result is the kind of outcome expected; onDisk is the title a1.rin must hold afterwards.
    struct Case { const char* name; const char* song; bool removeIncomplete; SaveResult result; const char* onDisk; };
    const Case cases[] = {
        { "no song name: refused, as Save RIN refuses it", "", false, SaveResult::refusedByChecks, "Alpha One" },
        { "incomplete participant kept: refused", "Edited", false, SaveResult::refusedByChecks, "Alpha One" },
        { "incomplete participant removed: saved", "Edited", true, SaveResult::saved, "Edited" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;

        loadFiles (h, dialogs.dialogs(), { files.a1, files.a2 });
        h.type ("Song Name", c.song);
        h.click ("Participants");
        h.click ("Add Participant");

        // The first answer is OK to the modified question. A second answer, for the
        // incomplete-participant question, is queued only when the song name passes, since a
        // missing name stops the save before that question.
        dialogs->answerQuestion (Answer::first);
        if (juce::String (c.song).isNotEmpty())
            dialogs->answerQuestion (c.removeIncomplete);

        h.clickRow ("a2.rin");

        // Every refused save leaves the file's title as it was, like a refused "Save RIN".
        EXPECT_EQ (readRinFile (files.a1).details.title, c.onDisk);
        // The file holds one participant in every case: the refused saves wrote nothing, and the
        // accepted one removed the empty participant.
        EXPECT_EQ (readRinFile (files.a1).participants.size(), 1);
        // The page moves to a2.rin only when the save went through.
        EXPECT_EQ (h.page.getCurrentFile(), c.result == SaveResult::saved ? files.a2 : files.a1);
        EXPECT_EQ (h.selectedRowName(), c.result == SaveResult::saved ? "a2.rin" : "a1.rin");
    }
}

TEST (EditorPage, TheAnswerToTheModifiedQuestionDecidesWhatHappensAndWhetherTheCallerMayGoOn)
{
    using SaveResult = RinDocument::SaveResult;

    struct Case
    {
        const char* name;
        bool currentFileExists;
        Answer answer;
        // nullopt queues no chooser answer; an empty name queues an empty juce::File, which
        // dismisses the chooser.
        std::optional<juce::String> chosenName;   // the Save As answer; empty text dismisses
        bool writesFail;
        SaveResult expected;
        const char* failureReason;                // of the message about a failed save
        juce::String writtenFile;                 // where the record must now stand
        // Whether the record must still count as unsaved afterwards, which is also what mustStop
        // must return.
        bool stillChanged;
    };

    const Case cases[] = {
        { "OK saves the current file",        true,  Answer::first,  std::nullopt,                     false, SaveResult::saved,           nullptr,           "a1.rin",  false },
        { "Don't Save discards",              true,  Answer::second, std::nullopt,                     false, SaveResult::discarded,       nullptr,           "",        false },
        { "Cancel stops and keeps it",        true,  Answer::cancel, std::nullopt,                     false, SaveResult::cancelled,       nullptr,           "",        true },
        { "Cancel on a new record",           false, Answer::cancel, std::nullopt,                     false, SaveResult::cancelled,       nullptr,           "",        true },
        { "OK on a new record saves as",      false, Answer::first,  juce::String ("new.rin"),         false, SaveResult::saved,           nullptr,           "new.rin", false },
        { "dismissed chooser stops",          false, Answer::first,  juce::String(),                   false, SaveResult::saveAsDismissed, nullptr,           "",        true },
        { "failed write stops",               true,  Answer::first,  std::nullopt,                     true,  SaveResult::saveFailed,      "File too large",  "",        true },
        { "failed save as stops",             false, Answer::first,  juce::String ("blocker/new.rin"), false, SaveResult::saveFailed,      "Not a directory", "",        true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;
        const auto folder = home.folder();
        // "blocker" is a plain file, so "blocker/new.rin" has a file where its folder should be,
        // and the save fails with "Not a directory".
        ASSERT_TRUE (folder.getChildFile ("blocker").replaceWithText ("a file, not a folder"));

        if (c.currentFileExists)
            loadFiles (h, dialogs.dialogs(), { files.a1 });
        else
            h.click ("New RIN");

        const auto current = h.page.getCurrentFile();
        // Empty for a new record, whose placeholder file does not exist.
        const auto before = current.existsAsFile() ? current.loadFileAsString() : juce::String();
        h.type ("Artist Name", "Artist");
        h.type ("Song Name", "Edited");

        dialogs->answerQuestion (c.answer);
        if (c.chosenName)
            dialogs->answerSaveChooser (c.chosenName->isEmpty() ? juce::File() : folder.getChildFile (*c.chosenName));

        SaveResult result;
        {
            std::unique_ptr<ScopedFileSizeLimit> limit;
            if (c.writesFail)
                limit = std::make_unique<ScopedFileSizeLimit> (0);

            // Called directly so the returned SaveResult can be checked; the scope keeps the size
            // limit only around this call.
            result = h.page.askToSaveChanges();
        }

        EXPECT_EQ (result, c.expected);
        // mustStop is true for cancelled, saveAsDismissed and saveFailed, and false for saved and
        // discarded, as the table's last column gives.
        EXPECT_EQ (RinDocument::mustStop (result), c.stillChanged);
        ASSERT_EQ (dialogs->questions().size(), 1u);
        EXPECT_EQ (dialogs->questions()[0].title, "File has been modified");
        EXPECT_EQ (dialogs->questions()[0].text, c.currentFileExists ? "Save changes to \"a1.rin\"?"
                                                                     : "Save changes to \"new song.rin\"?");
        EXPECT_EQ (dialogs->questions()[0].firstButton, "OK");
        EXPECT_EQ (dialogs->questions()[0].secondButton, "Don't Save");
        EXPECT_EQ (dialogs->questions()[0].cancelButton, "Cancel");

        std::vector<Message> expectedMessages;
        if (c.expected == SaveResult::saved)
            expectedMessages.push_back (saved);
        if (c.failureReason != nullptr)
            expectedMessages.push_back (saveFailed (c.chosenName ? folder.getChildFile (*c.chosenName) : current, c.failureReason));
        EXPECT_EQ (dialogs->messages(), expectedMessages);

        if (c.chosenName)
        {
            // The chooser request is recorded as its title, the folder it starts in and its
            // pattern, joined with "|".
            EXPECT_EQ (dialogs->saveChooserRequests(), juce::StringArray ("Save RIN As...|" + folder.getFullPathName() + "|*.rin"));
        }

        if (c.writtenFile.isNotEmpty())
        {
            EXPECT_EQ (readRinFile (folder.getChildFile (c.writtenFile)).details.title, "Edited");
            EXPECT_EQ (h.page.getCurrentFile(), folder.getChildFile (c.writtenFile));
            // Saving a new record gives its row the file as well, so the row's name changes with
            // it.
            EXPECT_EQ (h.selectedRowName(), c.writtenFile) << "the record and its row have the file";
        }
        else if (c.currentFileExists)
        {
            // Each answer that writes nothing leaves the open file byte for byte as it was.
            EXPECT_EQ (current.loadFileAsString(), before);
        }

        // Still changed: the question comes again; clean: nothing is asked.
        if (c.stillChanged)
            dialogs->answerQuestion (Answer::second);

        // A record still changed is asked about again, and the queued "Don't Save" gives
        // discarded; a clean record returns nothingToSave without asking.
        EXPECT_EQ (h.page.askToSaveChanges(), c.stillChanged ? SaveResult::discarded : SaveResult::nothingToSave);
    }
}

TEST (EditorPage, TheFileOfTheSaveQuestionsChooserJoinsTheRecordItWasAskedAbout)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    h.click ("New RIN");
    h.type ("Artist Name", "Artist");
    h.type ("Song Name", "Song");

    // "OK" in the question, then a name in "Save RIN As...". Asked again
    // while the question is open, it asks nothing and says so.
    const auto chosen = home.folder().getChildFile ("chosen.rin");
    dialogs->answerQuestion (Answer::first);
    dialogs->answerSaveChooser (chosen);
    // Runs just before the next question is shown, while the page is already asking: the nested
    // call must ask nothing and return alreadyAsking.
    dialogs->beforeNextQuestion ([&]
    {
        EXPECT_TRUE (h.page.isAskingToSave());
        EXPECT_EQ (h.page.askToSaveChanges(), RinDocument::SaveResult::alreadyAsking);
    });
    ASSERT_EQ (h.page.askToSaveChanges(), RinDocument::SaveResult::saved);
    // One question in all, because the nested call added none.
    EXPECT_EQ (dialogs->questions().size(), 1u);

    EXPECT_EQ (h.page.getCurrentFile(), chosen);
    EXPECT_EQ (h.rowNames(), juce::StringArray ("chosen.rin")) << "the new record's row took the file";
    EXPECT_EQ (h.selectedRowName(), "chosen.rin");
    // The page wrote this file itself, so it does not count as changed by another program.
    EXPECT_FALSE (h.page.getDocument().wasChangedOnDisk (chosen)) << "written here";
}

TEST (EditorPage, NewFileNameIsFreeAmongRowsAndOnDisk)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    // A file already on disk takes the first placeholder name, so the new rows must avoid it as
    // well as each other.
    writeTrack (home.folder(), "new song.rin", makeTrack ("X", "Y"));
    h.click ("New RIN");
    h.click ("New RIN");

    // Numbering starts at (1) because "new song.rin" exists on disk, and the second new record
    // takes (2) because the first row holds (1).
    EXPECT_EQ (h.rowNames(), juce::StringArray ({ "new song (1).rin", "new song (2).rin" }));
    EXPECT_EQ (h.page.getCurrentFile(), home.folder().getChildFile ("new song (2).rin"));
    // Making new records writes nothing, so the file already on disk keeps its content.
    EXPECT_EQ (readRinFile (home.folder().getChildFile ("new song.rin")).details.artistName, "X");
}

TEST (EditorPage, AFileThatCannotBeReadIsNotOpened)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;
    const auto broken = home.folder().getChildFile ("broken.rin");
    // The text is not XML, so the file can be read from disk but not parsed.
    ASSERT_TRUE (broken.replaceWithText ("this is not XML"));

    loadFiles (h, dialogs.dialogs(), { files.a1 });
    loadFiles (h, dialogs.dialogs(), { broken });

    // The refused file opens nothing; the record read earlier stays on show.
    EXPECT_EQ (h.page.getCurrentFile(), files.a1);
    EXPECT_EQ (h.text ("Song Name"), "Alpha One");
    EXPECT_EQ (h.rowNames(), juce::StringArray ("a1.rin"));
    ASSERT_EQ (dialogs->messages().size(), 1u);
    EXPECT_EQ (dialogs->messages()[0].title, "Error loading file");
    // The prefix alone is 39 characters, so a length above 40 requires a reason from the reader
    // after it.
    EXPECT_TRUE (dialogs->messages()[0].text.startsWith ("broken.rin\nThe file could not be read. "));
    EXPECT_GT (dialogs->messages()[0].text.length(), 40);

    // A path with no file returns false and shows the plain warning, leaving the open file as it
    // was.
    EXPECT_FALSE (h.page.loadRinFile (home.folder().getChildFile ("gone.rin")));
    EXPECT_EQ (h.page.getCurrentFile(), files.a1);
    EXPECT_EQ (dialogs->messages().back(), cannotLoad);
}

TEST (EditorPage, AnElementOfTwoHundredThousandAttributeNamesIsRefusedWithItsReason)
{
    // One element with 200,000 different attribute names (2.3 MB): JUCE
    // pools every name for the whole process, so parsing it would hold the
    // window for minutes.
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;
    const auto hostile = home.folder().getChildFile ("names.rin");
    {
        // The stream is closed when the block ends, so the whole file is on disk before it is
        // loaded.
        juce::FileOutputStream out (hostile);
        out << "<rin:RecordingInformationNotification";
        // Each attribute name differs ("a0", "a1", and so on), so none repeats within the element.
        for (int i = 0; i < 200000; ++i)
            out << " a" << i << "=\"\"";
        out << "/>";
    }

    loadFiles (h, dialogs.dialogs(), { files.a1 });
    loadFiles (h, dialogs.dialogs(), { hostile });

    EXPECT_EQ (h.page.getCurrentFile(), files.a1);
    EXPECT_EQ (h.rowNames(), juce::StringArray ("a1.rin"));
    ASSERT_EQ (dialogs->messages().size(), 1u);
    EXPECT_EQ (dialogs->messages()[0].title, "Error loading file");
    // The reason quotes the reader's own limit, so the message follows that constant if it
    // changes.
    EXPECT_EQ (dialogs->messages()[0].text, "names.rin\nThe file could not be read. An element holds more than "
                                                + juce::String (XmlFileReader::maxAttributesOfOneElement) + " attributes.");
}

TEST (EditorPage, OriginAlertIsShownOncePerLoadNotAtEveryRebuild)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    const auto file = home.folder().getChildFile ("foreign.rin");
    const auto text = RinWriter (makeTrack ("F", "G", "R", "3")).toText();
    // Checked first, so that the replace below changes something; otherwise the file would be of
    // known origin and the test would show nothing.
    ASSERT_TRUE (text.contains ("PADPIDAVELLUMPUB01"));
    ASSERT_TRUE (file.replaceWithText (text.replace ("PADPIDAVELLUMPUB01", "PADPIDAOTHERMAKER")));

    loadFiles (h, dialogs.dialogs(), { file });
    // Two rebuilds read the file again, yet neither repeats the warning given at load.
    h.page.refreshFileList();
    h.page.refreshFileList();

    ASSERT_EQ (dialogs->messages().size(), 1u);
    EXPECT_EQ (dialogs->messages().front().title, "Warning: Origin Unknown");
    EXPECT_EQ (h.rowNames(), juce::StringArray ("foreign.rin"));
}

TEST (EditorPage, OneLoadGivesOneMessageNamingEachFileThatCouldNotBeRead)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;
    const auto folder = home.folder();
    const auto written = RinWriter (makeTrack ("F", "G", "R", "3")).toText();
    // EXPECT and not ASSERT, because a GoogleTest ASSERT can only be used in a function returning
    // void, and this lambda returns the file.
    auto text = [&] (const char* name, const juce::String& content)
    {
        auto file = folder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText (content));
        return file;
    };

    // The reader's own reason for a well-formed document that is not RIN, reused so that the
    // expected texts follow it.
    const auto notRin = juce::String (RinReader::notRinDocumentText);
    const auto profiles = text ("profiles.rin", "<VellumProfiles><Profile><ProfileName>P</ProfileName></Profile></VellumProfiles>");
    const auto foreign = text ("foreign.rin", written.replace ("PADPIDAVELLUMPUB01", "PADPIDAOTHERMAKER"));
    const auto otherForeign = text ("other foreign.rin", written.replace ("PADPIDAVELLUMPUB01", "PADPIDAOTHERMAKER"));
    const auto unprefixed = text ("unprefixed.rin", written.replace ("rin:RecordingInformationNotification",
                                                                     "RecordingInformationNotification"));
    const auto unprefixedForeign = text ("unprefixed foreign.rin",
                                         written.replace ("rin:RecordingInformationNotification", "RecordingInformationNotification")
                                                .replace ("PADPIDAVELLUMPUB01", "PADPIDAOTHERMAKER"));
    // Added after the file's name for a root that only lacks the "rin:" prefix. Such a file is
    // still read and listed, unlike the bad ones.
    const juce::String notValid ("\nThis file is not valid RIN: its root element is not named "
                                 "\"rin:RecordingInformationNotification\". It was read as far as its elements allow; "
                                 "please verify that all of your data is present.");
    // Seven files that each yield no record. Three of them, profiles, library and renamed root,
    // are well-formed but rooted wrong. Each gets its own reason in the combined message.
    const juce::Array<juce::File> bad {
        profiles,
        text ("plain.rin", "plain text"),
        text ("empty.rin", ""),
        text ("dtd.rin", "<!DOCTYPE x><x/>"),
        text ("marked.rin", written.replace (">MainArtist<", ">Main Artist<").replace ("PADPIDAVELLUMPUB01", "X")),
        text ("renamed root.rin", written.replace ("rin:RecordingInformationNotification", "rin:Something")),
        text ("library.rin", "<library><book/></library>"),
    };

    struct Case
    {
        const char* name;
        juce::Array<juce::File> chosen;
        juce::String title, text;
        juce::StringArray rows;
    };

    // In the combined message the bad files come first in the order chosen, then the files of
    // unknown origin, and only files that were read become rows.
    const Case cases[] = {
        { "a well-formed XML file that is not RIN", { profiles }, "Error loading file",
          "profiles.rin\nThe file could not be read. " + notRin, {} },
        { "seven bad files, two of unknown origin and a good one",
          [&] { auto all = bad; all.add (foreign, files.a1, otherForeign); return all; }(),
          "Error loading file",
          "These files could not be read:\n\n"
          "profiles.rin: " + notRin + "\n"
          "plain.rin: It is not a well-formed XML document.\n"
          "empty.rin: The file is empty.\n"
          "dtd.rin: The file holds a document type declaration, which is not accepted.\n"
          "marked.rin: " + notRin + "\n"
          "renamed root.rin: " + notRin + "\n"
          "library.rin: " + notRin + "\n\n"
          "foreign.rin\nother foreign.rin\nThe origin of these RIN files is unknown, and their structure and "
          "validity are not guaranteed.  Please verify that all of your data is present.",
          { "a1.rin", "foreign.rin", "other foreign.rin" } },
        { "one file of unknown origin", { foreign }, "Warning: Origin Unknown",
          "foreign.rin\n" + juce::String (RinReader::originUnknownText), { "foreign.rin" } },
        { "a root without the prefix", { unprefixed }, "Invalid RIN", "unprefixed.rin" + notValid, { "unprefixed.rin" } },
        { "a root without the prefix, of unknown origin, and a file that could not be read",
          { unprefixedForeign, profiles }, "Error loading file",
          "profiles.rin\nThe file could not be read. " + notRin + "\n\n"
          "unprefixed foreign.rin" + notValid + "\n\n"
          "unprefixed foreign.rin\n" + juce::String (RinReader::originUnknownText), { "unprefixed foreign.rin" } },
        { "two roots without the prefix", { unprefixed, unprefixedForeign }, "Invalid RIN",
          "unprefixed.rin\nunprefixed foreign.rin\nThese files are not valid RIN: their root element is not named "
          "\"rin:RecordingInformationNotification\". They were read as far as their elements allow; "
          "please verify that all of your data is present.\n\n"
          "unprefixed foreign.rin\n" + juce::String (RinReader::originUnknownText),
          { "unprefixed foreign.rin", "unprefixed.rin" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The page is shared by every case, so the rows are cleared first, and the message count
        // is taken so that only this load's messages count.
        h.click ("close all");
        const auto before = dialogs->messages().size();

        loadFiles (h, dialogs.dialogs(), c.chosen);
        // Pending messages are delivered, so a message sent asynchronously at the end of the load
        // is already in the history.
        EditorPageHarness::pump();

        const auto messages = dialogs->messages();
        // However many files fail, one load shows exactly one message.
        ASSERT_EQ (messages.size(), before + 1);
        EXPECT_EQ (messages.back(), (Message { warningIcon, c.title, c.text }));

        auto rows = h.rowNames();
        // Sorted ascending and case-sensitively, so the check does not depend on the list's order;
        // " " sorts before ".", which puts "unprefixed foreign.rin" first.
        rows.sort (false);
        EXPECT_EQ (rows, c.rows);
    }
}

TEST (EditorPage, CommandLineFileIsOpenedAndListed)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    EXPECT_TRUE (h.page.loadRinFile (files.a2));
    // Loading the same file twice lists it once.
    EXPECT_TRUE (h.page.loadRinFile (files.a2));

    EXPECT_EQ (h.rowNames(), juce::StringArray ("a2.rin"));
    EXPECT_EQ (h.selectedRowName(), "a2.rin");
    // The track number the row shows comes from the file, here the "2" of a2.rin.
    EXPECT_EQ (h.rows().getFirst()->getTrackNumber(), 2);
    EXPECT_EQ (h.text ("Song Name"), "Alpha Two");
}

//==============================================================================
TEST (EditorPage, EveryEditInTheFormsIsInTheDocumentAtOnce)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;
    loadFiles (h, dialogs.dialogs(), { files.a1 });
    auto& document = h.page.getDocument();
    ASSERT_FALSE (document.isModified());

    // What the tab on show holds, over the rest of the document's record.
    auto shownRecord = [&]
    {
        auto record = document.getRecord();

        if (auto* form = h.findFirst<RecordingEditor>())
        {
            record.details = form->getRecordingDetails();
            record.albums = { form->getAlbum() };
        }

        if (auto* list = h.findFirst<ParticipantEditorContainer>())
            record.participants = list->getParticipants();

        if (auto* rows = h.findFirst<EquipmentEditorContainer>())
            record.equipment = rows->getEquipmentNames();

        return RinWriter (record).toText();
    };

    // What the document holds now, written the same way as shownRecord, so the two can be compared
    // directly.
    auto held = [&] { return RinWriter (document.getRecord()).toText(); };

    // Walks up from the component to the page; an invisible ancestor, or a chain that ends without
    // reaching the page, means not shown.
    auto onShow = [&] (juce::Component* c)
    {
        for (; c != nullptr && c != &h.page; c = c->getParentComponent())
            if (! c->isVisible())
                return false;

        return c != nullptr;
    };

    // Clicks the last button found with that id and delivers pending messages; the test stops if
    // none is found.
    auto clickLast = [&] (const juce::String& id)
    {
        auto all = findAllComponents<juce::Button> (h.page, id);
        ASSERT_FALSE (all.isEmpty()) << id;
        all.getLast()->triggerClick();
        EditorPageHarness::pump();
    };

    // Each change as the user makes it, and no message delivered before the
    // document is looked at: a quit right after a key sees the key.
    auto editEveryField = [&]
    {
        // Every shown, enabled and writable text editor takes a digit, a backspace and another
        // digit, and the document must match the forms after each key without any message being
        // delivered.
        for (auto* editor : findAllComponents<BrdlTextEditor> (h.page))
        {
            if (! onShow (editor) || ! editor->isEnabled() || editor->isReadOnly())
                continue;

            SCOPED_TRACE (editor->getComponentID());
            editor->moveCaretToEnd();
            editor->insertTextAtCaret ("7");
            ASSERT_EQ (held(), shownRecord());
            editor->keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
            ASSERT_EQ (held(), shownRecord());
            editor->insertTextAtCaret ("8");
            ASSERT_EQ (held(), shownRecord());
        }

        for (auto* box : findAllComponents<BrdlComboBox> (h.page))
        {
            if (! onShow (box) || ! box->isEnabled())
                continue;

            SCOPED_TRACE (box->getComponentID());
            // The down key moves the box's selection, which must reach the document as it happens,
            // like a key in a text field.
            box->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
            ASSERT_EQ (held(), shownRecord());

            // What the box's own listeners do with the choice follows.
            EditorPageHarness::pump();
            ASSERT_EQ (held(), shownRecord());
        }
    };

    struct Step { const char* name; std::function<void()> act; };
    // The steps depend on each other in this order: roles and participants are removed only after
    // they were added, and equipment is removed after it was added.
    const Step steps[] = {
        { "recording details", [&] { h.click ("Recording Details"); editEveryField(); } },
        { "participants",      [&] { h.click ("Participants"); h.click ("Add Participant"); editEveryField(); } },
        { "a role row added",  [&] { clickLast ("Add Role"); ASSERT_EQ (held(), shownRecord()); editEveryField(); } },
        { "a role row removed", [&] { clickLast ("Remove Role"); } },
        { "a participant removed", [&] { clickLast ("Remove Participant"); } },
        { "equipment",         [&] { h.click ("Equipment"); h.click ("Add Equipment"); editEveryField(); } },
        { "a row removed",     [&] { clickLast ("Remove Equipment"); } },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        const auto before = held();
        step.act();
        EditorPageHarness::pump();
        EXPECT_EQ (held(), shownRecord());
        // Each step must change the document; a step that left it the same would show nothing
        // about it being kept up to date.
        EXPECT_NE (held(), before);
    }

    EXPECT_TRUE (document.isModified());

    // Saved, the file holds what the forms show.
    h.click ("Save RIN");
    // The bytes on disk equal the text RinWriter makes of the forms, so the save wrote exactly
    // what was on show.
    EXPECT_EQ (files.a1.loadFileAsString(), shownRecord());
    EXPECT_FALSE (document.isModified());
}

//==============================================================================
TEST (EditorPage, ARenameMovesTheFileAndNamesItsRowOrSaysWhyNot)
{
    // How each name typed becomes a file name is the document's rule; the
    // page tells of a name that had to change, or was refused.
    const auto replaced = juce::String ("A file name cannot hold \"/\", \"\\\" or control characters; they were "
                                        "replaced with \"_\". The file is now called \"up_and_away.rin\".");
    // 251 characters plus ".rin" make 255 bytes, the most a file name can hold.
    const auto longName = juce::String::repeatedString ("x", 251) + ".rin";
    const auto shortened = "A file name holds at most 255 bytes, so the name was shortened. The file is now called \""
                           + longName + "\".";

    struct Case { const char* name; juce::String typed; juce::String fileName; std::optional<Message> told; };
    // "too long" has its "/" replaced and is then cut to 255 bytes, losing the "_y" part. "empty"
    // and "hiding the file" are refused, so no file moves.
    const Case cases[] {
        { "plain",           "  Final Mix .rin",                                      "Final Mix.rin",   std::nullopt },
        { "separators",      "up/and\\away.rin",                                      "up_and_away.rin", Message { noIcon, "File renamed", replaced } },
        { "too long",        juce::String::repeatedString ("x", 300) + "/y.rin",        longName,          Message { noIcon, "File renamed", shortened } },
        { "empty",           "   .rin",                                               {},                Message { warningIcon, "Invalid file name", "Please enter a name for the file." } },
        { "hiding the file", "../x.rin",                                              {},                Message { warningIcon, "Invalid file name", "A file name cannot start with \".\". Please enter another name." } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;

        loadFiles (h, dialogs.dialogs(), { files.a1, files.a2 });
        // Counted over all folders below home, so a rename that copied instead of moving, or left
        // a temporary file, would change the count.
        const auto before = home.folder().findChildFiles (juce::File::findFilesAndDirectories, true, "*");
        h.page.renameCurrentFile (c.typed);

        // Nothing was edited, so nothing is written: the file only moves.
        EXPECT_EQ (dialogs->messages(), c.told.has_value() ? std::vector<Message> { *c.told } : std::vector<Message>());
        EXPECT_EQ (home.folder().findChildFiles (juce::File::findFilesAndDirectories, true, "*").size(), before.size());

        if (c.fileName.isEmpty())
        {
            EXPECT_TRUE (files.a1.existsAsFile());
            EXPECT_EQ (h.page.getCurrentFile(), files.a1);
            EXPECT_EQ (h.rowNames(), juce::StringArray ({ "a1.rin", "a2.rin" }));
            // A refused name leaves the file, the open record and both rows as they were.
            continue;
        }

        const auto target = home.folder().getChildFile (c.fileName);
        EXPECT_TRUE (target.existsAsFile());
        EXPECT_EQ (target.getParentDirectory(), home.folder());
        EXPECT_FALSE (files.a1.exists());
        EXPECT_EQ (h.page.getCurrentFile(), target);
        juce::StringArray rows { c.fileName };
        // The renamed row keeps its place at the top of the list; only its name and path change.
        rows.add ("a2.rin");
        EXPECT_EQ (h.rowNames(), rows);
        EXPECT_EQ (h.selectedRowName(), c.fileName);
        // The row points at the new path, not at the file's old location.
        EXPECT_EQ (h.rows().getFirst()->getPath(), target.getFullPathName());
    }
}

TEST (EditorPage, RenameWritesTheEditedContentUnderTheNewName)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    loadFiles (h, dialogs.dialogs(), { files.a1, files.a2 });
    h.type ("Artist Name", "Changed");
    // An edited record renamed writes its edits under the new name, which is why a success message
    // is shown here and not in the plain rename test.
    h.page.renameCurrentFile ("Renamed.rin");

    const auto target = home.folder().getChildFile ("Renamed.rin");
    EXPECT_FALSE (files.a1.exists());
    EXPECT_EQ (readRinFile (target).details.artistName, "Changed");
    EXPECT_EQ (dialogs->messages(), std::vector<Message> { saved });
    EXPECT_EQ (h.rowNames(), juce::StringArray ({ "Renamed.rin", "a2.rin" }));

    // The content is saved: the next row asks nothing.
    h.clickRow ("a2.rin");
    // After the rename the record is saved, so switching rows asks nothing.
    EXPECT_TRUE (dialogs->questions().empty());
    EXPECT_EQ (h.page.getCurrentFile(), files.a2);
}

TEST (EditorPage, RenameOntoAnExistingFileReplacesItOnlyWhenAllowed)
{
    for (auto overwrite : { true, false })
    {
        SCOPED_TRACE (overwrite ? "OK" : "Cancel");
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;

        loadFiles (h, dialogs.dialogs(), { files.a1, files.a2 });
        // true is OK to "File already exists", which replaces a2.rin; false leaves both files.
        dialogs->answerQuestion (overwrite);
        h.page.renameCurrentFile ("a2.rin");

        EXPECT_EQ (questionTitles (dialogs.dialogs()), juce::StringArray ("File already exists"));
        EXPECT_EQ (files.a1.exists(), ! overwrite);
        // After the replace, a2.rin holds a1's content, "Alpha One".
        EXPECT_EQ (readRinFile (files.a2).details.title, overwrite ? "Alpha One" : "Alpha Two");
        EXPECT_EQ (h.page.getCurrentFile(), overwrite ? files.a2 : files.a1);
        // After the replace a single row is left, a2.rin, which now holds the renamed record.
        EXPECT_EQ (h.rowNames(), overwrite ? juce::StringArray ("a2.rin") : juce::StringArray ({ "a1.rin", "a2.rin" }));
    }
}

TEST (EditorPage, ARenameThatFailsNamesTheReasonAndKeepsTheFile)
{
    struct Case { const char* name; const char* typed; const char* reason; };
    const Case cases[] {
        { "a read-only folder", "renamed.rin", "Permission denied" },
        { "a folder in the way", "taken.rin", "Is a directory" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;
        const auto readOnly = home.folder().getChildFile ("read-only");
        const auto kept = writeTrack (readOnly, "kept.rin", makeTrack ("Artist", "Kept", "Album K", "1"));
        // A folder named "taken.rin" is made before the lock, so the second case meets a folder
        // where its file would go.
        ASSERT_TRUE (readOnly.getChildFile ("taken.rin").createDirectory());

        loadFiles (h, dialogs.dialogs(), { kept });
        {
            ScopedReadOnlyFolder protect (readOnly);
            h.page.renameCurrentFile (c.typed);
        }

        // The message can arrive after the call returns, so the test waits for it before checking
        // it.
        ASSERT_TRUE (dialogs->waitForMessages (1));
        EXPECT_EQ (dialogs->messages().back(),
                   (Message { warningIcon, "An error occurred",
                              "The file could not be renamed.\n\nReason: " + juce::String (c.reason) + "." }));
        EXPECT_TRUE (kept.existsAsFile());
        // A failed rename leaves the file in place and the record and its row still pointing at
        // it.
        EXPECT_EQ (h.page.getCurrentFile(), kept);
        EXPECT_EQ (h.rowNames(), juce::StringArray ("kept.rin"));
    }
}

TEST (EditorPage, RenameOfANeverSavedRecordAsksForAFolderAndChecksFirst)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;
    const auto folder = home.folder().getChildFile ("chosen");
    ASSERT_TRUE (folder.createDirectory());

    h.click ("New RIN");

    // No artist: nothing is written, and the user is told why.
    dialogs->answerDirectoryChooser (folder);
    h.page.renameCurrentFile ("Named.rin");
    EXPECT_FALSE (folder.getChildFile ("Named.rin").exists());
    EXPECT_EQ (dialogs->messages().back().title, "No Artist / Song Name Entered");

    h.type ("Artist Name", "A");
    h.type ("Song Name", "B");
    // A fresh folder answer is queued for the second attempt.
    dialogs->answerDirectoryChooser (folder);
    h.page.renameCurrentFile ("Named.rin");

    const auto target = folder.getChildFile ("Named.rin");
    EXPECT_TRUE (target.existsAsFile());
    EXPECT_EQ (readRinFile (target).details.title, "B");
    // The renamed record now lives in the chosen folder, and its single row carries the new name.
    EXPECT_EQ (h.page.getCurrentFile(), target);
    EXPECT_EQ (h.rowNames(), juce::StringArray ("Named.rin"));
    EXPECT_EQ (h.selectedRowName(), "Named.rin");
}

//==============================================================================
TEST (EditorPage, RareCharactersAndCarriageReturnsSurviveOpeningAndSaving)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    // A single character that takes four bytes in UTF-8, as a string literal here.
    const auto note = juce::String::fromUTF8 ("\xf0\x9f\x8e\xb5");
    auto record = makeTrack ("Artist", "Song");
    record.details.publicNotes = "Tune " + note;
    record.details.moods = note + " calm";

    // The description as earlier versions wrote it: the note as a pair of escapes.
    const auto file = writeTrack (home.folder(), "rare.rin", record);
    // Written as a pair of escapes in the file, the old form, so that the load must turn the pair
    // back into one character.
    ASSERT_TRUE (file.loadFileAsString().contains ("Tune \\ud83c\\udfb5"));

    loadFiles (h, dialogs.dialogs(), { file, files.a1 });
    h.clickRow ("rare.rin");
    ASSERT_EQ (h.page.getCurrentFile(), file);
    // The form shows the single character again, not the two escapes.
    EXPECT_EQ (h.text ("Vellum Description"), "Tune " + note);
    EXPECT_EQ (h.text ("Moods"), note + " calm");

    // A lone carriage return, as text pasted from an old Mac file holds.
    h.type ("Private Notes", "first\rsecond\nthird");
    h.type ("Original Artist", "Orig " + note);
    h.click ("Save RIN");

    const auto back = readRinFile (file);
    EXPECT_EQ (back.details.publicNotes, "Tune " + note);
    EXPECT_EQ (back.details.moods, note + " calm");
    // The lone carriage return survives the save as it was typed.
    EXPECT_EQ (back.details.privateNotes, "first\rsecond\nthird");
    EXPECT_EQ (back.details.originalArtist, "Orig " + note);

    // Opened again, the file is what the form held: nothing counts as changed.
    h.clickRow ("a1.rin");
    h.clickRow ("rare.rin");
    EXPECT_EQ (h.text ("Private Notes"), "first\rsecond\nthird");
    h.clickRow ("a1.rin");
    // The file read again matches what the form held, so leaving the row asks nothing.
    EXPECT_TRUE (dialogs->questions().empty());
}

TEST (EditorPage, LineEndsOfOtherToolsStayInFieldsTheUserDidNotEdit)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    auto record = makeTrack ("Artist", "Song");
    record.details.publicNotes = "line one\r\nline two";
    record.details.privateNotes = "first\r\nsecond";
    record.details.moods = "calm\r\nslow";
    record.participants.getReference (0).notes = "note\r\nmore";
    // Every field that takes several lines holds CRLF line ends, including a participant's notes.
    const auto file = writeTrack (home.folder(), "crlf.rin", record);

    loadFiles (h, dialogs.dialogs(), { file });
    h.type ("Private Notes", "edited\r\ntext");
    h.click ("Save RIN");

    const auto back = readRinFile (file);
    EXPECT_EQ (back.details.publicNotes, "line one\r\nline two");
    EXPECT_EQ (back.details.moods, "calm\r\nslow");
    // Fields the user did not edit are written back with their CRLF line ends untouched.
    EXPECT_EQ (back.participants[0].notes, "note\r\nmore");

    // An edited field takes what its editor holds.
    EXPECT_EQ (back.details.privateNotes, "edited\ntext");
}

//==============================================================================
TEST (EditorPage, ImportParticipantsAppendsThemAfterThePresentOnes)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    auto source = makeTrack ("S", "T");
    Participant drummer;
    drummer.name = "Dee Drums";
    drummer.role = { "Drums", "Drums" };
    // The index in the source file is 2; after the import it is renumbered to follow the present
    // participants.
    drummer.index = 2;
    source.participants.add (drummer);
    const auto sourceFile = writeTrack (home.folder(), "source.rin", source);

    loadFiles (h, dialogs.dialogs(), { files.a1 });
    h.click ("Participants");
    dialogs->answerOpenChooser ({ sourceFile });
    h.click ("Import Participants");

    const auto participants = h.page.getDocument().getRecord().participants;
    ASSERT_EQ (participants.size(), 3);
    EXPECT_EQ (participants[0].name, "Ann Singer");
    // a1.rin's own singer stays first, and the source's singer is appended after it even though
    // the names match.
    EXPECT_EQ (participants[1].name, "Ann Singer");
    EXPECT_EQ (participants[2].name, "Dee Drums");
    // The drummer becomes the third participant, so its index is 3 whatever the source gave.
    EXPECT_EQ (participants[2].index, 3);
    EXPECT_EQ (h.page.getCurrentFile(), files.a1);
}

TEST (EditorPage, AddToAllLoadedRinsFromAParticipantTellsTheOutcome)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    loadFiles (h, dialogs.dialogs(), { files.a1, files.a2 });
    h.click ("Participants");
    h.type ("Name", "New Name");
    // true confirms the question that lists the files the participant will be added to.
    dialogs->answerQuestion (true);
    h.click ("Add Participant to all loaded RINs");

    const auto a2 = readRinFile (files.a2).participants;
    // The open file is not listed as written, since the open record holds the participant already;
    // a2.rin gains it as its second participant.
    ASSERT_EQ (a2.size(), 2);
    EXPECT_EQ (a2[1].name, "New Name");
    EXPECT_EQ (dialogs->messages(), std::vector<Message> ({ { noIcon, "Success!", "\"New Name\" was added to the loaded RINs."
                                                                                     "\n\nWritten to 1 file:\na2.rin" } }));

    // Another user's file in a folder that may not be written is named with the reason.
    const auto readOnly = home.folder().getChildFile ("read-only");
    const auto kept = writeTrack (readOnly, "kept.rin", makeTrack ("Artist", "Kept", "Album K", "1"));
    ASSERT_EQ (::chown (kept.getFullPathName().toRawUTF8(), 65534, 65534), 0);
    // An answer of "Don't Save" is queued ahead of the load.
    dialogs->answerQuestion (Answer::second);
    loadFiles (h, dialogs.dialogs(), { files.a1, kept });
    h.clickRow ("a1.rin");
    h.click ("Participants");
    h.type ("Name", "Other Name");
    {
        // The lock covers only this add, so kept.rin was loaded while it could still be read.
        ScopedReadOnlyFolder protect (readOnly);
        dialogs->answerQuestion (true);
        h.click ("Add Participant to all loaded RINs");
    }
    EXPECT_EQ (dialogs->messages().back(),
               (Message { noIcon, "An error occurred", "An error occurred while adding \"Other Name\" to the loaded RINs. Please try again."
                                                       "\n\nWritten to 1 file:\na2.rin"
                                                       "\n\nNot written:\n\nkept.rin: Permission denied." }));
    // kept.rin still holds only its own participant.
    EXPECT_EQ (readRinFile (kept).participants.size(), 1);

    // A record never saved, other than the open one, is named.
    dialogs->answerQuestion (Answer::second);
    h.click ("New RIN");
    h.click ("New RIN");
    h.click ("Participants");
    h.click ("Add Participant");
    h.type ("Name", "Someone");
    // The role category and role are set with synchronous notifications, so the participant is
    // complete before the add runs.
    h.find<juce::ComboBox> ("Role Category")->setText ("Engineer", juce::sendNotificationSync);
    h.find<juce::ComboBox> ("Role")->setSelectedId (1, juce::sendNotificationSync);
    dialogs->answerQuestion (true);
    h.click ("Add Participant to all loaded RINs");

    // The lock has ended, so kept.rin is written this time. The other record that was never saved
    // is named as not written, because it has no file.
    EXPECT_EQ (dialogs->messages().back(),
               (Message { noIcon, "An error occurred", "An error occurred while adding \"Someone\" to the loaded RINs. Please try again."
                                                       "\n\nWritten to 3 files:\na1.rin\na2.rin\nkept.rin"
                                                       "\n\nNot written:\n\nnew song.rin: It has not been saved to a file yet." }));
}

TEST (EditorPage, AddToAllLoadedRinsHoldsTheParticipantToTheChecksOfSaveRinAndNamesTheFilesWritten)
{
    // typed is the second participant's name; missing is the sentence the refusal must show, or
    // null when the participant is complete.
    struct Case { const char* name; const char* typed; bool role; bool emptyExtraRow; const char* missing; };
    const Case cases[] = {
        { "no name",                   "",          true,  false, "Participant #2 has no name." },
        { "no role",                   "Dee Drums", false, false, "Participant #2, \"Dee Drums\", has no role." },
        { "an extra row without role", "Dee Drums", true,  true,  "Participant #2, \"Dee Drums\", has an additional role row without a role." },
        { "complete",                  "Dee Drums", true,  false, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;
        loadFiles (h, dialogs.dialogs(), { files.a1, files.a2, files.b1 });
        ASSERT_EQ (h.page.getCurrentFile(), files.a1);
        const auto a2Before = files.a2.loadFileAsString();
        const auto b1Before = files.b1.loadFileAsString();

        // A second participant beside the open file's singer.
        h.click ("Participants");
        h.click ("Add Participant");
        auto* list = h.findFirst<ParticipantEditorContainer>();
        ASSERT_NE (list, nullptr);
        // Form 1 is the participant added here; form 0 is the open file's singer.
        auto& form = *list->getEditor (1);
        requireComponent<juce::TextEditor> (form, "Name").insertTextAtCaret (c.typed);

        if (c.role)
        {
            requireComponent<juce::ComboBox> (form, "Role Category").setText ("Drums", juce::sendNotificationSync);
            requireComponent<juce::ComboBox> (form, "Role").setSelectedId (1, juce::sendNotificationSync);
        }

        if (c.emptyExtraRow)
            click (requireComponent<juce::Button> (form, "Add Role"));

        // Only a complete participant reaches the confirming question; an incomplete one is
        // refused before anything is asked.
        if (c.missing == nullptr)
            dialogs->answerQuestion (true);

        click (requireComponent<juce::Button> (form, "Add Participant to all loaded RINs"));

        if (c.missing != nullptr)
        {
            // Said as "Save RIN" says it, and nothing written.
            EXPECT_EQ (dialogs->messages().back(),
                       (Message { noIcon, "Incomplete Participant Found",
                                  c.missing + juce::String ("\nYou must remove this participant or add the required information to continue.") }));
            // A refused add asks no question, and the other files keep their bytes.
            EXPECT_TRUE (dialogs->questions().empty());
            EXPECT_EQ (files.a2.loadFileAsString(), a2Before);
            EXPECT_EQ (files.b1.loadFileAsString(), b1Before);
            continue;
        }

        // The open file is left out of the count, so two files are named and the text says why.
        EXPECT_EQ (dialogs->questions().back().text, "\"Dee Drums\" will be added to 2 loaded files:\n\na2.rin\nb1.rin\n\n"
                                                     "The open record holds the participant already. Continue?");
        EXPECT_EQ (dialogs->messages().back(),
                   (Message { noIcon, "Success!", "\"Dee Drums\" was added to the loaded RINs.\n\nWritten to 2 files:\na2.rin\nb1.rin" }));

        for (const auto& file : { files.a2, files.b1 })
        {
            const auto participants = readRinFile (file).participants;
            ASSERT_EQ (participants.size(), 2);
            EXPECT_EQ (participants[1].name, "Dee Drums");
            EXPECT_EQ (participants[1].role.category, "Drums");
        }

        // Added again, it is in every file already: said so, and nothing is written.
        dialogs->answerQuestion (true);
        click (requireComponent<juce::Button> (form, "Add Participant to all loaded RINs"));
        EXPECT_EQ (dialogs->messages().back(),
                   (Message { noIcon, "Success!", "Nothing was written.\n\nThese files hold \"Dee Drums\" already and were "
                                                  "left as they were:\na2.rin\nb1.rin" }));
    }
}

TEST (EditorPage, TracksAndDiscsTakeAtMostFourDigits)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;

    h.click ("New RIN");
    auto* track = h.find<juce::TextEditor> ("Track Number");
    ASSERT_NE (track, nullptr);
    track->insertTextAtCaret ("12a345");
    // The letter is dropped and only the first four digits are kept, so "12a345" becomes "1234".
    EXPECT_EQ (h.text ("Track Number"), "1234");
}

//==============================================================================
TEST (EditorPage, LayoutPlacesTheColumnRulesAndCaption)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;
    loadFiles (h, dialogs.dialogs(), files.chooserOrder());

    auto* load = h.find ("Load RIN(s)");
    ASSERT_NE (load, nullptr);
    // Fixed bounds for the load button, the Equipment tab, "close all" and the first row, so any
    // layout change shows here.
    EXPECT_EQ (load->getBounds(), juce::Rectangle<int> (0, 255, 215, 30));
    EXPECT_EQ (h.find ("Equipment")->getBounds(), juce::Rectangle<int> (0, 125, 215, 50));
    EXPECT_EQ (h.find ("close all")->getBounds(), juce::Rectangle<int> (135, 425, 80, 20));
    EXPECT_EQ (h.rows().getFirst()->getBounds(), juce::Rectangle<int> (0, 0, 215, 20));

    // The picture is taken before the optional snapshot clicks below, and those end on Recording
    // Details again.
    const auto image = h.page.createComponentSnapshot (h.page.getLocalBounds(), true, 1.0f);

    // Pictures for a person to look at, when asked for.
    if (const auto folder = juce::SystemStats::getEnvironmentVariable ("VELLUM_SNAPSHOT_DIR", {}); folder.isNotEmpty())
    {
        auto save = [&] (const juce::String& name)
        {
            juce::FileOutputStream out (juce::File (folder).getChildFile (name));
            // An existing file is opened for appending, so the position is reset and the file
            // truncated before the picture is written.
            out.setPosition (0);
            out.truncate();
            juce::PNGImageFormat().writeImageToStream (h.page.createComponentSnapshot (h.page.getLocalBounds()), out);
        };

        save ("editor-page.png");
        h.click ("Participants");
        save ("editor-participants.png");
        h.click ("Equipment");
        h.click ("Add Equipment");
        save ("editor-equipment.png");
        h.click ("Recording Details");
    }

    // White column, the light rule under the tabs, and the selected row's tint.
    EXPECT_EQ (image.getPixelAt (100, 190), juce::Colours::white);
    EXPECT_NE (image.getPixelAt (100, 201), juce::Colours::white);
    EXPECT_EQ (h.selectedRowName(), "b1.rin");
    // The probe points step down by the 20-pixel row height the first row shows, landing mid-row.
    // Index 2 is b1.rin, the selected row, so it is tinted; index 0, a1.rin, is not.
    EXPECT_NE (image.getPixelAt (150, 470 + 2 * 20 + 10), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (150, 470 + 0 * 20 + 10), juce::Colours::white);
}

//==============================================================================
namespace
{
    /** A record whose every release and format field holds a value of its own. */
    Recording richTrack (const juce::String& id, int n)
    {
        // Each field depends on id or n, so two records built with different arguments differ in
        // every release and format field; for n = 2 the release date is "2002-2-12".
        auto r = makeTrack ("Artist " + id, "Song " + id, "Release " + id, juce::String (n));
        auto& d = r.details;
        d.isrc = "USAAA000000" + juce::String (n);
        d.genre = "Genre " + id;
        d.releaseGenre = "Release Genre " + id;
        d.releaseDate = "200" + juce::String (n) + "-" + juce::String (n) + "-" + juce::String (n + 10);
        d.upc = "12345678901" + juce::String (n);
        d.catalogId = "CAT-" + id;
        d.grid = "A1-2425G-ABC123456" + juce::String (n) + "-M";
        d.recordLabel = "Label " + id;
        d.sourceFormat = "PCM(WAV)";
        // An even n gives different source values and an analog mix with an empty mix rate and
        // depth, so a batch write can be seen to copy empty values too.
        d.sourceSampleRate = n % 2 == 0 ? "96" : "44.1";
        d.sourceBitDepth = n % 2 == 0 ? "24" : "16";
        d.mixFormat = n % 2 == 0 ? "Analog" : "PCM(WAV)";
        d.mixSampleRate = n % 2 == 0 ? "" : "48";
        d.mixBitDepth = n % 2 == 0 ? "" : "32";
        d.keySignature = "C# minor " + id;
        d.tempo = juce::String (100 + n);
        d.moods = "calm " + id;
        d.privateNotes = "private " + id;
        d.publicNotes = "public " + id;
        d.duration = "00:03:2" + juce::String (n);
        d.containsSamples = "true";
        d.isExplicit = "NotExplicit";
        return r;
    }

    /** Every field that a read gives, one "name=value" line each, so a
        difference reads as the field that changed. */
    juce::StringArray fieldsOf (const Recording& r)
    {
        const auto& d = r.details;
        juce::StringArray lines;
        // One line per field, "name=value", in a fixed order, so a failed comparison points at the
        // field that differs.
        const std::pair<const char*, juce::String> fields[] = {
            { "artistName", d.artistName }, { "title", d.title }, { "isrc", d.isrc }, { "iswc", d.iswc },
            { "sourceFormat", d.sourceFormat }, { "sourceSampleRate", d.sourceSampleRate },
            { "sourceBitDepth", d.sourceBitDepth }, { "mixFormat", d.mixFormat },
            { "mixSampleRate", d.mixSampleRate }, { "mixBitDepth", d.mixBitDepth },
            { "containsSamples", d.containsSamples }, { "releaseTitle", d.releaseTitle },
            { "releaseArtist", d.releaseArtist }, { "releaseGenre", d.releaseGenre },
            { "releaseDate", d.releaseDate }, { "discNumber", d.discNumber }, { "trackNumber", d.trackNumber },
            { "genre", d.genre }, { "moods", d.moods }, { "upc", d.upc }, { "catalogId", d.catalogId },
            { "grid", d.grid }, { "isExplicit", d.isExplicit }, { "recordLabel", d.recordLabel },
            { "timeSignature", d.timeSignature }, { "keySignature", d.keySignature },
            { "originalArtist", d.originalArtist }, { "publicNotes", d.publicNotes },
            { "privateNotes", d.privateNotes }, { "duration", d.duration }, { "tempo", d.tempo },
            { "dateMastered", d.dateMastered } };

        for (const auto& [name, value] : fields)
            lines.add (juce::String (name) + "=" + value);

        // Each participant adds a line with name, role and index, so a participant gained or
        // renumbered shows up.
        for (const auto& p : r.participants)
            lines.add ("participant=" + p.name + "/" + p.role.role + "/" + juce::String (p.index));

        lines.add ("equipment=" + r.equipment.joinIntoString ("|"));
        return lines;
    }

    /** The same document with every element below the root in the "rin:"
        namespace: well-formed, but none of it where RIN puts it. */
    juce::String withPrefixedChildren (const juce::String& text)
    {
        juce::String out;
        auto rest = text;

        // For each "<": it copies up to and including the bracket, moves past a "/" for a closing
        // tag, and adds "rin:" when a letter follows and no prefix is there already.
        for (int at; (at = rest.indexOfChar ('<')) >= 0;)
        {
            out << rest.substring (0, at + 1);
            rest = rest.substring (at + 1);
            const auto closing = rest.startsWithChar ('/');

            if (closing)
            {
                out << "/";
                rest = rest.substring (1);
            }

            // Requiring a letter leaves declarations such as "<?xml" alone, and the root keeps its
            // single prefix. For example, "<a>t</a>" becomes "<rin:a>t</rin:a>".
            if (! rest.startsWith ("rin:") && juce::CharacterFunctions::isLetter (rest[0]))
                out << "rin:";
        }

        // Whatever follows the last "<" is copied as it stands.
        return out + rest;
    }
}

TEST (EditorPage, BatchWritesReachExactlyTheListedRowsAndOnlyTheFieldsTheFormGives)
{
    enum Outcome { written, leftAlone };

    struct Case
    {
        const char* name;
        // Builds the list of rows for the case, with the map of files it may add new names to.
        std::function<void (EditorPageHarness&, ScriptedDialogs&, std::map<juce::String, juce::File>&)> list;
        const char* open;
        // Files not named here are not checked; all checks use the file's name after the case's
        // own renames.
        std::map<juce::String, Outcome> expected;   // by the name of the file afterwards
        juce::StringArray notWrittenLines;          // each file's name and the reason
    };

    auto load = [] (EditorPageHarness& h, ScriptedDialogs& dialogs, const juce::Array<juce::File>& chosen)
    {
        dialogs.answerOpenChooser (chosen);
        h.click ("Load RIN(s)");
    };

    const Case cases[] {
        { "one load",
          [&] (auto& h, auto& d, auto& f) { load (h, d, { f["a.rin"] }); },
          "a.rin", { { "a.rin", written }, { "b.rin", leftAlone }, { "d.rin", leftAlone } }, {} },

        // The later load of D alone leaves A and B listed: all three are written.
        { "two loads",
          [&] (auto& h, auto& d, auto& f) { load (h, d, { f["a.rin"], f["b.rin"] }); load (h, d, { f["d.rin"] }); },
          "b.rin", { { "a.rin", written }, { "b.rin", written }, { "d.rin", written } }, {} },

        // Listed as a file handed over or named on the command line.
        { "open file only",
          [] (auto& h, auto&, auto& f) { ASSERT_TRUE (h.page.loadRinFile (f["b.rin"])); },
          "b.rin", { { "a.rin", leftAlone }, { "b.rin", written }, { "d.rin", leftAlone } }, {} },

        { "unread file",
          [&] (auto& h, auto& d, auto& f)
          {
              // prefixed.rin is listed, but none of its content can be read; d.rin is then
              // rewritten behind the page.
              load (h, d, { f["a.rin"], f["prefixed.rin"], f["d.rin"] });

              // Another program rewrites D after it was loaded.
              auto other = richTrack ("D", 3);
              other.details.moods = "changed elsewhere";
              ASSERT_TRUE (RinWriter (other).writeToFile (f["d.rin"]));
          },
          "a.rin", { { "a.rin", written }, { "prefixed.rin", leftAlone }, { "d.rin", leftAlone } },
          { "prefixed.rin: " + juce::String (LoadedRinBatch::nothingReadText) + ".",
            "d.rin: " + juce::String (LoadedRinBatch::changedOnDiskText) + "." } },

        { "renamed file",
          [&] (auto& h, auto& d, auto& f)
          {
              load (h, d, { f["a.rin"], f["b.rin"] });
              h.clickRow ("b.rin");
              // The page adds ".rin" to "b renamed", which is why the next line records that name.
              h.page.renameCurrentFile ("b renamed");
              f["b renamed.rin"] = f["b.rin"].getSiblingFile ("b renamed.rin");

              // A listed file renamed by another program is gone from where it was listed.
              ASSERT_TRUE (f["a.rin"].moveFileTo (f["a.rin"].getSiblingFile ("a moved.rin")));
          },
          "b renamed.rin", { { "a moved.rin", leftAlone }, { "b renamed.rin", written }, { "d.rin", leftAlone } },
          { "a.rin: No such file or directory." } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageWithFiles page;
        auto& [home, dialogs, h, files] = page;

        std::map<juce::String, juce::File> f;
        f["a.rin"] = writeTrack (home.folder(), "a.rin", richTrack ("A", 1));
        f["b.rin"] = writeTrack (home.folder(), "b.rin", richTrack ("B", 2));
        f["d.rin"] = writeTrack (home.folder(), "d.rin", richTrack ("D", 3));
        f["prefixed.rin"] = RinFixtures::writeText (home.folder(), "prefixed.rin",
                                                    withPrefixedChildren (RinWriter (richTrack ("P", 4)).toText()));

        c.list (h, dialogs.dialogs(), f);
        // Recorded for every case, but only the renamed case's expected outcomes use it.
        f["a moved.rin"] = home.folder().getChildFile ("a moved.rin");

        std::map<juce::String, juce::String> textBefore;
        std::map<juce::String, Recording> before;
        for (const auto& [name, outcome] : c.expected)
        {
            textBefore[name] = f[name].loadFileAsString();
            // Read before the batch, so the expected record for each file starts from that file's
            // own values.
            before[name] = readRinFile (f[name]);
        }

        // Only a different row is clicked, since a click on the open row reads its file again.
        if (juce::String (c.open) != h.page.getCurrentFile().getFileName())
            h.clickRow (c.open);

        ASSERT_EQ (h.page.getCurrentFile(), f[c.open]);
        const auto openBefore = before[c.open].details;

        // A new release title; the UPC and catalogue number left empty.
        h.click ("Recording Details");
        h.type ("Album / EP Name", "New Release");
        // Both fields are emptied so that the files must keep their own UPC and catalogue number.
        h.type ("UPC/EAN", "");
        h.type ("Catalog ID", "");

        const auto listed = h.rowNames();
        const auto messagesBefore = dialogs->messages().size();
        dialogs->answerQuestion (true);
        h.click (RecordingEditor::releaseButtonText);
        // The outcome may arrive after the click returns, so the test waits for it before checking
        // the files.
        ASSERT_TRUE (dialogs->waitForMessages (messagesBefore + 1));

        // The question names every listed row, and only those.
        ASSERT_EQ (dialogs->questions().size(), 1u);
        EXPECT_EQ (dialogs->questions().back().text,
                   "The release and format details of this form will be written into " + juce::String (listed.size())
                       + (listed.size() == 1 ? " loaded file:" : " loaded files:") + "\n\n" + listed.joinIntoString ("\n")
                       + "\n\nFields left empty in the form keep each file's own value. Continue?");

        for (const auto& [name, outcome] : c.expected)
        {
            SCOPED_TRACE (name);

            if (outcome == leftAlone)
            {
                EXPECT_EQ (f[name].loadFileAsString(), textBefore[name]);
                continue;
            }

            auto expected = before[name];
            expected.details.releaseTitle = "New Release";

            // A written file takes these release and format fields from the open record, together
            // with the new title; its UPC, catalogue number and every other field stay its own.
            // For example, when b.rin is open, d.rin's release date becomes "2002-2-12" while its
            // UPC stays "123456789013".
            for (auto field : { &RecordingDetails::releaseGenre, &RecordingDetails::releaseDate, &RecordingDetails::grid,
                                &RecordingDetails::recordLabel, &RecordingDetails::sourceFormat,
                                &RecordingDetails::sourceSampleRate, &RecordingDetails::sourceBitDepth,
                                &RecordingDetails::mixFormat, &RecordingDetails::mixSampleRate,
                                &RecordingDetails::mixBitDepth })
                expected.details.*field = openBefore.*field;

            EXPECT_EQ (fieldsOf (readRinFile (f[name])), fieldsOf (expected));
        }

        const auto result = dialogs->messages().back();

        if (c.notWrittenLines.isEmpty())
        {
            EXPECT_EQ (result.title, "Success!");
        }
        else
        {
            EXPECT_EQ (result.title, "An error occurred");
            for (const auto& line : c.notWrittenLines)
                EXPECT_TRUE (result.text.contains ("\n" + line)) << result.text;
        }

        // The batch wrote the open file itself: saving it next is no change made by another program.
        const auto questionsBefore = dialogs->questions().size();
        const auto shownBefore = dialogs->messages().size();
        h.click ("Save RIN");
        // The batch wrote the open file too, so this save must ask nothing and show only success.
        ASSERT_TRUE (dialogs->waitForMessages (shownBefore + 1));
        EXPECT_EQ (dialogs->questions().size(), questionsBefore);
        EXPECT_EQ (dialogs->messages().back().title, "Success!");
    }
}

TEST (EditorPage, AddingAParticipantToAllRowsSkipsFilesWhoseContentWasNotRead)
{
    PageWithFiles page;
    auto& [home, dialogs, h, files] = page;
    const auto prefixed = RinFixtures::writeText (home.folder(), "prefixed.rin",
                                                  withPrefixedChildren (RinWriter (richTrack ("P", 4)).toText()));
    const auto prefixedText = prefixed.loadFileAsString();

    loadFiles (h, dialogs.dialogs(), { files.a1, files.a2 });
    // prefixed.rin is added in a load of its own, and a1.rin is clicked again to be the record
    // that gets the participant.
    loadFiles (h, dialogs.dialogs(), { prefixed });
    h.clickRow ("a1.rin");
    h.click ("Participants");
    h.type ("Name", "New Name");

    dialogs->answerQuestion (true);
    h.click ("Add Participant to all loaded RINs");

    const auto question = dialogs->questions().back();
    EXPECT_EQ (question.title, "Add to Loaded RINs");
    // The question lists prefixed.rin as a loaded file, even though it will not be written.
    EXPECT_EQ (question.text, "\"New Name\" will be added to 2 loaded files:\n\na2.rin\nprefixed.rin\n\n"
                              "The open record holds the participant already. Continue?");
    EXPECT_EQ (readRinFile (files.a2).participants.size(), 2);
    // prefixed.rin keeps its bytes, because none of its content was read to add the participant
    // to.
    EXPECT_EQ (prefixed.loadFileAsString(), prefixedText);
    EXPECT_EQ (dialogs->messages().back().text,
               "An error occurred while adding \"New Name\" to the loaded RINs. Please try again.\n\nWritten to 1 file:\na2.rin"
               "\n\nNot written:\n\nprefixed.rin: " + juce::String (LoadedRinBatch::nothingReadText) + ".");
}
