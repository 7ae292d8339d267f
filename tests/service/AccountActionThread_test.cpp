/*
 * Drives AccountActionThread by calling run() directly on the test thread, against the
 * ClientStandin, with a TemporaryHome for the session file. Each run performs one action (none,
 * log-in, session check or log-out) and leaves status, response code, message, user and token
 * readable through getters. It also signals its owner through an AsyncUpdater. The tests read that
 * signal with isUpdatePending and cancel it after each run, so the next run's signal is seen
 * afresh. The status reads 304 whenever no request was sent.
 */
#include "service/AccountActionThread.h"

#include "support/ClientStandin.h"
#include "support/StoredSession.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    // Counts handled updates; the tests check isUpdatePending instead of this count.
    struct CountingOwner final : public juce::AsyncUpdater
    {
        void handleAsyncUpdate() override { ++updates; }
        int updates = 0;
    };
}

TEST (AccountActionThread, ActionZeroSendsNothingAndNotifiesNobody)
{
    auto& standin = ClientStandin::fresh();
    TemporaryHome home;
    CountingOwner owner;
    // noAction is the action for which run() neither sends a request nor triggers the owner.
    AccountActionThread worker (&owner, AccountActionThread::noAction);

    worker.run();

    EXPECT_FALSE (owner.isUpdatePending());
    // Both the status and the response code read 304 when nothing is sent; the empty journal shows
    // that no request reached the standin.
    EXPECT_EQ (worker.getStatus(), 304);
    EXPECT_EQ (worker.getResponseCode(), 304);
    EXPECT_TRUE (standin.journal().empty());
}

TEST (AccountActionThread, SessionFileThatCannotBeCreatedFailsTheActionAndNotifiesTheOwner)
{
    auto& standin = ClientStandin::fresh();
    TemporaryHome home;

    // A home that is a plain file leaves no place for the session file.
    const auto notAFolder = home.folder().getChildFile ("home-file");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    ::setenv ("HOME", notAFolder.getFullPathName().toRawUTF8(), 1);

    // HOME now points at a plain file, so the session file cannot be created. All three actions
    // that need it fail the same way: the owner is notified, the status stays 304, the response
    // code is 0, a fixed message is set, there is no token, and nothing is sent.
    for (const int action : { AccountActionThread::logInAction,
                              AccountActionThread::checkSessionAction,
                              AccountActionThread::logOutAction })
    {
        SCOPED_TRACE (action);
        CountingOwner owner;
        AccountActionThread worker (&owner, action);
        worker.setCredentials ("ada@example.org", "secret");

        worker.run();

        EXPECT_TRUE (owner.isUpdatePending());
        EXPECT_EQ (worker.getStatus(), 304);
        EXPECT_EQ (worker.getResponseCode(), 0);
        EXPECT_EQ (worker.getResponseMessage(), "Could not create session file");
        EXPECT_TRUE (worker.getToken().isEmpty());
        // Cancelled here so that each action's owner is checked on its own and no update is left
        // pending when the owner goes out of scope.
        owner.cancelPendingUpdate();
    }

    EXPECT_TRUE (standin.journal().empty());
}

//==============================================================================
namespace
{
    void storeSession (const juce::String& id, const juce::String& token)
    {
        storeSessionFile (id, token);
    }

    struct Outcome
    {
        int status, responseCode;
        juce::String message, userId, firstName, token;
    };

    // Runs the action and requires that it notified the owner. It then clears that notification so
    // the next runAction can check it again, and copies the getters into an Outcome.
    Outcome runAction (AccountActionThread& worker, CountingOwner& owner)
    {
        worker.run();
        EXPECT_TRUE (owner.isUpdatePending());
        owner.cancelPendingUpdate();

        return { worker.getStatus(), worker.getResponseCode(), worker.getResponseMessage(),
                 worker.getUser().id, worker.getUser().firstName, worker.getToken() };
    }
}

TEST (AccountActionThread, LogInSendsTheFormAndKeepsUserAndToken)
{
    TemporaryHome home;
    auto& standin = ClientStandin::fresh();
    // addAccount returns the new account's id, which the log-in reply must hand back.
    const auto id = juce::String (standin.addAccount ("ada@example.org", "correct horse", "Ada", "Lovelace", "img.png"));

    CountingOwner owner;
    AccountActionThread worker (&owner, AccountActionThread::logInAction);
    // The log-in view hands over the password in Base64, as the service expects it.
    const auto encoded = juce::Base64::toBase64 ("correct horse");
    worker.setCredentials ("ada@example.org", encoded);

    const auto run = runAction (worker, owner);

    EXPECT_EQ (run.status, 200);
    EXPECT_EQ (run.responseCode, 200);
    EXPECT_EQ (run.userId, id);
    EXPECT_EQ (run.firstName, "Ada");
    EXPECT_EQ (worker.getUser().lastName, "Lovelace");
    EXPECT_EQ (worker.getUser().imagePath, "img.png");
    EXPECT_TRUE (run.token.isNotEmpty());

    // The log-in form carries exactly email and then password, and no user headers, since there is
    // no session yet.
    const auto sent = standin.journalFor ("account/login");
    ASSERT_EQ (sent.size(), 1u);
    ASSERT_EQ (sent[0].parts.size(), 2u);
    EXPECT_EQ (sent[0].parts[0].name, "email");
    EXPECT_EQ (sent[0].parts[0].data, "ada@example.org");
    EXPECT_EQ (sent[0].parts[1].name, "password");
    EXPECT_EQ (sent[0].parts[1].data, encoded.toStdString());
    EXPECT_FALSE (sent[0].hasHeader ("Publisher-User-Id"));
    EXPECT_FALSE (sent[0].hasHeader ("Publisher-User-Token"));

    // The password served its one request; a second run has none to send.
    standin.clearJournal();
    worker.run();
    owner.cancelPendingUpdate();
    const auto again = standin.journalFor ("account/login");
    ASSERT_EQ (again.size(), 1u);
    ASSERT_EQ (again[0].parts.size(), 2u);
    // The form still has both parts; only the password part is empty.
    EXPECT_EQ (again[0].parts[1].data, "");
}

