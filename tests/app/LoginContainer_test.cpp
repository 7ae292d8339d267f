#include "app/LoginContainer.h"

#include "AppTestHelpers.h"
#include "documents/FileLocations.h"
#include "documents/SessionConfig.h"
#include "service/ApiWrapper.h"
#include "service/AppLog.h"
#include "look/FocusRings.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ClientStandin.h"
#include "support/ProgressWindows.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredSession.h"
#include "support/TemporaryHome.h"
#include "support/UnlimitedRequests.h"

#include <gtest/gtest.h>

namespace
{
    // Counts the view's reports of a log-in that went through; waitForOutcome compares against
    // this count.
    struct CountingListener final : public LoginContainer::Listener
    {
        void loginSucceeded() override { ++successes; }
        int successes = 0;
    };

    // The three values a session file holds, in the order readSession and storeSession use them.
    struct StoredSession
    {
        juce::String id, token;
        bool shouldPersist = false;
    };

    // A new SessionConfig on each call, so each read gives the values at the time of the call; the
    // braces fill id, token and shouldPersist in that order.
    StoredSession readSession()
    {
        SessionConfig config;
        return { config.getSessionId(), config.getSessionToken(), config.getShouldPersist() };
    }

    // The same writer the tests also call directly when they need a session file with empty
    // values.
    void storeSession (const StoredSession& stored)
    {
        storeSessionFile (stored.id, stored.token, stored.shouldPersist);
    }

    /** A login view shown as the main component shows it, with the stand-in
        behind it and scripted dialogs in front. */
    struct LoginFixture
    {
        LoginFixture()
            : standin (ClientStandin::fresh())
        {
            userId = juce::String (standin.addAccount ("ada@vellum.test", "correct horse", "Ada", "Lovelace"));
        }

        // Each call makes a new view and drops the old one, which is how the session-check test
        // shows the view a second time. At 1000 by 700 the form lands at (275, 100): (1000 - 450)
        // / 2 and (700 - 500) / 2.
        void showView()
        {
            view = std::make_unique<LoginContainer> (&listener);
            view->setBounds (0, 0, 1000, 700);
            view->setVisible (true);
        }

        // Fetched on each call rather than kept, because the view puts up a new form each time it
        // is shown again.
        LoginForm& form() { return *view->getForm(); }

        // Dereferenced without a check: an id missing from the form ends the test in a crash, not
        // a failure.
        juce::TextEditor& editor (const char* id) { return *findComponent<juce::TextEditor> (form(), id); }

        void fillIn (const juce::String& email, const juce::String& password)
        {
            typeInto (editor ("EMAIL"), email);
            typeInto (editor ("PASSWORD"), password);
        }

        /** Waits until the view has handled the worker's result. */
        bool waitForOutcome (int successes, size_t messages)
        {
            // At least, not exactly: the counts build up over the fixture's life, so a second
            // log-in after an earlier warning waits for (1, 1), not (1, 0).
            return pumpUntil ([&] { return listener.successes >= successes
                                        && dialogs->messages().size() >= messages; });
        }

