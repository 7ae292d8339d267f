/*
 * Tests how the server run by StandinProcess handles accounts and sessions. It starts with no
 * account, takes accounts from --account and --accounts-file, accepts only the Base64 password
 * form, hands out a new 40-character token per log-in, and checks and ends sessions. Each test
 * starts its own process and talks to it through StandinCalls, so tests share no server state.
 * reset() keeps only the command-line accounts.
 */
#include "StandinCalls.h"
#include "support/StandinProcess.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{
    // Writes the text to a new temporary file and returns its full path; the caller deletes the
    // file.
    std::string temporaryAccountsFile (const std::string& content)
    {
        auto file = juce::File::createTempFile (".accounts");
        file.replaceWithText (content);
        return file.getFullPathName().toStdString();
    }

    // Reads response_code from the JSON body as an integer. A missing field or a body that is not
    // JSON gives 0, because an empty var converts to an empty string.
    int responseCode (const httplib::Result& result)
    {
        return StandinCalls::json (result)["response_code"].toString().getIntValue();
    }
}

TEST (StandinAccounts, HasNoAccountUnlessOneIsGiven)
{
    StandinProcess standin;
    StandinCalls calls (standin.port());

    // None of these addresses logs in without being given as an account. The refusal must show
    // both in the HTTP status and in the body's response_code.
    for (auto* email : { "demo@vellum.test", "admin", "test@test.com" })
    {
        SCOPED_TRACE (email);
        auto result = calls.login (email, "password");
        ASSERT_TRUE (result);
        EXPECT_EQ (result->status, 401);
        EXPECT_EQ (responseCode (result), 401);
    }
}

TEST (StandinAccounts, TakesAccountsFromTheCommandLineAndAFile)
{
    // The file mixes a comment line, a blank line and a CRLF line end. The cases below require
    // that the comment and blank lines add no account and that the CR is not kept in the last
    // password.
    auto file = temporaryAccountsFile ("# accounts for a try-out\n"
                                       "first@vellum.test:one two\n"
                                       "\n"
                                       "second@vellum.test:p:w:3\r\n");
    StandinProcess standin ({ "--account", "cli@vellum.test:s3cret:with:colons", "--accounts-file", file });
    // The file is deleted as soon as the process has started, so its accounts must already be read
    // by then.
    juce::File (file).deleteFile();

    struct Case
    {
        const char* email;
        const char* password;
        int expected;
    };

    // Each account splits at its first colon, so later colons and inner spaces belong to the
    // password. A prefix of the password, or the password with a trailing space, is refused.
    const Case cases[] = {
        { "cli@vellum.test", "s3cret:with:colons", 200 },
        { "first@vellum.test", "one two", 200 },
        { "second@vellum.test", "p:w:3", 200 },
        { "cli@vellum.test", "s3cret", 401 },
        { "first@vellum.test", "one two ", 401 },
        { "nobody@vellum.test", "one two", 401 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.email) + " / " + c.password);
        StandinCalls calls (standin.port());
        auto result = calls.login (c.email, c.password);
        ASSERT_TRUE (result);
        EXPECT_EQ (result->status, c.expected);
        EXPECT_EQ (responseCode (result), c.expected);
    }
}

TEST (StandinAccounts, RefusesABadAccountOnTheCommandLine)
{
    // Each value lacks a colon, an address or a password. StandinProcess reports a refused start
    // by throwing std::runtime_error.
    for (auto* account : { "no-password@vellum.test", ":password", "a@b.test:" })
    {
        SCOPED_TRACE (account);
        EXPECT_THROW (StandinProcess ({ "--account", account }), std::runtime_error);
    }
}

TEST (StandinAccounts, TakesThePasswordOnlyInTheFormTheClientSendsIt)
{
    StandinProcess standin ({ "--account", "a@vellum.test:plain" });
    StandinCalls calls (standin.port());

    // The client sends the password in Base64; the plain text is not accepted.
    auto plain = calls.postForm ("/api/account/login", { { "email", "a@vellum.test", "", "" }, { "password", "plain", "", "" } }, false);
    // Here the password field holds the Base64 form, as login() builds it. Leaving out the
    // password field gets 422, which tells a malformed form apart from a wrong password.
    auto encoded = calls.postForm ("/api/account/login", { { "email", "a@vellum.test", "", "" }, { "password", "cGxhaW4=", "", "" } }, false);
    auto missing = calls.postForm ("/api/account/login", { { "email", "a@vellum.test", "", "" } }, false);

    EXPECT_EQ (plain->status, 401);
    EXPECT_EQ (encoded->status, 200);
    EXPECT_EQ (missing->status, 422);
    EXPECT_EQ (responseCode (missing), 422);
}

