#include "app/MainComponent.h"

#include "AppTestHelpers.h"
#include "documents/FileLocations.h"
#include "documents/SessionConfig.h"
#include "publishing/EntryRow.h"
#include "publishing/UploadPageHarness.h"
#include "service/ApiWrapper.h"
#include "service/UserSession.h"
#include "support/ClientStandin.h"
#include "support/ProgressWindows.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredSession.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
    /** The main window's content against a fresh stand-in, with the means to
        log in through the form and reach a page as a user does. */
    struct SessionEnd : public ::testing::Test
    {
        SessionEnd()
        {
            // A static reset, so what one test left in MainComponent does not reach the next.
            MainComponent::resetMaintenanceMessageForTesting();
            main.setSize (1300, 900);
        }

        ~SessionEnd() override
        {
            // Checked at teardown, so a test that leaves a dialog open fails even when its own
            // expectations passed.
            EXPECT_TRUE (pumpUntil (noModalWindow));
        }

        void logIn (const juce::String& email, const juce::String& password, const juce::String& name)
        {
            auto& view = main.getLoginView();
            // The journal keeps every request of the test, so the count taken before the log-in
            // lets the wait below tell a new list request from an earlier one.
            const auto loads = standin.journalFor ("GET recordings").size();
            typeInto (requireComponent<juce::TextEditor> (view, "EMAIL"), email);
            typeInto (requireComponent<juce::TextEditor> (view, "PASSWORD"), password);
            click (requireComponent<juce::Button> (view, "LOG IN"));
            // The header showing the full name is taken as the sign that the log-in went through.
            ASSERT_TRUE (pumpUntil ([&] { return main.getHeader().getUserName() == name; }));

            // The user's list follows the log-in.
            ASSERT_TRUE (pumpUntil ([&] { return standin.journalFor ("GET recordings").size() > loads
                                                              && ! main.getEntriesPage().isBusy(); }));
            // Dialogs must be closed first; then queued messages are run so callbacks posted by
            // the log-in are done before the caller acts.
            ASSERT_TRUE (pumpUntil (noModalWindow));
            pumpPostedMessages();
        }

        juce::Component& page (const juce::String& name)
        {
            // The returned component is the one in the viewport once its ID matches the page name.
            click (*main.getNavigationButton (name));
            EXPECT_TRUE (pumpUntil ([&] { return main.getPageViewport().getViewedComponent() != nullptr
                                                 && main.getPageViewport().getViewedComponent()->getComponentID() == name; }));
            return *main.getPageViewport().getViewedComponent();
        }

        /** Publishes a recording for the logged-in user through the client's own request. */
        juce::String publish (const juce::String& title)
        {
            // The body is built from the logged-in user's id, so a log-in must come before any
            // call to publish.
            int status = 0;
            const auto reply = ApiWrapper::sendJson ("surge/recordings",
                                                     R"({"user_id":")" + UserSession::getInstance().getCredentials().id
                                                     + R"(","title":")" + title + R"(","artist_name":"Ada Lane",)"
                                                     R"("albums":[{"album_title":"Roads","artist_name":"Ada Lane"}]})",
                                                     false, &status);
            EXPECT_EQ (status, 200);
            // The id field of the reply, returned as a string; the tests here do not use it.
            return juce::JSON::parse (reply)["id"].toString();
        }

        /** Shows the user's list again and waits until it holds count recordings. */
        bool reloadList (int count)
        {
            auto& published = page ("Published Credits");
            click (requireComponent<juce::Button> (published, "Search"));
            // The list counts as reloaded only when it holds exactly count rows and every dialog
            // has closed.
            return pumpUntil ([&] { return main.getEntriesPage().getRecordingsList().getNumRows() == count; })
                && pumpUntil (noModalWindow);
        }

        static juce::String storedToken()
        {
            // A fresh SessionConfig on each call, so no value read earlier is reused.
            SessionConfig config;
            return config.getSessionToken();
        }

        StandinClient& standin = ClientStandin::fresh();
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        MainComponent main { nullptr };
    };

    // With what the service said when it ended the session.
    const ScriptedDialogs::Message sessionEnded { juce::MessageBoxIconType::NoIcon, "Session ended",
                                                  "Your session has ended. Please log in again.\n\nSession expired" };
}

