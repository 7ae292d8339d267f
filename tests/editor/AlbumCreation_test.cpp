/*
 * Drives the editor page through the album popover: choosing a folder, naming and ordering tracks,
 * and answering the questions that follow. Every dialog is answered from a script queued
 * beforehand. AlbumPage starts each test with one saved recording loaded, and its create step
 * queues the folder and the answers before clicking "Create" and pumping the message loop. The
 * tests then read the written files back and compare the page's rows, its open file and the dialog
 * texts. A few tests call AlbumFiles directly to check how titles become file names.
 */
#include "EditorPageHarness.h"

#include "documents/RinReader.h"
#include "editor/AlbumFiles.h"
#include "service/ServiceAddress.h"
#include "support/ClientStandin.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

namespace
{
    /** The page with one saved recording open, and a folder for the album. */
    struct AlbumPage
    {
        // Members are built in declaration order, so home exists before source is written into it.
        // The body runs last and queues the open-chooser answer before the click that asks for it.
        AlbumPage()
        {
            dialogs->answerOpenChooser ({ source });
            h.click ("Load RIN(s)");
        }

        // The popover is dereferenced without a check, so call this only once open() has made it.
        AlbumCreationPopover& popover() { return *h.findFirst<AlbumCreationPopover>(); }

        void open()
        {
            h.click ("Create Album from RIN...");
            ASSERT_TRUE (popover().isVisible());
        }

        // Empty rows are added until there is one per title. Passing false to setText changes each
        // name field without sending a change message.
        void setTitles (const juce::StringArray& titles)
        {
            auto& list = popover().getTrackList();
            while (list.getNumTracks() < titles.size())
                list.addTrack ({});

            for (int i = 0; i < titles.size(); ++i)
                list.getRow (i)->nameField.setText (titles[i], false);
        }

        /** "Create" with the folder to choose, then the answers to the questions that follow. */
        void create (const juce::File& folder, std::initializer_list<bool> answers = {})
        {
            // The answers are queued before the click because the dialogs open during it: first
            // the folder, then each question answer in turn. The pump afterwards lets the work the
            // click started run.
            dialogs->answerDirectoryChooser (folder);
            for (auto answer : answers)
                dialogs->answerQuestion (answer);

            requireComponent<juce::Button> (popover(), "Create").triggerClick();
            EditorPageHarness::pump();
        }

        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        EditorPageHarness h;
        juce::File source { writeTrack (home.folder(), "source.rin", makeTrack ("Artist", "Intro", "Old Album", "7")) };
        juce::File albumFolder { home.folder().getChildFile ("album") };
    };
}

//==============================================================================
TEST (AlbumCreation, TracksReorderedWriteNumberedFilesListThemAndOpenTheFirst)
{
    AlbumPage a;
    ASSERT_TRUE (a.albumFolder.createDirectory());
    a.open();

    // The popover starts with the loaded recording's title as its only track.
    EXPECT_EQ (a.popover().getTrackList().getTrackNames(), juce::StringArray ({ "Intro" }));
    requireComponent<juce::TextEditor> (a.popover(), "Album Title").setText ("New Album", false);
    a.setTitles ({ "Intro", "Song", "Outro" });

    // The second row moves up: "Song" becomes track 1.
    a.popover().getTrackList().getRow (1)->upButton->triggerClick();
    EditorPageHarness::pump();
    EXPECT_EQ (a.popover().getTrackList().getTrackNames(), juce::StringArray ({ "Song", "Intro", "Outro" }));

    // The one answer goes to the keep-or-delete question about the source.
    a.create (a.albumFolder, { true });   // keep the source file

    // Files are numbered by the final row order, two digits wide, so the moved "Song" becomes "01
    // - Song.rin". Each file also takes the new album title, while artist, participant and
    // equipment carry over from the source.
    const juce::StringArray expected { "01 - Song.rin", "02 - Intro.rin", "03 - Outro.rin" };
    for (int i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i]);
        auto record = readRinFile (a.albumFolder.getChildFile (expected[i]));
        EXPECT_EQ (record.details.trackNumber, juce::String (i + 1));
        EXPECT_EQ (record.details.artistName, "Artist");
        EXPECT_EQ (record.details.releaseTitle, "New Album");
        ASSERT_EQ (record.participants.size(), 1);
        EXPECT_EQ (record.participants[0].name, "Ann Singer");
        EXPECT_EQ (record.equipment, juce::StringArray ({ "Tape Machine" }));
    }

    EXPECT_EQ (readRinFile (a.albumFolder.getChildFile ("01 - Song.rin")).details.title, "Song");
    // The page lists a new file by its title, so the row reads "Song.rin" while the file is "01 -
    // Song.rin". The kept source stays listed, the first new file is opened and the popover
    // closes.
    EXPECT_TRUE (a.h.rowNames().contains ("Song.rin"));
    EXPECT_TRUE (a.h.rowNames().contains ("source.rin"));
    EXPECT_EQ (a.h.page.getCurrentFile(), a.albumFolder.getChildFile ("01 - Song.rin"));
    EXPECT_TRUE (a.source.existsAsFile());
    EXPECT_FALSE (a.popover().isVisible());

    // "Keep" and "Delete" say what each answer does to the original.
    const auto question = a.dialogs->questions().back();
    EXPECT_EQ (question.title, "Album Created Successfully");
    EXPECT_EQ (question.text, "Your original copy still exists at:\n" + a.source.getFullPathName() + "\nWould you like to keep it?");
    EXPECT_EQ (question.firstButton, "Keep");
    EXPECT_EQ (question.secondButton, "Delete");
}

