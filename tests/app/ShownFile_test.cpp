/*
 * Starts the whole application in this process with the test flag and checks what its editor page
 * holds after a file is shown. It also checks what happens when a file arrives from outside while
 * edits are unsaved, a modal dialog is open or a box is open. RunningApplication starts the app,
 * waits for the pages and switches to the editor. It then offers the ways a file reaches it: the
 * scripted open chooser, a row click, a hand-over as from a second instance, and the New RIN
 * button. Page state is compared as the text RinWriter would save from it.
 */
#include "app/Application.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "editor/RecentProjectButton.h"
#include "publishing/UploadPageHarness.h"
#include "support/ClientStandin.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/RinFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredSession.h"
#include "support/TemporaryFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

// What the editor shows after a file depends on that file alone, whatever was
// shown before it and whichever way the file reached the window.
namespace
{
    /** The application started in this process with its editor page shown. */
    class RunningApplication
    {
    public:
        // Waits for the first page the app selects itself before clicking "Prepare Credits", so
        // that selection cannot arrive after the click and replace the editor.
        explicit RunningApplication (ScriptedDialogs& scripted) : dialogs (scripted)
        {
            application.start ({ "--enable-tests" });
            // The main component belongs to the window; the pointer is used only until shutdown.
            main = application.getMainWindow()->getMainComponent();

            // The pages select their first page once they exist; the editor is
            // chosen after that, as a user would.
            EXPECT_TRUE (pumpUntil ([&] { return main->arePagesBuilt() && main->getHeader().getPageHeading() == "Published Credits"; }));
            click (*main->getNavigationButton ("Prepare Credits"));
            EXPECT_TRUE (pumpUntil ([&] { return main->getPageViewport().getViewedComponent() == &page(); }));
        }

        // Shutting down in the destructor lets the next case start a new application in the same
        // process.
        ~RunningApplication()
        {
            application.shutdown();
        }

        EditorContainer& page() { return main->getEditorPage(); }

        void clickPageButton (const juce::String& id)
        {
            click (requireComponent<juce::Button> (page(), id));
            settle();
        }

        // The answer is queued before the click, since the chooser opens as a result of it.
        void load (const juce::Array<juce::File>& files)
        {
            dialogs.answerOpenChooser (files);
            clickPageButton ("Load RIN(s)");
        }

        void clickRow (const juce::String& name)
        {
            // Recent-file rows are matched by their name, the file name; the first match is
            // clicked.
            for (auto* row : findAllComponents<RecentProjectButton> (page()))
            {
                if (row->getName() == name)
                {
                    click (*row);
                    settle();
                    return;
                }
            }

            // A missing row fails the test but lets it go on.
            ADD_FAILURE() << "no row " << name;
        }

        void handOver (const juce::File& file)
        {
            // Passes the path the way a second instance's command line arrives, then lets posted
            // changes through.
            application.anotherInstanceStartedWith ({ file.getFullPathName() });
            settle();
        }

        /** The document that saving what the page holds would write. */
        juce::String writtenDocument()
        {
            // Serialising the record turns any difference in a saved field into unequal text.
            return RinWriter (page().getDocument().getRecord()).toText();
        }

        /** Lets the boxes' posted change messages arrive. */
        static void settle()
        {
            pumpPostedMessages();
        }

        juce::TextEditor& artistField()
        {
            return requireComponent<juce::TextEditor> (page(), "Artist Name");
        }

        Application application;
        MainComponent* main = nullptr;

    private:
        ScriptedDialogs& dialogs;
    };

    /** A file that fills every field against one that fills only the two
        required ones. */
    struct FullAndNearlyEmpty
    {
        // Both writes are checked, as every test below needs the two files on disk.
        FullAndNearlyEmpty()
        {
            Recording nearlyEmpty;
            nearlyEmpty.details = RecordingDetails ("Bo Quiet", "Hush");
            // The full file uses the typical fixture recording, whose artist the tests below read
            // back as "Ada Lane".
            EXPECT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (full));
            EXPECT_TRUE (RinWriter (nearlyEmpty).writeToFile (sparse));
        }