//==============================================================================
TEST_F (SessionEnd, AnEndedSessionAnswerEndsTheSessionAtTheLogInViewWhateverAsked)
{
    standin.addAccount ("ada@vellum.test", "correct horse", "Ada", "Lovelace");
    // The recording file is used by the upload and participant look-up actions.
    const auto file = UploadFixtures::writeRin (home.folder(), "night drive.rin", { "Night Drive", "Roads", "Ada Lane", "", "1", "1" });

    struct Action
    {
        const char* name;
        std::function<void()> run;
        bool toldSessionEnded;   // a log-out that finds the session over is what the user asked for
    };

    // Each action sends a request under the ended session; with two statuses in the loop below,
    // the five actions give ten runs.
    const Action actions[] = {
        { "list", [&] {
              auto& published = page ("Published Credits");
              click (requireComponent<juce::Button> (published, "Search"));
          }, true },
        { "upload", [&] {
              auto& uploadPage = page ("Upload Credits");
              dialogs->answerOpenChooser ({ file });
              click (requireComponent<juce::Button> (uploadPage, "SELECT RINS"));
              ASSERT_TRUE (pumpUntil ([&] { return findComponent (uploadPage, file.getFullPathName()) != nullptr; }));

              for (const auto& consent : UploadPageHarness::consentIds())
                  click (requireComponent<juce::Button> (uploadPage, consent));

              click (requireComponent<juce::Button> (uploadPage, "UPLOAD"));
              auto& verification = requireComponent (uploadPage, "Verification");
              click (requireComponent<juce::Button> (verification, "Authorizing Agent"));
              click (requireComponent<juce::Button> (verification, "OK"));
          }, true },
        { "flag change", [&] {
              auto& list = main.getEntriesPage().getRecordingsList();
              ASSERT_EQ (list.getNumRows(), 1);
              // Selecting id 1 on the first row's actions box, with an async notification, so the
              // change reaches the list through the message loop.
              list.getShownRow (0)->getActionsBox().setSelectedId (1, juce::sendNotificationAsync);
          }, true },
        { "log-out", [&] { main.getHeader().getLogoutButton().triggerClick(); }, false },
        { "participant look-up", [&] {
              auto& editorPage = page ("Prepare Credits");
              ASSERT_TRUE (main.getEditorPage().loadRinFile (file));
              click (requireComponent<juce::Button> (editorPage, "Participants"));
              // Posted messages are run so the participants view is built before the prompt is
              // scripted and its button clicked.
              ASSERT_TRUE (pumpPostedMessages());
              dialogs->answerTextPrompt (juce::String ("https://credits.vellum.example/professionals/h1"));
              // The first of the buttons carrying that ID.
              click (*findAllComponents<juce::Button> (editorPage, "Load Participant From Vellum URL").getFirst());
          }, true },
    };

    // The ended session is answered once with 401 and once with 200, and both must end the session
    // in the same way.
    for (const int answerStatus : { 401, 200 })
    {
        for (const auto& action : actions)
        {
            SCOPED_TRACE (juce::String (action.name) + ", answered with the status " + juce::String (answerStatus));
            // Every run ends at the log-in view, so each starts with a new log-in.
            logIn ("ada@vellum.test", "correct horse", "Ada Lovelace");

            if (main.getEntriesPage().getRecordingsList().getNumRows() == 0)
                publish ("Night Drive");

            ASSERT_TRUE (reloadList (1));
            ASSERT_TRUE (storedToken().isNotEmpty());

            // Taken before the action, so only messages it caused are compared below.
            const auto shown = dialogs->messages().size();
            // One ended session confirms the log-in made exactly one.
            ASSERT_EQ (standin.endSessions ("ada@vellum.test", answerStatus), 1);

            action.run();

            ASSERT_TRUE (pumpUntil ([&] { return main.getLoginView().isVisible(); }));
            ASSERT_TRUE (pumpUntil (noModalWindow));
            pumpPostedMessages();

            // The session must be gone on disk, in memory, in the header and in the list.
            EXPECT_TRUE (storedToken().isEmpty());
            EXPECT_TRUE (UserSession::getInstance().getCredentials().token.isEmpty());
            EXPECT_EQ (main.getHeader().getUserName(), "");
            EXPECT_EQ (main.getEntriesPage().getRecordingsList().getNumRows(), 0);

            const auto messages = dialogs->messages();
            // The messages shown since the action began; the cast is for iterator arithmetic.
            const std::vector<ScriptedDialogs::Message> told (messages.begin() + (long) shown, messages.end());

            if (action.toldSessionEnded)
                EXPECT_EQ (told, std::vector<ScriptedDialogs::Message> { sessionEnded });
            else
                EXPECT_TRUE (told.empty());

            // Nothing more goes out with the ended session.
            for (const auto& request : standin.journal())
                if (request.endpoint != "version" && request.endpoint != "maintenance")
                {
                    // Version and maintenance requests are left out; any other request in the
                    // journal, from any run, must have been answered below 500.
                    EXPECT_LT (request.status, 500) << request.target;
                }
        }
    }
}

