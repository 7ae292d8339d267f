/*
 * Exercises how the UserSession singleton ends. For each reply that isEndedSessionAnswer accepts,
 * a session is started. A report for another token must leave it active. A report for its own
 * token must end it and keep the message taken from the reply. The ended handler is awaited by
 * pumping the message loop, and a fresh start clears the kept message.
 */
#include "service/UserSession.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

TEST (UserSession, AnEndedSessionKeepsWhatTheServiceSaidWhenItEndedIt)
{
    struct Case { const char* name; int status; const char* reply; const char* said; };
    // The cases set out the message rules: "message" wins over "response_message", surrounding
    // spaces are trimmed, and an empty or non-JSON body keeps an empty message.
    const Case cases[] = {
        { "401 with a message",               401, R"({"response":401,"message":"Unauthenticated."})", "Unauthenticated." },
        { "200 with a response message",      200, R"({"response_code":401,"response_message":" Session expired "})", "Session expired" },
        { "both: the message first",          401, R"({"message":"Token revoked","response_message":"Session expired"})", "Token revoked" },
        { "nothing said",                     401, "", "" },
        { "a page instead of JSON",           401, "<html><body>401</body></html>", "" },
    };

    auto& session = UserSession::getInstance();
    int handled = 0;
    session.setEndedHandler ([&handled] { ++handled; });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        session.start ("17", "tok-17");
        ASSERT_TRUE (UserSession::isEndedSessionAnswer (c.status, c.reply));

        // Another session's answer ends nothing.
        session.reportEnded ("tok-other", R"({"message":"Not yours"})");
        EXPECT_TRUE (session.isActive());

        session.reportEnded ("tok-17", c.reply);
        EXPECT_TRUE (session.hasEnded());
        EXPECT_EQ (session.getEndedMessage(), c.said);
    }

    ASSERT_TRUE (pumpUntil ([&] { return handled == (int) std::size (cases); }));

    // A new session starts with nothing said.
    session.start ("17", "tok-18");
    EXPECT_EQ (session.getEndedMessage(), "");

    // The singleton outlives this test, so the handler that captures the local counter is removed
    // and the session forgotten.
    session.setEndedHandler (nullptr);
    session.forget();
}