TEST (AlbumCreation, TheUserIsToldTheAlbumExistsBeforeAnyQuestionFollows)
{
    // Messages stay open until closed, as the program's message boxes do
    // until "Ok" is clicked.
    AlbumPage a;
    ASSERT_TRUE (a.albumFolder.createDirectory());
    // The typed tempo leaves the source edited, which is why a question about saving it follows
    // the album.
    a.h.type ("Tempo", "99");
    a.open();
    requireComponent<juce::TextEditor> (a.popover(), "Album Title").setText ("New Album", false);
    a.setTitles ({ "Intro", "Song" });
    a.dialogs->keepMessagesOpen();
    a.create (a.albumFolder, { true });   // keep the source
    a.dialogs->answerQuestion (Dialogs::Answer::second);   // then do not save its edit

    // While the success message is open, nothing is asked and the source stays the current file.
    ASSERT_EQ (a.dialogs->messages().size(), 1u);
    EXPECT_EQ (a.dialogs->messages().back().title, "Success!");
    EXPECT_TRUE (a.dialogs->questions().empty()) << "nothing is asked while the news is open";
    EXPECT_EQ (a.h.page.getCurrentFile(), a.source);

    ASSERT_TRUE (a.dialogs->closeMessage());
    // Closing the message lets both questions follow in turn: keep the source, then save its edit.
    // Afterwards the first new file is open, and closeMessage returning false shows that no
    // message was left.
    ASSERT_TRUE (pumpUntil ([&] { return a.dialogs->questions().size() == 2; }));
    a.h.pump();

    EXPECT_EQ (a.dialogs->questions()[0].title, "Album Created Successfully");
    EXPECT_EQ (a.dialogs->questions()[1].text, "Save changes to \"source.rin\"?");
    EXPECT_EQ (a.h.page.getCurrentFile(), a.albumFolder.getChildFile ("01 - Intro.rin"));
    EXPECT_FALSE (a.dialogs->closeMessage());
}