TEST (StandinAccounts, LogInGivesTheUserAndAFreshTokenEachTime)
{
    StandinProcess standin;
    // addAccount returns the new account's id, which the reply's user.id and the id stored by
    // login() must match.
    auto id = standin.client().addAccount ("ann@vellum.test", "pw", "Ann", "Example", "images/ann.png", "images/ann-small.png");
    StandinCalls first (standin.port()), second (standin.port());

    auto result = first.login ("ann@vellum.test", "pw");
    // A second log-in with other letter case in the address. The check below only requires that
    // its token differs from the first.
    second.login ("ANN@vellum.test", "pw");

    ASSERT_TRUE (result);
    EXPECT_EQ (result->status, 200);
    auto reply = StandinCalls::json (result);
    EXPECT_TRUE (reply["response_code"].isInt() || reply["response_code"].isInt64());
    EXPECT_EQ ((int) reply["response_code"], 200);
    EXPECT_FALSE (reply["response_message"].toString().isEmpty());

    auto user = reply["user"];
    EXPECT_EQ ((juce::int64) user["id"], id);
    EXPECT_EQ (user["first_name"].toString(), "Ann");
    EXPECT_EQ (user["last_name"].toString(), "Example");
    EXPECT_EQ (user["image_path"].toString(), "images/ann.png");
    EXPECT_EQ (user["thumbnail_path"].toString(), "images/ann-small.png");
    // portal_token is 40 characters long, the same length as the session token.
    EXPECT_EQ (user["portal_token"].toString().length(), 40);

    EXPECT_EQ (first.token.size(), 40u);
    EXPECT_NE (first.token, second.token);
    EXPECT_EQ (first.userId, std::to_string (id));
}

TEST (StandinAccounts, ChecksAndEndsSessions)
{
    StandinProcess standin ({ "--account", "a@vellum.test:pw" });
    StandinCalls calls (standin.port());
    calls.login ("a@vellum.test", "pw");

    // check and logout take the user id and token as plain form fields, not as the user headers.
    auto sessionForm = [&] (const std::string& userId, const std::string& token)
    {
        return httplib::MultipartFormDataItems { { "user_id", userId, "", "" }, { "token", token, "", "" } };
    };

    auto check = calls.postForm ("/api/account/check", sessionForm (calls.userId, calls.token), false);
    ASSERT_TRUE (check);
    EXPECT_EQ (check->status, 200);
    EXPECT_EQ (responseCode (check), 200);
    EXPECT_EQ (StandinCalls::text (StandinCalls::json (check)["token"]), calls.token);
    EXPECT_EQ (StandinCalls::text (StandinCalls::json (check)["user"]["id"]), calls.userId);

    // A wrong id with the right token, or the right id with a wrong token, is refused.
    EXPECT_EQ (calls.postForm ("/api/account/check", sessionForm ("9999", calls.token), false)->status, 401);
    EXPECT_EQ (calls.postForm ("/api/account/check", sessionForm (calls.userId, "nonsense"), false)->status, 401);

    auto logout = calls.postForm ("/api/account/logout", sessionForm (calls.userId, calls.token), false);
    EXPECT_EQ (logout->status, 200);
    EXPECT_EQ (responseCode (logout), 200);

    // After logout the token fails check, a second logout, and the header-authenticated batch
    // endpoint alike.
    auto checkAfter = calls.postForm ("/api/account/check", sessionForm (calls.userId, calls.token), false);
    EXPECT_EQ (checkAfter->status, 401);
    EXPECT_EQ (responseCode (checkAfter), 401);
    EXPECT_EQ (calls.postForm ("/api/account/logout", sessionForm (calls.userId, calls.token), false)->status, 401);
    EXPECT_EQ (calls.get ("/api/batch/")->status, 401);
}

TEST (StandinAccounts, ServiceEndpointsNeedTheUserHeaders)
{
    StandinProcess standin ({ "--account", "a@vellum.test:pw" });
    StandinCalls calls (standin.port());
    calls.login ("a@vellum.test", "pw");

    struct Case
    {
        const char* name;
        std::string userId;
        std::string token;
        int expected;
    };

    // Each case is tried on three endpoints, and only the live session's id and token together
    // pass. With an empty token, userHeaders sends no headers at all.
    const Case cases[] = {
        { "no headers", "", "", 401 },
        { "wrong token", calls.userId, "0000", 401 },
        { "another user's id", "1", calls.token, 401 },
        { "the session's headers", calls.userId, calls.token, 200 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StandinCalls caller (standin.port());
        caller.userId = c.userId;
        caller.token = c.token;

        for (auto* path : { "/api/batch/", "/api/users/first-time", "/api/recordings/users/1001" })
        {
            SCOPED_TRACE (path);
            EXPECT_EQ (caller.get (path)->status, c.expected);
        }
    }

    // Version, maintenance and the public profile need no session.
    StandinCalls anonymous (standin.port());
    // These answer without headers. The unknown profile gives 404 rather than 401, so that route
    // skips the session check.
    EXPECT_EQ (anonymous.get ("/api/version/publisher/linux/2.0.0")->status, 200);
    EXPECT_EQ (anonymous.get ("/api/maintenance")->status, 200);
    EXPECT_EQ (anonymous.get ("/api/professionals/public/unknown")->status, 404);
}

TEST (StandinAccounts, ResetKeepsOnlyTheCommandLineAccounts)
{
    StandinProcess standin ({ "--account", "kept@vellum.test:pw" });
    standin.client().addAccount ("added@vellum.test", "pw");
    // openSession opens a session directly, without the log-in form, so its token can be tried
    // after the reset.
    auto session = standin.client().openSession ("kept@vellum.test");

    standin.client().reset();

    StandinCalls calls (standin.port());
    EXPECT_EQ (calls.login ("kept@vellum.test", "pw")->status, 200);
    EXPECT_EQ (calls.login ("added@vellum.test", "pw")->status, 401);

    calls.userId = session.userId;
    calls.token = session.token;
    // The session opened before reset no longer authenticates.
    EXPECT_EQ (calls.get ("/api/batch/")->status, 401);
}