        TemporaryFolder folder;
        juce::File full { folder.getFolder().getChildFile ("full.rin") };
        juce::File sparse { folder.getFolder().getChildFile ("sparse.rin") };
    };
}

//==============================================================================
TEST (ShownFile, WhatTheEditorHoldsAfterAFileDependsOnThatFileAlone)
{
    ClientStandin::fresh();
    TemporaryHome home;
    FullAndNearlyEmpty files;

    struct Way
    {
        const char* name;
        std::function<void (RunningApplication&, const FullAndNearlyEmpty&)> showFull;
        std::function<void (RunningApplication&, const FullAndNearlyEmpty&)> showSparse;
    };

    // Each way shows the full file and then the sparse one by the same route; for "row click" the
    // full load puts both files among the rows, and showing the sparse one loads it and clicks its
    // row.
    const Way ways[] = {
        { "row click",
          [] (auto& app, auto& f) { app.load ({ f.full, f.sparse }); },
          [] (auto& app, auto& f) { app.load ({ f.sparse }); app.clickRow ("sparse.rin"); } },
        { "Load RIN(s)",
          [] (auto& app, auto& f) { app.load ({ f.full }); },
          [] (auto& app, auto& f) { app.load ({ f.sparse }); } },
        { "a file handed over",
          [] (auto& app, auto& f) { app.load ({ f.full }); },
          [] (auto& app, auto& f) { app.handOver (f.sparse); } },
        { "New RIN",
          [] (auto& app, auto& f) { app.load ({ f.full }); },
          [] (auto& app, auto&)   { app.clickPageButton ("New RIN"); } },
    };

    // Two fresh applications per way: one shows only the sparse file, the other the full file and
    // then the sparse one; equal text shows nothing from the full file stayed.
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.name);
        // A new installation per way, so queued answers and recorded questions belong to that way
        // alone.
        ScriptedDialogs::Installation dialogs;
        juce::String alone, fullDocument, afterFull;

        {
            RunningApplication app (dialogs.dialogs());
            way.showSparse (app, files);
            alone = app.writtenDocument();
        }

        {
            RunningApplication app (dialogs.dialogs());
            way.showFull (app, files);
            fullDocument = app.writtenDocument();
            way.showSparse (app, files);
            afterFull = app.writtenDocument();

            // What is shown counts as saved: nothing is asked before it is replaced.
            EXPECT_EQ (app.application.getMainWindow()->askToSaveChanges(),
                       RinDocument::SaveResult::nothingToSave);
        }

        // The full document must differ, or the equality below would prove nothing.
        EXPECT_NE (fullDocument, alone);
        EXPECT_EQ (afterFull, alone);
        // No step asked a question, in either application.
        EXPECT_TRUE (dialogs->questions().empty());
    }
}

//==============================================================================
namespace
{
    /** Runs the message loop until every message posted so far, and every
        message those post in turn, has arrived. */
    void deliverQueuedMessages()
    {
        // Each marker posted with callAsync queues behind every message posted before it, so
        // waiting for it delivers those; what they post comes after it and is caught by the next
        // round, three rounds in all.
        for (int round = 0; round < 3; ++round)
        {
            bool arrived = false;
            juce::MessageManager::callAsync ([&] { arrived = true; });
            ASSERT_TRUE (pumpUntil ([&] { return arrived; }));
        }
    }
}