TEST (AlbumCreation, BatchesNameEachFileByItsFileNameWithItsFolderWhereTwoShareAName)
{
    // After the album, the row "Song 3.rin" is the file "01 - Song 3.rin";
    // two rows "t1.rin" are files of two folders.
    AlbumPage a;
    ASSERT_TRUE (a.albumFolder.createDirectory());
    a.open();
    requireComponent<juce::TextEditor> (a.popover(), "Album Title").setText ("New Album", false);
    a.setTitles ({ "Song 3" });
    a.create (a.albumFolder, { true });

    // Two files of one name in different folders are loaded, so any list has to tell them apart by
    // folder.
    const auto x = writeTrack (a.home.folder().getChildFile ("x"), "t1.rin", makeTrack ("Artist", "X", "Other", "1"));
    const auto y = writeTrack (a.home.folder().getChildFile ("y"), "t1.rin", makeTrack ("Artist", "Y", "Other", "2"));
    a.dialogs->answerOpenChooser ({ x, y });
    a.h.click ("Load RIN(s)");
    a.h.clickRow ("Song 3.rin");
    ASSERT_EQ (a.h.rowNames().size(), 4);

    const auto inX = "t1.rin (in " + x.getParentDirectory().getFullPathName() + ")";
    const auto inY = "t1.rin (in " + y.getParentDirectory().getFullPathName() + ")";

    // The album rename is confirmed with a queued yes. The question and the message that follows
    // must each name every file on its own line: by its file name, by name plus folder where two
    // share one, and never by the row title "Song 3.rin".
    a.h.type ("Album / EP Name", "Renamed Album");
    a.dialogs->answerQuestion (true);
    a.h.click (RecordingEditor::releaseButtonText);
    ASSERT_TRUE (a.dialogs->waitForMessages (2));

    for (const auto& text : { a.dialogs->questions().back().text, a.dialogs->messages().back().text })
    {
        SCOPED_TRACE (text);
        for (const auto& name : { juce::String ("01 - Song 3.rin"), juce::String ("source.rin"), inX, inY })
            EXPECT_TRUE (text.contains ("\n" + name + "\n") || text.endsWith ("\n" + name)) << name;

        EXPECT_FALSE (text.contains ("\nSong 3.rin"));
    }

    // "Add Participant to all loaded RINs" leaves the open file out; the
    // others hold the singer already.
    a.h.click ("Participants");
    a.dialogs->answerQuestion (true);
    a.h.click ("Add Participant to all loaded RINs");

    for (const auto& text : { a.dialogs->questions().back().text, a.dialogs->messages().back().text })
    {
        SCOPED_TRACE (text);
        // This list leaves the open file "01 - Song 3.rin" out entirely.
        for (const auto& name : { juce::String ("source.rin"), inX, inY })
            EXPECT_TRUE (text.contains ("\n" + name + "\n") || text.endsWith ("\n" + name)) << name;

        EXPECT_FALSE (text.contains ("Song 3.rin"));
    }
}

TEST (AlbumCreation, RowsOfReplacedFilesShowTheirNewTrackNumbers)
{
    AlbumPage a;
    ASSERT_TRUE (a.albumFolder.createDirectory());

    // A file of the name that the third title takes, numbered otherwise, is listed already.
    const auto earlier = writeTrack (a.albumFolder, "03 - Song.rin", makeTrack ("Artist", "Song", "Old Album", "5"));
    a.dialogs->answerOpenChooser ({ a.source, earlier });
    a.h.click ("Load RIN(s)");
    a.h.clickRow ("source.rin");

    a.open();
    requireComponent<juce::TextEditor> (a.popover(), "Album Title").setText ("New Album", false);
    a.setTitles ({ "Intro", "Outro", "Song" });
    // Two answers: replace the earlier file, then keep the source.
    a.create (a.albumFolder, { true, true });   // replace the earlier file, keep the source

    // Every row's number must match the number now in its file. The replaced file held 5 and now
    // holds 3, so its row must not show the old 5.
    for (auto* row : a.h.rows())
    {
        SCOPED_TRACE (row->getName());
        EXPECT_EQ (row->getTrackNumber(), trackNumberFromText (readRinFile (juce::File (row->getPath())).details.trackNumber));
    }

    EXPECT_EQ (readRinFile (earlier).details.trackNumber, "3");
}