TEST (AccountActionThread, RepliesDecideCodeMessageUserAndToken)
{
    TemporaryHome home;
    auto& standin = ClientStandin::fresh();
    const auto id = juce::String (standin.addAccount ("ada@example.org", "pw", "Ada"));

    CountingOwner owner;
    AccountActionThread worker (&owner, AccountActionThread::logInAction);
    worker.setCredentials ("ada@example.org", juce::Base64::toBase64 ("pw"));
    // The successful first log-in sets the user and token that later cases expect to be kept.
    const auto first = runAction (worker, owner);
    ASSERT_EQ (first.responseCode, 200);

    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        Outcome expected;
    };

    // The cases run in order against one worker and one standin, and each expects what the earlier
    // cases left. The non-JSON reply keeps user 9 and token t-text from the case before it. The
    // closed connection keeps status 502 because no new status was read. A response_code written
    // as the text " 200" still reads as 200.
    const Case cases[] = {
        { "wrong password: code 401, user and token kept",
          [&] { worker.setCredentials ("ada@example.org", juce::Base64::toBase64 ("wrong")); },
          { 401, 401, "These credentials do not match our records.", id, "Ada", first.token } },
        { "HTTP 500 with code 200: user and token taken all the same",
          [&] { worker.setCredentials ("ada@example.org", "pw");
                // failNext answers the next call to account/login with HTTP 500 and this body. The
                // body's response_code of 200, not the HTTP status, is what lets the user and
                // token through.
                standin.failNext ("account/login", 1, 500,
                                  R"({"response_code":200,"response_message":"odd","token":"t-500","user":{"id":"8","first_name":"Eve"}})"); },
          { 500, 200, "odd", "8", "Eve", "t-500" } },
        { "code as text",
          [&] { standin.failNext ("account/login", 1, 200,
                                  R"({"response_code":" 200","token":"t-text","user":{"id":"9"}})"); },
          { 200, 200, "", "9", "", "t-text" } },
        { "reply that is no JSON",
          [&] { standin.failNext ("account/login", 1, 502, "<html>Bad gateway</html>"); },
          { 502, 0, "The service answered with the status 502, and not with a reply of its own.", "9", "", "t-text" } },
        { "closed connection: status stays, nothing read",
          [&] { standin.closeConnectionOn ("account/login", 1); },
          { 502, 0, "", "9", "", "t-text" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // arrange prepares the standin or the credentials before the same worker runs again.
        c.arrange();
        const auto run = runAction (worker, owner);

        EXPECT_EQ (run.status, c.expected.status);
        EXPECT_EQ (run.responseCode, c.expected.responseCode);
        EXPECT_EQ (run.message, c.expected.message);
        EXPECT_EQ (run.userId, c.expected.userId);
        EXPECT_EQ (run.firstName, c.expected.firstName);
        EXPECT_EQ (run.token, c.expected.token);
    }
}

TEST (AccountActionThread, CheckAndLogOutSendTheStoredSession)
{
    TemporaryHome home;
    auto& standin = ClientStandin::fresh();
    standin.addAccount ("ada@example.org", "pw", "Ada");
    const auto session = standin.openSession ("ada@example.org");
    // The stored session file is what check and log-out read; neither takes credentials.
    storeSession (session.userId, session.token);

    struct Case { const char* name; int action; const char* endpoint; int code; };
    // Order matters: the log-out closes the session at the standin, so the third case's check gets
    // 401.
    const Case cases[] = {
        { "check of a live session", AccountActionThread::checkSessionAction, "account/check", 200 },
        { "log-out", AccountActionThread::logOutAction, "account/logout", 200 },
        { "check after the log-out", AccountActionThread::checkSessionAction, "account/check", 401 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        standin.clearJournal();

        CountingOwner owner;
        AccountActionThread worker (&owner, c.action);
        const auto run = runAction (worker, owner);

        EXPECT_EQ (run.responseCode, c.code);

        const auto sent = standin.journal();
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].endpoint, c.endpoint);
        ASSERT_EQ (sent[0].parts.size(), 2u);
        // The session travels as the form parts user_id and token, and not as the
        // Publisher-User-Token header.
        EXPECT_EQ (sent[0].parts[0].name, "user_id");
        EXPECT_EQ (sent[0].parts[0].data, session.userId);
        EXPECT_EQ (sent[0].parts[1].name, "token");
        EXPECT_EQ (sent[0].parts[1].data, session.token);
        EXPECT_FALSE (sent[0].hasHeader ("Publisher-User-Token"));

        // Only a successful check returns the user, and the token it reports is the stored one.
        if (c.action == AccountActionThread::checkSessionAction && c.code == 200)
        {
            EXPECT_EQ (run.firstName, "Ada");
            EXPECT_EQ (run.token, juce::String (session.token));
        }
    }
}