TEST (FileFromOutside, AFileHandedOverAsksAboutUnsavedChangesFirst)
{
    ClientStandin::fresh();
    TemporaryHome home;
    FullAndNearlyEmpty files;

    using Answer = Dialogs::Answer;
    struct Case { const char* name; Answer answer; bool opens; const char* fullOnDisk; };
    // The first answer stands for OK, the second for Don't Save; fullOnDisk is the artist the full
    // file holds afterwards, "Edited" only when the edit was saved.
    const Case cases[] = {
        { "OK saves, then opens",  Answer::first,  true,  "Edited" },
        { "Don't Save opens",      Answer::second, true,  "Ada Lane" },
        { "Cancel opens nothing",  Answer::cancel, false, "Ada Lane" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Rewritten each case, because the OK case saved "Edited" into it.
        ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (files.full));
        ScriptedDialogs::Installation dialogs;
        RunningApplication app (dialogs.dialogs());
        app.load ({ files.full });
        // An unsaved edit, so the hand-over has something to ask about.
        app.artistField().setText ("Edited", false);

        // Queued before the hand-over, since the question is asked as a result of it.
        dialogs->answerQuestion (c.answer);
        app.handOver (files.sparse);

        EXPECT_EQ (dialogs->questions().size(), 1u);
        EXPECT_EQ (readRinFile (files.full).details.artistName, c.fullOnDisk);
        // Only an answer other than cancel opens the sparse file; a cancel keeps the full file and
        // its edit on the page.
        EXPECT_EQ (app.page().getCurrentFile(), c.opens ? files.sparse : files.full);
        EXPECT_EQ (app.artistField().getText(), c.opens ? "Bo Quiet" : "Edited");
        // The editor page stays shown whatever the answer.
        EXPECT_EQ (app.main->getPageViewport().getViewedComponent(), &app.page());
    }
}

TEST (FileFromOutside, AFileHandedOverWhileADialogIsOpenWaitsForItToClose)
{
    ClientStandin::fresh();
    TemporaryHome home;
    FullAndNearlyEmpty files;
    ScriptedDialogs::Installation dialogs;
    RunningApplication app (dialogs.dialogs());
    app.load ({ files.full });

    // A dialog of an action under way, such as a save's chooser.
    juce::Component dialog;
    // A plain component in modal state is enough to hold the hand-over back.
    dialog.enterModalState (false);

    app.handOver (files.sparse);
    // Still the full file while the modal component is open.
    EXPECT_EQ (app.page().getCurrentFile(), files.full);

    dialog.exitModalState (0);
    // Closing it lets the held file open without another hand-over.
    EXPECT_TRUE (pumpUntil ([&] { return app.page().getCurrentFile() == files.sparse; }));
    EXPECT_EQ (app.artistField().getText(), "Bo Quiet");
}