        void waitUntilIdle()
        {
            // LOG IN being found again and no modal window open mean the form is back and the
            // log-in in flight has settled; ASSERT in a void function only returns from it.
            ASSERT_TRUE (pumpUntil ([&] { return findComponent (form(), "LOG IN") != nullptr
                                                 && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
        }

        // A test that fails part-way still waits for the form to settle before the view is
        // dropped.
        ~LoginFixture()
        {
            // The view goes only after this wait; the members declared before it (listener,
            // dialogs, home) are destroyed after the body, in reverse order.
            waitUntilIdle();
            view = nullptr;
        }

        // Declared first, so it is built before, and destroyed after, everything that reads or
        // writes the session file.
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        StandinClient& standin;
        juce::String userId;
        CountingListener listener;
        std::unique_ptr<LoginContainer> view;
    };

    // What the view shows when the connection to the service closes before any reply.
    const juce::String noConnectionText ("Please make sure you have an active internet connection, and try again.");
}

TEST (LoginContainer, ShowsAFreshFormOnEveryVisibilityChange)
{
    LoginFixture f;
    f.showView();

    auto* first = f.view->getForm();
    ASSERT_NE (first, nullptr);
    // Centred in the 1000 by 700 view that showView gives it.
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (275, 100, 450, 500));
    // "Keep me logged in" starts ticked, so the tests that want it off click it once.
    EXPECT_TRUE (findComponent<juce::ToggleButton> (*first, "Keep me logged in")->getToggleState());
    EXPECT_EQ (findComponent (*first, "LOG IN")->getBounds(), juce::Rectangle<int> (330, 325, 100, 50));
    EXPECT_EQ (findComponent (*first, "EMAIL")->getBounds(), juce::Rectangle<int> (20, 215, 410, 30));

    // Text typed before hiding must not survive; the form after the second show is a new one.
    typeInto (f.editor ("EMAIL"), "someone");
    f.view->setVisible (false);
    f.view->setVisible (true);

    EXPECT_TRUE (f.editor ("EMAIL").isEmpty());
    // Showing the view with no stored session sends no request at all.
    EXPECT_TRUE (f.standin.journal().empty());
}

TEST (LoginContainer, SuccessfulLogInStoresTheSessionAndTellsTheOwner)
{
    struct Case { const char* name; bool keepLoggedIn; };

    for (const auto& c : { Case { "kept", true }, Case { "not kept", false } })
    {
        SCOPED_TRACE (c.name);
        LoginFixture f;
        f.showView();
        f.fillIn ("ada@vellum.test", "correct horse");

        // One click turns the ticked default off.
        if (! c.keepLoggedIn)
            findComponent<juce::Button> (f.form(), "Keep me logged in")->triggerClick();

        // The log-in is started only once the toggle reads the state the case wants.
        ASSERT_TRUE (pumpUntil ([&] { return findComponent<juce::Button> (f.form(), "Keep me logged in")->getToggleState() == c.keepLoggedIn; }));
        findComponent<juce::Button> (f.form(), "LOG IN")->triggerClick();

        ASSERT_TRUE (f.waitForOutcome (1, 0));
        EXPECT_TRUE (f.dialogs->messages().empty());
        EXPECT_EQ (f.view->getUser().id, f.userId);
        EXPECT_EQ (f.view->getUser().firstName, "Ada");
        EXPECT_EQ (f.view->getUser().lastName, "Lovelace");

        const auto stored = readSession();
        EXPECT_EQ (stored.id, f.userId);
        EXPECT_EQ (stored.token.length(), 40);
        EXPECT_EQ (stored.shouldPersist, c.keepLoggedIn);

        // The password went out once, in Base64, and is no longer in the form.
        const auto sent = f.standin.journalFor ("account/login");
        ASSERT_EQ (sent.size(), 1u);
        ASSERT_NE (sent[0].part ("password"), nullptr);
        EXPECT_EQ (sent[0].part ("email")->data, "ada@vellum.test");
        // The field carries the Base64 of the password as typed, not the password itself.
        EXPECT_EQ (sent[0].part ("password")->data, juce::Base64::toBase64 ("correct horse").toStdString());
        // Both the form's copy and the editor are emptied after the log-in.
        EXPECT_TRUE (f.form().getPassword().isEmpty());
        EXPECT_TRUE (f.editor ("PASSWORD").isEmpty());
    }
}

TEST (LoginContainer, ALogInThatCannotBeStoredSaysSo)
{
    struct Case { const char* name; bool keepLoggedIn; const char* text; };
    // The text names the toggle only when it was ticked; both end with the system's reason for the
    // failed write.
    const Case cases[] = {
        { "kept", true, "Your log-in was not stored, so \"Keep me logged in\" was not kept: "
                        "the session file could not be written.\n\nReason: Permission denied." },
        { "not kept", false, "Your log-in was not stored: the session file could not be written."
                             "\n\nReason: Permission denied." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoginFixture f;
        // The file exists before its folder is made read-only, so the failure is the write, not
        // the making of the file.
        ASSERT_TRUE (storeSessionFile ("", "", false));
        f.showView();
        f.fillIn ("ada@vellum.test", "correct horse");
        auto& keep = *findComponent<juce::Button> (f.form(), "Keep me logged in");

        if (! c.keepLoggedIn)
            keep.triggerClick();

        ASSERT_TRUE (pumpUntil ([&] { return keep.getToggleState() == c.keepLoggedIn; }));

        {
            // Read-only only while the log-in runs; leaving the block makes the folder writable
            // again for the fixture's cleanup.
            ScopedReadOnlyFolder protect (sessionConfigFile().getParentDirectory());
            findComponent<juce::Button> (f.form(), "LOG IN")->triggerClick();
            // One success and one message: the log-in still goes through, and the failed write is
            // only reported.
            ASSERT_TRUE (f.waitForOutcome (1, 1));
        }

        EXPECT_EQ (f.dialogs->messages()[0],
                   (ScriptedDialogs::Message { juce::MessageBoxIconType::WarningIcon, "An error occurred", c.text }));
        // Nothing of the new session reaches the file, and what was there before was empty.
        EXPECT_TRUE (readSession().id.isEmpty());
        EXPECT_FALSE (readSession().shouldPersist);
    }
}

TEST (LoginContainer, FailedLogInShowsTheReasonAndEmptiesTheSessionOnlyWhenTheServiceAnswered)
{
    struct Case
    {
        const char* name;
        std::function<void (StandinClient&)> arrange;
        juce::String expectedText;
        bool storedSessionKept;
    };

    // A log-in that never reached the service leaves what an earlier log-in
    // stored for the next start.
    const Case cases[] = {
        { "wrong password", [] (StandinClient&) {}, "These credentials do not match our records.", false },
        { "service error with a message",
          [] (StandinClient& s) { s.failNext ("account/login", 1, 500, R"({"response_code":500,"response_message":"Try later."})"); },
          "Try later.", true },
        { "no connection", [] (StandinClient& s) { s.closeConnectionOn ("account/login", 1); }, noConnectionText, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoginFixture f;
        // An earlier session, not kept, that the cases either keep or empty.
        storeSession ({ "77", "old-token", false });
        c.arrange (f.standin);
        f.showView();
        f.fillIn ("ada@vellum.test", "wrong horse");
        findComponent<juce::Button> (f.form(), "LOG IN")->triggerClick();

        ASSERT_TRUE (f.waitForOutcome (0, 1));
        const auto messages = f.dialogs->messages();
        ASSERT_EQ (messages.size(), 1u);
        EXPECT_EQ (messages[0].icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (messages[0].title, "An error occurred during login");
        EXPECT_EQ (messages[0].text, c.expectedText);
        EXPECT_EQ (f.listener.successes, 0);

        const auto stored = readSession();
        EXPECT_EQ (stored.id, c.storedSessionKept ? "77" : "");
        EXPECT_EQ (stored.token, c.storedSessionKept ? "old-token" : "");
        // False in every case, since the session stored before was not kept either.
        EXPECT_FALSE (stored.shouldPersist);

        // The card stays with the e-mail address; the password is gone.
        EXPECT_EQ (f.editor ("EMAIL").getText(), "ada@vellum.test");
        EXPECT_TRUE (f.editor ("PASSWORD").isEmpty());
    }
}

TEST (LoginContainer, ALogInReplyIsShownWithEveryValidCharacterOrSaidForWhatItIs)
{
    // The character each unreadable piece of a reply is shown as.
    const juce::String replacement (juce::CharPointer_UTF8 ("\xef\xbf\xbd"));
    const auto text = [] (const char* utf8) { return juce::String (juce::CharPointer_UTF8 (utf8)); };

    // A page of a server in front of the service, as nearly every real one
    // holds a hyphen before a letter.
    const std::string errorPage = "<!DOCTYPE html><html><head><meta http-equiv=\"x-ua-compatible\"></head>"
                                  "<body><h1>500 Internal Server Error</h1><p>request-id: 7f-a1</p></body></html>";

    struct Case { const char* name; int status; std::string body; std::string type; juce::String shown; };
    // An invalid byte, a lone surrogate and a NUL each become one replacement character; a whole
    // surrogate pair stays one character; an HTML page is described by its status; a JSON number
    // that cannot be read gives a fixed text.
    const Case cases[] = {
        { "an invalid byte",  401, "{\"response_code\":401,\"response_message\":\"Zo\xc3\xab \xff wrong\"}", "application/json",
          text ("Zo\xc3\xab ") + replacement + " wrong" },
        { "a lone surrogate", 401, R"({"response_code":401,"response_message":"Zo\u00eb \ud800 wrong"})", "application/json",
          text ("Zo\xc3\xab ") + replacement + " wrong" },
        { "a surrogate pair", 401, R"({"response_code":401,"response_message":"Zo\u00eb \ud83c\udfb5 wrong"})", "application/json",
          text ("Zo\xc3\xab \xf0\x9f\x8e\xb5 wrong") },
        { "a NUL",            401, R"({"response_code":401,"response_message":"Zo\u00eb \u0000 wrong"})", "application/json",
          text ("Zo\xc3\xab ") + replacement + " wrong" },
        { "an error page",    500, errorPage, "text/html; charset=utf-8",
          "The service answered with the status 500, and not with a reply of its own." },
        { "NaN where JSON was due", 200, R"({"response_code":NaN,"token":"t"})", "application/json",
          "The service's reply could not be read." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoginFixture f;
        StandinClient::Failure failure;
        failure.endpoint = "account/login";
        failure.status = c.status;
        failure.body = c.body;
        failure.contentType = c.type;
        f.standin.inject (failure);
        // Cleared so that the check below finds only what this case wrote.
        AppLog::getInstance().clear();

        f.showView();
        f.fillIn ("ada@vellum.test", "correct horse");
        findComponent<juce::Button> (f.form(), "LOG IN")->triggerClick();

        ASSERT_TRUE (f.waitForOutcome (0, 1));
        const auto messages = f.dialogs->messages();
        ASSERT_EQ (messages.size(), 1u);
        EXPECT_EQ (messages[0].title, "An error occurred during login");
        EXPECT_EQ (messages[0].text, c.shown);
        EXPECT_EQ (f.listener.successes, 0);

        // The log offered for review holds the page as it came.
        if (c.type.rfind ("text/html", 0) == 0)
        {
            EXPECT_TRUE (AppLog::getInstance().getText().contains (juce::String (errorPage))) << AppLog::getInstance().getText();
        }
    }
}

TEST (LoginContainer, ReturnLogsInOnlyWithoutModifiers)
{
    struct Case
    {
        const char* name;
        // The editor with this id, or the form itself, gets the key directly, not through the
        // window.
        const char* target;   // an editor's id, or null for the card itself
        juce::ModifierKeys modifiers;
        bool logsIn;
    };

    const Case cases[] = {
        { "Return in the e-mail field", "EMAIL", {}, true },
        { "Return in the password field", "PASSWORD", {}, true },
        { "Return on the card", nullptr, {}, true },
        { "Shift-Return on the card", nullptr, juce::ModifierKeys::shiftModifier, false },
        { "Ctrl-Return on the card", nullptr, juce::ModifierKeys::ctrlModifier, false },
        { "Alt-Return on the card", nullptr, juce::ModifierKeys::altModifier, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoginFixture f;
        f.showView();
        f.fillIn ("ada@vellum.test", "correct horse");

        // The key's character is 0, so only its key code and modifiers tell it apart.
        const juce::KeyPress returnKey (juce::KeyPress::returnKey, c.modifiers, 0);
        // The casts give both branches one type, since a TextEditor and a LoginForm differ.
        auto& target = c.target != nullptr ? static_cast<juce::Component&> (f.editor (c.target))
                                           : static_cast<juce::Component&> (f.form());
        // What the control returns says whether it used the key; an unused key is left for the
        // controls around it.
        const auto used = target.keyPressed (returnKey);

        if (c.logsIn)
        {
            EXPECT_TRUE (used);
            ASSERT_TRUE (f.waitForOutcome (1, 0));
            EXPECT_EQ (f.standin.journalFor ("account/login").size(), 1u);
        }
        else
        {
            EXPECT_FALSE (used);
            // Waits until nothing more happens, so a log-in started late would still be seen.
            ASSERT_TRUE (pumpUntilIdle (noModalWindow));
            EXPECT_EQ (f.listener.successes, 0);
            EXPECT_TRUE (f.standin.journalFor ("account/login").empty());
        }
    }
}

TEST (LoginContainer, ReturnLogsInWhereverTheFocusIsOnTheCard)
{
    struct Case
    {
        const char* name;
        const char* focused;
        bool untickFirst;             // "Keep me logged in" clicked off before Return
        juce::ModifierKeys modifiers;
        bool logsIn;
    };

    const Case cases[] = {
        { "toggle clicked off with the mouse", "Keep me logged in", true, {}, true },
        { "toggle focused, still ticked", "Keep me logged in", false, {}, true },
        { "the LOG IN button focused", "LOG IN", true, {}, true },
        { "Shift-Return on the toggle", "Keep me logged in", true, juce::ModifierKeys::shiftModifier, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoginFixture f;
        f.showView();
        // On the desktop the view has a peer, which handleKeyPress needs below.
        f.view->addToDesktop (0);
        f.fillIn ("ada@vellum.test", "correct horse");
        auto& toggle = *findComponent<juce::Button> (f.form(), "Keep me logged in");
        // Either the toggle or the LOG IN button.
        auto& focused = *findComponent (f.form(), c.focused);

        // As a click with the mouse does: the toggle flips and the clicked
        // control takes the keyboard focus.
        if (c.untickFirst)
            toggle.triggerClick();

        focused.grabKeyboardFocus();
        // With untickFirst the toggle must read off, otherwise on.
        ASSERT_TRUE (pumpUntil ([&] { return focused.hasKeyboardFocus (false) && toggle.getToggleState() != c.untickFirst; }));

        // Delivered as the window delivers a key: to the focused control first.
        f.view->getPeer()->handleKeyPress (juce::KeyPress (juce::KeyPress::returnKey, c.modifiers, 0));

        if (c.logsIn)
        {
            ASSERT_TRUE (f.waitForOutcome (1, 0));
            EXPECT_EQ (f.standin.journalFor ("account/login").size(), 1u);
            // The stored session follows the toggle as it was before Return.
            EXPECT_EQ (readSession().shouldPersist, ! c.untickFirst);
        }
        else
        {
            ASSERT_TRUE (pumpUntilIdle (noModalWindow));
            EXPECT_TRUE (f.standin.journalFor ("account/login").empty());
        }

        // Whatever the case, Return leaves the toggle as it was.
        EXPECT_EQ (toggle.getToggleState(), ! c.untickFirst) << "Return never toggles it";
        f.waitUntilIdle();
        // Taken off the desktop in each case before the fixture is destroyed.
        f.view->removeFromDesktop();
    }
}

TEST (LoginContainer, TabGoesRoundTheCardAndSpaceSwitchesKeepMeLoggedIn)
{
    LoginFixture f;
    // The rings only appear while this object lives, so it is made before any control takes the
    // keys.
    FocusRings rings;
    f.showView();
    f.view->addToDesktop (0);
    f.view->setVisible (true);

    auto& password = f.editor ("PASSWORD");
    auto& toggle = *findComponent<juce::Button> (f.form(), "Keep me logged in");
    // Tab starts from the password field, the control just before the toggle.
    password.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return password.hasKeyboardFocus (false); }));

    // Keys delivered as the window delivers them: to the focused control first.
    auto press = [&] (juce::KeyPress key) { f.view->getPeer()->handleKeyPress (key); };

    press (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (pumpUntil ([&] { return toggle.hasKeyboardFocus (false); }));

    // The focused toggle shows a ring: a component drawn just outside it.
    ASSERT_TRUE (pumpUntil ([&] { return toggle.hasFocusOutline(); }));
    // The ring is the child right after the toggle; getChildComponent gives null for an index past
    // the end, which the check below catches.
    const auto* ring = f.form().getChildComponent (f.form().getIndexOfChildComponent (&toggle) + 1);
    ASSERT_NE (ring, nullptr);
    EXPECT_TRUE (ring->getBounds().contains (toggle.getBounds()));
    EXPECT_GT (ring->getWidth(), toggle.getWidth());

    // Space switches the toggle each time: off, then back on.
    press (juce::KeyPress (juce::KeyPress::spaceKey));
    ASSERT_TRUE (pumpUntil ([&] { return ! toggle.getToggleState(); }));
    press (juce::KeyPress (juce::KeyPress::spaceKey));
    ASSERT_TRUE (pumpUntil ([&] { return toggle.getToggleState(); }));

    // On to "LOG IN", then round to the e-mail field, never to what lies beneath.
    press (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (pumpUntil ([&] { return findComponent (f.form(), "LOG IN")->hasKeyboardFocus (false); }));
    // Tab from the last control wraps to the e-mail field instead of leaving the card.
    press (juce::KeyPress (juce::KeyPress::tabKey));
    ASSERT_TRUE (pumpUntil ([&] { return f.editor ("EMAIL").hasKeyboardFocus (false); }));
    // Tab, Space and the focus on LOG IN never start a log-in.
    EXPECT_TRUE (f.standin.journalFor ("account/login").empty());

    f.view->removeFromDesktop();
}

TEST (LoginContainer, StoredSessionIsCheckedAtOnceWhenItShouldPersist)
{
    LoginFixture f;
    const auto session = f.standin.openSession ("ada@vellum.test");
    storeSession ({ session.userId, session.token, true });

    f.showView();

    // Showing the view is enough: the stored session is checked and the owner told, with no
    // message.
    ASSERT_TRUE (f.waitForOutcome (1, 0));
    EXPECT_EQ (f.view->getUser().firstName, "Ada");
    EXPECT_TRUE (f.standin.journalFor ("account/login").empty());
    // One check and no log-in: the stored token, not a password, let the user in.
    ASSERT_EQ (f.standin.journalFor ("account/check").size(), 1u);

    const auto stored = readSession();
    EXPECT_EQ (stored.id, juce::String (session.userId));
    EXPECT_EQ (stored.token, juce::String (session.token));
    EXPECT_TRUE (stored.shouldPersist);
}

TEST (LoginContainer, RejectedStoredSessionIsEmptiedAndTheNextLogInFollowsTheToggle)
{
    LoginFixture f;
    storeSession ({ f.userId, "stale-token", true });

    f.showView();

    ASSERT_TRUE (f.waitForOutcome (0, 1));
    EXPECT_EQ (f.dialogs->messages()[0].title, "An error occurred during login");
    EXPECT_EQ (f.dialogs->messages()[0].text, "Your session has expired. Please log in again.");
    // The refused session is emptied in the file and no longer kept.
    EXPECT_TRUE (readSession().token.isEmpty());
    EXPECT_FALSE (readSession().shouldPersist);

    // The form must be back before it is filled in again.
    f.waitUntilIdle();
    f.fillIn ("ada@vellum.test", "correct horse");
    findComponent<juce::Button> (f.form(), "Keep me logged in")->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return ! findComponent<juce::Button> (f.form(), "Keep me logged in")->getToggleState(); }));
    findComponent<juce::Button> (f.form(), "LOG IN")->triggerClick();

    // The message count is still the one from the refused check; the second log-in adds a success
    // only.
    ASSERT_TRUE (f.waitForOutcome (1, 1));
    EXPECT_EQ (readSession().id, f.userId);
    // The new log-in follows the toggle, clicked off, rather than the kept flag of the old
    // session.
    EXPECT_FALSE (readSession().shouldPersist);
}

TEST (LoginContainer, StoredSessionIsForgottenOnlyWhenTheServiceSaysItIsNotValid)
{
    // Short limits, so that the held reply counts as a time-out at once.
    struct QuickTimeOut
    {
        QuickTimeOut()
        {
            auto limits = saved;
            limits.connectSeconds = 2;
            limits.stallSeconds = 1;
            limits.deadlineSeconds = 2;
            ApiWrapper::setRequestLimits (limits);
        }

        ~QuickTimeOut() { ApiWrapper::setRequestLimits (saved); }

        // Filled before the constructor body runs, so the body copies the limits in force before
        // any change.
        const ApiWrapper::RequestLimits saved = ApiWrapper::getRequestLimits();
    };

    struct Case
    {
        const char* name;
        std::function<void (StandinClient&)> arrange;
        bool kept;
        juce::String reason;   // the reason that the kept session's message names
    };

    // Only a reply from the service that says the session is not valid, by status 401 or by
    // response_code 401 in a 200 reply, forgets it; a closed connection, a held reply and an HTML
    // page keep it.
    const Case cases[] = {
        { "no connection", [] (StandinClient& s) { s.closeConnectionOn ("account/check", 1); }, true, {} },
        { "time-out", [] (StandinClient& s) { s.holdNext ("account/check"); }, true, {} },
        { "500", [] (StandinClient& s) { s.failNext ("account/check", 1, 500, "<html>Internal Server Error</html>"); },
          true, "The service answered with the status 500, and not with a reply of its own." },
        { "401", [] (StandinClient& s) { s.failNext ("account/check", 1, 401, R"({"response_code":401,"response_message":"Unauthorized."})"); },
          false, {} },
        { "200 with \"response_code\" 401",
          [] (StandinClient& s) { s.failNext ("account/check", 1, 200, R"({"response_code":401,"response_message":"Your session has expired. Please log in again."})"); },
          false, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuickTimeOut limits;
        LoginFixture f;
        const auto session = f.standin.openSession ("ada@vellum.test");
        storeSession ({ session.userId, session.token, true });
        // The exact bytes, to show that a kept session is not written at all.
        const auto before = sessionConfigFile().loadFileAsString();
        c.arrange (f.standin);

        f.showView();
        ASSERT_TRUE (f.waitForOutcome (0, 1));
        // The check was sent exactly once before the message.
        ASSERT_TRUE (pumpUntil ([&] { return f.standin.journalFor ("account/check").size() == 1; }));

        const auto message = f.dialogs->messages()[0];
        EXPECT_EQ (message.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (f.listener.successes, 0);
        EXPECT_TRUE (f.view->isVisible());

        if (c.kept)
        {
            // The file as it was, byte for byte, and a message that blames the connection.
            EXPECT_EQ (sessionConfigFile().loadFileAsString(), before);
            EXPECT_EQ (message.title, LoginContainer::serviceUnreachableTitle);
            EXPECT_TRUE (message.text.startsWith ("The service could not be reached, so your stored log-in could not be checked."))
                << message.text;
            // Only the 500 case has a reason to name; the others must leave "Reason: " out.
            EXPECT_EQ (message.text.contains ("Reason: "), c.reason.isNotEmpty()) << message.text;

            if (c.reason.isNotEmpty())
            {
                EXPECT_TRUE (message.text.contains ("Reason: " + c.reason)) << message.text;
            }

            // The next start checks the session again, and gets in with it.
            f.standin.clearFailures();
            f.standin.release();
            f.waitUntilIdle();
            f.showView();
            // Showing the view again checks the session a second time; the old message still
            // counts, so the wait is for (1, 1).
            ASSERT_TRUE (f.waitForOutcome (1, 1));
            EXPECT_EQ (f.standin.journalFor ("account/check").size(), 2u);
            EXPECT_EQ (readSession().token, juce::String (session.token));
        }
        else
        {
            const auto stored = readSession();
            EXPECT_TRUE (stored.id.isEmpty());
            EXPECT_TRUE (stored.token.isEmpty());
            EXPECT_FALSE (stored.shouldPersist);
            EXPECT_EQ (message.title, "An error occurred during login");
        }
    }
}

TEST (LoginContainer, SessionCheckIsNotStartedWithoutKeepMeLoggedIn)
{
    LoginFixture f;
    // A stored session that is not kept must not be checked at all.
    storeSession ({ f.userId, "some-token", false });

    f.showView();
    ASSERT_TRUE (pumpUntilIdle (noModalWindow));

    // Nothing was sent, not even the check.
    EXPECT_TRUE (f.standin.journal().empty());
    EXPECT_EQ (f.listener.successes, 0);
}

TEST (LoginContainer, SessionFileThatCannotBeMadeIsReportedAtLogIn)
{
    LoginFixture f;

    // A home that is a plain file leaves no place for the session file.
    const auto notAFolder = f.home.folder().getChildFile ("home-file");
    // HOME points at a plain file, so no folder can hold the session file.
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    ::setenv ("HOME", notAFolder.getFullPathName().toRawUTF8(), 1);

    // With no session file there is nothing stored to check, so showing the
    // view tries to make none and says nothing yet.
    f.showView();
    // Nothing is stored, so nothing is checked and nothing said when the view is shown.
    EXPECT_TRUE (f.dialogs->messages().empty());

    f.fillIn ("ada@vellum.test", "correct horse");
    findComponent<juce::Button> (f.form(), "LOG IN")->triggerClick();
    ASSERT_TRUE (f.waitForOutcome (0, 1));
    ASSERT_TRUE (pumpUntilIdle (noModalWindow));

    const auto messages = f.dialogs->messages();
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages[0].title, "An error occurred during login");
    // The message is given instead of any request: the journal stays empty.
    EXPECT_EQ (messages[0].text, "Could not create session file");
    EXPECT_TRUE (f.standin.journal().empty());
}

TEST (LoginContainer, CancelledLogInIsSaidAndChangesNothing)
{
    struct Case { const char* name; const char* endpoint; bool storedSession; };
    const Case cases[] = {
        { "log-in", "account/login", false },
        { "check of the stored session", "account/check", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoginFixture f;
        // Only the case with a kept session sends a check when the view is shown.
        const StoredSession before { f.userId, "kept-token", c.storedSession };
        storeSession (before);

        // The service holds the request, and no limit ends it: only the
        // cancel can.
        UnlimitedRequests limits;
        f.standin.holdNext (c.endpoint);
        f.showView();

        // With nothing to check, a log-in from the form is what sends the request.
        if (! c.storedSession)
        {
            f.fillIn ("ada@vellum.test", "correct horse");
            findComponent<juce::Button> (f.form(), "LOG IN")->triggerClick();
        }

        ASSERT_TRUE (f.standin.waitForCall (c.endpoint));
        ASSERT_TRUE (cancelProgressWindow());
        ASSERT_TRUE (f.waitForOutcome (0, 1));

        EXPECT_EQ (f.dialogs->messages(),
                   (std::vector<ScriptedDialogs::Message> { { juce::MessageBoxIconType::NoIcon, "Cancelled", "The log-in was cancelled." } }));
        EXPECT_EQ (f.listener.successes, 0);
        EXPECT_EQ (f.standin.journalFor (c.endpoint).size(), 1u);

        const auto stored = readSession();
        // The stored session is as it was before, field by field.
        EXPECT_EQ (stored.id, before.id);
        EXPECT_EQ (stored.token, before.token);
        EXPECT_EQ (stored.shouldPersist, before.shouldPersist);
        // The held request is still waiting after the cancel; releasing it here sends out the one
        // reply, so nothing stays held.
        EXPECT_EQ (f.standin.release (c.endpoint), 1);
    }
}
