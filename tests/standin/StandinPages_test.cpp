/*
 * Fetches /help and /account from a fresh process. Each must come back as HTML with its title,
 * contain no "http" or "src=", and be journaled once as a GET under its own endpoint. A path that
 * only begins with /help must get 404.
 */
#include "StandinCalls.h"
#include "support/StandinProcess.h"

#include <gtest/gtest.h>

TEST (StandinPages, ServesTheHelpAndAccountPagesAsSelfContainedHtml)
{
    StandinProcess standin;
    StandinCalls calls (standin.port());

    struct Case { const char* path; const char* endpoint; const char* title; };

    for (const auto& c : { Case { "/help", "help", "<title>Vellum Help</title>" },
                           Case { "/account", "account", "<title>Vellum Account</title>" } })
    {
        SCOPED_TRACE (c.path);
        const auto reply = calls.get (c.path);

        ASSERT_TRUE (reply);
        EXPECT_EQ (reply->status, 200);
        // rfind from position 0 tests that Content-Type starts with text/html, so a charset may
        // follow.
        EXPECT_EQ (reply->get_header_value ("Content-Type").rfind ("text/html", 0), 0u);
        EXPECT_NE (reply->body.find (c.title), std::string::npos);

        // Nothing on the page may make a browser load from another address.
        EXPECT_EQ (reply->body.find ("http"), std::string::npos);
        EXPECT_EQ (reply->body.find ("src="), std::string::npos);

        const auto journaled = standin.client().journalFor (c.endpoint);
        ASSERT_EQ (journaled.size(), 1u);
        EXPECT_EQ (journaled[0].method, "GET");
    }

    const auto other = calls.get ("/helpful");
    ASSERT_TRUE (other);
    EXPECT_EQ (other->status, 404);
}