TEST (AlbumCreation, EscapeClosesThePopoverAsCancelDoes)
{
    AlbumPage a;
    // The page goes on the desktop and must hold real focus, because the Escape key is delivered
    // through its window peer.
    a.h.page.addToDesktop (0);
    a.h.page.setVisible (true);
    a.h.page.toFront (true);
    ASSERT_TRUE (pumpUntil ([&] { return a.h.page.getPeer() != nullptr && a.h.page.getPeer()->isFocused(); }));

    // The popover takes the keys as it opens, so Escape reaches it at once;
    // from one of its fields it does the same.
    a.open();
    EXPECT_TRUE (pumpUntil ([&] { return a.popover().hasKeyboardFocus (true); }));

    struct Case { const char* name; bool fromField; bool discard; bool closed; };
    const Case cases[] = {
        { "Escape, then keep the rows", false, false, false },
        { "Escape in the album title, then discard", true, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The answer to the discard question is queued before Escape raises it. The first case
        // keeps the rows, so the popover is still open for the second case.
        a.dialogs->answerQuestion (c.discard);

        if (c.fromField)
        {
            auto& field = requireComponent<juce::TextEditor> (a.popover(), "Album Title");
            field.grabKeyboardFocus();
            ASSERT_TRUE (pumpUntil ([&] { return field.hasKeyboardFocus (false); }));
        }

        // Delivered as the window delivers a key: to the focused component, then up.
        ASSERT_NE (a.h.page.getPeer(), nullptr);
        a.h.page.getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::escapeKey));
        EditorPageHarness::pump();

        EXPECT_EQ (a.dialogs->questions().back().title, "Entered data will be lost");
        // Both routes raise the same question, and only a discard answer closes the popover.
        EXPECT_EQ (a.popover().isVisible(), ! c.closed);
    }
}

TEST (AlbumCreation, DroppingTheSourceDeletesItButNeverANewFile)
{
    AlbumPage a;
    a.open();
    requireComponent<juce::TextEditor> (a.popover(), "Album Title").setText ("B", false);
    a.setTitles ({ "Intro" });
    // Answering false to the keep question deletes the source and drops its row, while the new
    // file written into the same folder survives.
    a.create (a.home.folder(), { false });

    EXPECT_FALSE (a.source.exists());
    EXPECT_FALSE (a.h.rowNames().contains ("source.rin"));
    EXPECT_TRUE (a.home.folder().getChildFile ("01 - Intro.rin").existsAsFile());

    // Made again from the new file itself into the same folder: that file is
    // a target, so nothing is offered for deletion; the user is asked once
    // before the existing file is replaced.
    a.open();
    a.popover().getTrackList().clear();
    requireComponent<juce::TextEditor> (a.popover(), "Album Title").setText ("B", false);
    a.setTitles ({ "Intro" });
    // The true answer goes to the one question asked, about replacing the existing file.
    a.create (a.home.folder(), { true });

    EXPECT_TRUE (a.home.folder().getChildFile ("01 - Intro.rin").existsAsFile());
    EXPECT_EQ (a.dialogs->questions().back().title, "Files already exist");
    // The replaced file keeps a single row.
    EXPECT_EQ (a.h.rowNames().size(), 1);
}

TEST (AlbumCreation, ExistingTargetsAreListedOnceAndCancelWritesNothing)
{
    AlbumPage a;
    ASSERT_TRUE (a.albumFolder.createDirectory());
    auto taken = a.albumFolder.getChildFile ("02 - Two.rin");
    ASSERT_TRUE (taken.replaceWithText ("keep me"));

    a.open();
    requireComponent<juce::TextEditor> (a.popover(), "Album Title").setText ("B", false);
    a.setTitles ({ "One", "Two" });
    // The false answer declines replacing "02 - Two.rin". Nothing is written, not even the free
    // "01 - One.rin"; the old contents remain and the popover stays open.
    a.create (a.albumFolder, { false });

    ASSERT_EQ (a.dialogs->questions().size(), 1u);
    EXPECT_TRUE (a.dialogs->questions()[0].text.contains ("02 - Two.rin"));
    EXPECT_FALSE (a.albumFolder.getChildFile ("01 - One.rin").exists());
    EXPECT_EQ (taken.loadFileAsString(), "keep me");
    EXPECT_TRUE (a.popover().isVisible());
}