// A failed upload by a second user sends a log that must hold nothing of the first user: email,
// titles, surname, id headers or token.
TEST_F (SessionEnd, TheLogThatTheNextUserSendsHoldsNothingOfTheLastOne)
{
    // The returned id is used to build the id traces searched for below.
    const auto adaId = standin.addAccount ("ada@vellum.test", "correct horse", "Ada", "Lovelace");
    standin.addAccount ("bo@vellum.test", "bo's horse", "Bo", "Reed");
    const auto file = UploadFixtures::writeRin (home.folder(), "bo's song.rin", { "Bo's Song", "Bo's Album", "Bo Reed", "", "1", "1" });

    // Ada: her entries published, listed, searched; then she logs out.
    logIn ("ada@vellum.test", "correct horse", "Ada Lovelace");
    publish ("Night Drive");
    publish ("Harbour Lights");
    ASSERT_TRUE (reloadList (2));
    // Kept before the log-out so it can be searched for in the later log.
    const auto adaToken = storedToken();
    main.getHeader().getLogoutButton().triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return main.getLoginView().isVisible(); }));
    ASSERT_TRUE (pumpUntil (noModalWindow));

    // Bo: an upload that fails, and the log sent.
    logIn ("bo@vellum.test", "bo's horse", "Bo Reed");
    auto& uploadPage = page ("Upload Credits");
    dialogs->answerOpenChooser ({ file });
    click (requireComponent<juce::Button> (uploadPage, "SELECT RINS"));
    ASSERT_TRUE (pumpUntil ([&] { return findComponent (uploadPage, file.getFullPathName()) != nullptr; }));

    for (const auto& consent : UploadPageHarness::consentIds())
        click (requireComponent<juce::Button> (uploadPage, consent));

    // Only the next recordings POST fails with 500; the scripted yes answers the question that
    // follows the failure.
    standin.failNext ("POST surge/recordings", 1, 500, R"({"message":"Server Error"})");
    dialogs->answerQuestion (true);
    click (requireComponent<juce::Button> (uploadPage, "UPLOAD"));
    auto& verification = requireComponent (uploadPage, "Verification");
    click (requireComponent<juce::Button> (verification, "Authorizing Agent"));
    click (requireComponent<juce::Button> (verification, "OK"));
    ASSERT_TRUE (pumpUntil ([&] { return standin.logs().size() == 1; }));

    const auto sent = standin.logs()[0].data;

    // gtest builds the message after << only on failure, that is when the trace is found; the min
    // keeps the start from going below zero, so a trace at 120 prints from 0 and one at 1000
    // prints from 700, 600 characters each.
    for (const std::string& trace : std::vector<std::string> { "ada@vellum.test", "Night Drive", "Harbour Lights", "Lovelace",
                                     "Publisher-User-Id: " + std::to_string (adaId), "user_id\":\"" + std::to_string (adaId),
                                     adaToken.toStdString() })
        EXPECT_EQ (sent.find (trace), std::string::npos) << trace << " in " << sent.substr (sent.find (trace) - std::min<size_t> (sent.find (trace), 300), 600);

    // What Bo did is there.
    EXPECT_NE (sent.find ("bo@vellum.test"), std::string::npos);
    // With the line above, shows the log carries the second user's own data.
    EXPECT_NE (sent.find ("Bo's Song"), std::string::npos);
}