TEST (FileFromOutside, AFileHandedOverWhileABoxIsOpenWaitsForItToClose)
{
    ClientStandin::fresh();
    TemporaryHome home;

    // Each box acts on what it was opened for; the file handed over meanwhile
    // opens once the box has closed.
    struct Case
    {
        const char* name;
        std::function<void (RunningApplication&, ScriptedDialogs&)> open, close;
    };

    // The upload page is whatever the viewport shows once its navigation button has been clicked.
    auto uploadPage = [] (RunningApplication& app) -> juce::Component&
    {
        return *app.main->getPageViewport().getViewedComponent();
    };

    // Opens the upload page and selects one RIN, waiting until a component named by the file's
    // full path shows it was taken in.
    auto selectForUpload = [uploadPage] (RunningApplication& app, ScriptedDialogs& dialogs, const juce::File& file)
    {
        click (*app.main->getNavigationButton ("Upload Credits"));
        dialogs.answerOpenChooser ({ file });
        click (requireComponent<juce::Button> (uploadPage (app), "SELECT RINS"));
        ASSERT_TRUE (pumpUntil ([&] { return findComponent (uploadPage (app), file.getFullPathName()) != nullptr; }));
    };

    FullAndNearlyEmpty files;
    const auto picture = UploadFixtures::writePng (files.folder.getFolder(), "cover.png", juce::Colours::red);
    const auto renamed = files.folder.getFolder().getChildFile ("Renamed.rin");

    const Case cases[] = {
        { "rename box",
          [] (RunningApplication& app, ScriptedDialogs&)
          {
              app.main->createComponentSnapshot (app.main->getLocalBounds());
              click (app.main->getHeader().getRenameButton());
          },
          [] (RunningApplication& app, ScriptedDialogs&)
          {
              // Types "Renamed" over the whole name and confirms, which moves the full file to
              // Renamed.rin.
              auto& box = app.main->getRenameBox();
              auto& name = requireComponent<juce::TextEditor> (box, "Rename File");
              name.selectAll();
              name.insertTextAtCaret ("Renamed");
              click (box.getOkButton());
          } },
        { "album box",
          [] (RunningApplication& app, ScriptedDialogs&) { app.clickPageButton ("Create Album from RIN..."); },
          [] (RunningApplication& app, ScriptedDialogs& dialogs)
          {
              dialogs.answerQuestion (true);   // "Entered data will be lost"
              app.clickPageButton ("Cancel Album");
          } },
        { "description box",
          [&] (RunningApplication& app, ScriptedDialogs& dialogs)
          {
              selectForUpload (app, dialogs, files.full);
              click (requireComponent<juce::Button> (requireComponent (uploadPage (app), "Release 1"), "Add Description"));
          },
          [uploadPage] (RunningApplication& app, ScriptedDialogs&)
          {
              click (requireComponent<juce::Button> (requireComponent (uploadPage (app), "Description"), "Save"));
          } },
        { "attribution box",
          [&] (RunningApplication& app, ScriptedDialogs& dialogs)
          {
              selectForUpload (app, dialogs, files.full);
              dialogs.answerOpenChooser ({ picture });
              dialogs.answerQuestion (true);   // the picture needs a credit
              click (requireComponent<juce::Button> (requireComponent (uploadPage (app), files.full.getFullPathName()),
                                                     "Attach Image"));
          },
          [uploadPage] (RunningApplication& app, ScriptedDialogs&)
          {
              click (requireComponent<juce::Button> (requireComponent (uploadPage (app), "Image Attribution"), "CANCEL"));
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Removes the previous case's renamed file, so the checks at the end see only this case.
        renamed.deleteFile();
        // Rewritten each case, since the rename box case moves it away.
        ASSERT_TRUE (RinWriter (RinFixtures::typicalRecording()).writeToFile (files.full));
        ScriptedDialogs::Installation dialogs;
        RunningApplication app (dialogs.dialogs());
        app.load ({ files.full });

        c.open (app, dialogs.dialogs());
        ASSERT_TRUE (app.main->isBoxOpen());
        // Kept so the test can check that the hand-over leaves this page, box and all, in the
        // viewport.
        auto* pageWithBox = app.main->getPageViewport().getViewedComponent();

        // Opened at once when nothing holds it back.
        app.handOver (files.sparse);

        // While the box is open the handed-over file waits: box, page, file and artist are all as
        // before.
        EXPECT_TRUE (app.main->isBoxOpen());
        EXPECT_EQ (app.main->getPageViewport().getViewedComponent(), pageWithBox);
        EXPECT_EQ (app.page().getCurrentFile(), files.full);
        EXPECT_EQ (app.artistField().getText(), "Ada Lane");

        c.close (app, dialogs.dialogs());
        // Closing the box lets the waiting file open, and the editor is shown again.
        EXPECT_TRUE (pumpUntil ([&] { return app.page().getCurrentFile() == files.sparse; }));
        EXPECT_EQ (app.artistField().getText(), "Bo Quiet");
        EXPECT_EQ (app.main->getPageViewport().getViewedComponent(), &app.page());

        // The rename reached the file it was opened for, and only that one.
        EXPECT_TRUE (files.sparse.existsAsFile());
        EXPECT_EQ (renamed.existsAsFile(), juce::String (c.name) == "rename box");
        // Exactly one of the two exists: the rename moved the full file, and any other box left it
        // in place.
        EXPECT_NE (files.full.existsAsFile(), renamed.existsAsFile());
    }
}

TEST (FileFromOutside, LeavingTheUploadPageClosesItsAttributionBox)
{
    ClientStandin::fresh();
    TemporaryHome home;
    FullAndNearlyEmpty files;
    const auto picture = UploadFixtures::writePng (files.folder.getFolder(), "cover.png", juce::Colours::red);
    ScriptedDialogs::Installation dialogs;
    RunningApplication app (dialogs.dialogs());

    click (*app.main->getNavigationButton ("Upload Credits"));
    auto& upload = *app.main->getPageViewport().getViewedComponent();
    dialogs->answerOpenChooser ({ files.full });
    click (requireComponent<juce::Button> (upload, "SELECT RINS"));
    ASSERT_TRUE (pumpUntil ([&] { return findComponent (upload, files.full.getFullPathName()) != nullptr; }));

    dialogs->answerOpenChooser ({ picture });
    dialogs->answerQuestion (true);
    click (requireComponent<juce::Button> (requireComponent (upload, files.full.getFullPathName()), "Attach Image"));
    auto& attribution = requireComponent (upload, "Image Attribution");
    ASSERT_TRUE (attribution.isVisible());

    // Going to another page closes the attribution box, and the main component no longer counts a
    // box as open.
    click (*app.main->getNavigationButton ("Export PDF"));
    EXPECT_FALSE (attribution.isVisible());
    EXPECT_FALSE (app.main->isBoxOpen());

    click (*app.main->getNavigationButton ("Upload Credits"));
    // Coming back does not bring the box back.
    EXPECT_FALSE (attribution.isVisible());
}

TEST (FileFromOutside, StartingWithAFileEndsOnItsPage)
{
    // Kept as a reference so an account can be added for the kept-session round.
    auto& standin = ClientStandin::fresh();
    FullAndNearlyEmpty files;

    // Without a session the page waits behind the log-in form; with a kept
    // session the log-in made at start leaves it in place.
    for (auto keptSession : { false, true })
    {
        SCOPED_TRACE (keptSession ? "kept session" : "log-in form");
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;

        if (keptSession)
        {
            standin.addAccount ("ada@vellum.test", "secret", "Ada", "Lane");
            const auto session = standin.openSession ("ada@vellum.test");
            ASSERT_TRUE (storeSessionFile (session.userId, session.token, true));
        }

        Application application;
        // The file path follows the test flag, as on the command line of a start with a file.
        application.start ({ "--enable-tests", files.full.getFullPathName() });
        auto* main = application.getMainWindow()->getMainComponent();

        // Waits until the log-in form is shown without a session and hidden with one.
        ASSERT_TRUE (pumpUntil ([&] { return main->arePagesBuilt() && main->getLoginView().isVisible() != keptSession; }));
        // Lets any page selection posted during start run, so the checks below see where the app
        // finally settles.
        deliverQueuedMessages();

        // The editor ends in front with its heading and button ticked, while "Published Credits",
        // the page a start without a file shows first, is left unticked.
        EXPECT_EQ (main->getPageViewport().getViewedComponent(), &main->getEditorPage());
        EXPECT_EQ (main->getHeader().getPageHeading(), "Prepare Credits");
        EXPECT_TRUE (main->getNavigationButton ("Prepare Credits")->getToggleState());
        EXPECT_FALSE (main->getNavigationButton ("Published Credits")->getToggleState());
        EXPECT_EQ (main->getEditorPage().getCurrentFile(), files.full);
        EXPECT_EQ (requireComponent<juce::TextEditor> (main->getEditorPage(), "Artist Name").getText(), "Ada Lane");

        // The file counts as saved: nothing is asked before it is replaced.
        EXPECT_EQ (application.getMainWindow()->askToSaveChanges(), RinDocument::SaveResult::nothingToSave);
        EXPECT_TRUE (dialogs->questions().empty());

        // Each round starts its own application, so this one is shut down first.
        application.shutdown();
    }
}