TEST (AlbumCreation, FilesThatCannotBeWrittenAreNamedWithTheSystemsReason)
{
    // The message names the service's contact page: its address is the stand-in's.
    ClientStandin::process();
    AlbumPage a;
    ASSERT_TRUE (a.albumFolder.createDirectory());
    a.open();
    requireComponent<juce::TextEditor> (a.popover(), "Album Title").setText ("B", false);
    a.setTitles ({ "One", "Two" });

    {
        // The folder is read-only only inside this block, for the create call.
        ScopedReadOnlyFolder protect (a.albumFolder);
        a.create (a.albumFolder);
    }

    // Each file that failed is listed with the system's reason, one per line, after the contact
    // address built from serviceRootUrl(). Nothing is left in the folder, and the popover stays
    // open for another try.
    ASSERT_EQ (a.dialogs->messages().size(), 1u);
    EXPECT_EQ (a.dialogs->messages()[0].title, "An error occurred");
    EXPECT_EQ (a.dialogs->messages()[0].text,
               "An error occurred while creating the album. Please try again, or let us know that you are "
               "experiencing this issue at " + serviceRootUrl() + "contact\n\nNot written:\n\n"
               "01 - One.rin: Permission denied.\n02 - Two.rin: Permission denied.");
    EXPECT_EQ (childFileNames (a.albumFolder), juce::StringArray());
    EXPECT_TRUE (a.popover().isVisible());
}

TEST (AlbumCreation, IncompleteFormsAreRefused)
{
    struct Case { const char* album; const char* title; };
    // An empty album title or an all-space album or track title counts as missing.
    const Case cases[] = { { "", "Intro" }, { "B", "   " }, { "   ", "Intro" } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("album '") + c.album + "' title '" + c.title + "'");
        AlbumPage a;
        a.open();
        requireComponent<juce::TextEditor> (a.popover(), "Album Title").setText (c.album, false);
        a.setTitles ({ c.title });
        requireComponent<juce::Button> (a.popover(), "Create").triggerClick();
        EditorPageHarness::pump();

        EXPECT_EQ (a.dialogs->messages().back().title, AlbumCreationPopover::missingFieldsTitle);
        // The home folder still holds only the source file, so nothing was written.
        EXPECT_EQ (a.home.folder().getNumberOfChildFiles (juce::File::findFiles), 1);   // only the source
    }
}

TEST (AlbumCreation, HostileTitlesStayInTheChosenFolder)
{
    struct Case { const char* title; const char* fileName; };
    // Slashes, backslashes and tabs become underscores while dots stay, so "../../escape" turns
    // into ".._.._escape", a name with no separator, and the target stays in the chosen folder.
    const Case cases[] = {
        { "../../escape", "01 - .._.._escape.rin" },
        { "a/b\\c", "01 - a_b_c.rin" },
        { "tab\there", "01 - tab_here.rin" },
    };

    // No folder is created here; only the built paths are compared.
    juce::File folder ("/tmp/album");

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        auto target = AlbumFiles::targetsIn (folder, { c.title })[0];
        EXPECT_EQ (target.getFileName(), c.fileName);
        EXPECT_EQ (target.getParentDirectory(), folder);
    }

    // Positions start at 0 and track numbers at 1, at least two digits wide, so position 99 gives
    // "100".
    EXPECT_EQ (AlbumFiles::fileNameFor (99, "Hundred"), "100 - Hundred.rin");

    // A title longer than a file name can hold is cut, the track number and ending kept.
    const auto longName = AlbumFiles::fileNameFor (2, juce::String::repeatedString ("t", 1000));
    // The cut keeps the whole name at 255 characters: 5 for "03 - ", 246 from the title and 4 for
    // ".rin".
    EXPECT_EQ (longName, "03 - " + juce::String::repeatedString ("t", 246) + ".rin");
}

TEST (AlbumCreation, RecordWithoutArtistOrTitleOpensNoPopover)
{
    // Nothing is loaded, so the page has no artist or title and must refuse to open the popover.
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    EditorPageHarness h;
    h.click ("Create Album from RIN...");

    EXPECT_EQ (dialogs->messages().back().title, "Not Enough Information Entered");
    auto* popover = h.findFirst<AlbumCreationPopover>();
    EXPECT_TRUE (popover == nullptr || ! popover->isVisible());
}