TEST_F (SessionEnd, ALogInWhoseSessionFileCannotBeWrittenWorksForTheRun)
{
    standin.addAccount ("ada@vellum.test", "correct horse", "Ada", "Lovelace");
    // Stored with empty arguments so the file exists before its folder is made read-only.
    ASSERT_TRUE (storeSessionFile ({}, {}));

    {
        // The folder is read-only only inside this block.
        const ScopedReadOnlyFolder readOnly (sessionConfigFile().getParentDirectory());
        logIn ("ada@vellum.test", "correct horse", "Ada Lovelace");
        // The log-in still works, and a message says it was not stored.
        ASSERT_FALSE (dialogs->messages().empty());
        EXPECT_TRUE (dialogs->messages().back().text.contains ("Your log-in was not stored"));

        // The list goes out signed, and comes back.
        publish ("Night Drive");
        ASSERT_TRUE (reloadList (1));
        // The last list request; its token header shows the token is held in memory.
        const auto list = standin.journalFor ("GET recordings").back();
        EXPECT_EQ (list.status, 200);
        EXPECT_FALSE (list.header ("Publisher-User-Token").empty());

        // The log-out ends the session at the service too.
        const auto shown = dialogs->messages().size();
        main.getHeader().getLogoutButton().triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return main.getLoginView().isVisible(); }));
        ASSERT_TRUE (pumpUntil (noModalWindow));

        const auto logOut = standin.journalFor ("POST account/logout");
        // Exactly one log-out request, answered 200.
        ASSERT_EQ (logOut.size(), 1u);
        EXPECT_EQ (logOut[0].status, 200);
        EXPECT_TRUE (UserSession::getInstance().getCredentials().token.isEmpty());

        // Only that the file could not be emptied is said.
        const auto messages = dialogs->messages();
        // Exactly one new message after the log-out.
        ASSERT_EQ (messages.size(), shown + 1);
        EXPECT_TRUE (messages.back().text.contains ("Could not write session file"));
    }

    EXPECT_TRUE (standin.store()["sessions"].getArray() == nullptr || standin.store()["sessions"].size() == 0);
}

TEST_F (SessionEnd, ACancelledLogOutAsksTheServiceAndSaysWhatItFound)
{
    standin.addAccount ("ada@vellum.test", "correct horse", "Ada", "Lovelace");

    struct Case
    {
        const char* name;
        bool carriedOut;     // the service ended the session before the Cancel
        ScriptedDialogs::Message told;
    };

    // One case where the service acted before the Cancel and one where it did not.
    const Case cases[] = {
        { "carried out", true, { juce::MessageBoxIconType::NoIcon, "Logged out",
                                 "The log-out was cancelled after the service had carried it out: you are logged out." } },
        { "not carried out", false, { juce::MessageBoxIconType::NoIcon, "Cancelled",
                                      "The log-out was cancelled: you are still logged in." } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        logIn ("ada@vellum.test", "correct horse", "Ada Lovelace");
        const auto shown = dialogs->messages().size();

        StandinClient::Failure held;
        held.endpoint = "POST account/logout";
        held.hold = true;
        held.handleFirst = c.carriedOut;

        if (! c.carriedOut)
        {
            // Held before the service acts, then dropped: the session stays open.
            held.closeConnection = true;
        }

        standin.inject (held);
        main.getHeader().getLogoutButton().triggerClick();
        ASSERT_TRUE (standin.waitForCall ("POST account/logout"));
        ASSERT_TRUE (cancelProgressWindow());
        ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() > shown; }));
        ASSERT_TRUE (pumpUntil (noModalWindow));
        // Exactly one held request is let go.
        EXPECT_EQ (standin.release ("POST account/logout"), 1);

        EXPECT_EQ (dialogs->messages().back(), c.told);
        // After the Cancel the client asks the service once; the journal is cleared each case, so
        // one means one per case.
        EXPECT_EQ (standin.journalFor ("account/check").size(), 1u);
        // The log-in view and an empty stored token both follow only when the service had acted.
        EXPECT_EQ (main.getLoginView().isVisible(), c.carriedOut);
        EXPECT_EQ (storedToken().isEmpty(), c.carriedOut);

        if (! c.carriedOut)
        {
            // A second log-out ends the session left open, so the next case starts from the log-in
            // view.
            main.getHeader().getLogoutButton().triggerClick();
            ASSERT_TRUE (pumpUntil ([&] { return main.getLoginView().isVisible(); }));
            ASSERT_TRUE (pumpUntil (noModalWindow));
        }

        // Cleared so the next case starts with no held failure and a count of zero.
        standin.clearFailures();
        standin.clearJournal();
    }
}
