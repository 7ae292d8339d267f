/*
 * Tests GetVersionThread, which asks the version endpoint whether a newer release of the named
 * program exists and then tells its owner. The address is built from the program name,
 * platformName() and programVersion(). run() sends one GET, reads the reply, and sets
 * isUpdateAvailable, getLink and getResponseText before it notifies the owner. The tests cover how
 * the reply's "response" field decides whether an update is shown, that no Publisher- header
 * carries the signed-in user's identity, that failures and stalls still notify the owner, a limit
 * of five redirects, and that a check asked to exit tells nobody.
 */
#include "service/GetVersionThread.h"

#include "service/ApiWrapper.h"
#include "support/OwnerProbe.h"
#include "support/SignedInStandin.h"
#include "support/UnlimitedRequests.h"
#include "support/WaitBounds.h"

#include <gtest/gtest.h>

namespace
{
    // Made of the program name given to the constructor, the platform and the version that the
    // first test reads from the static accessors.
    const std::string versionPath = "/api/version/publisher/linux/2.0.0";
}

TEST (GetVersionThread, AddressNamesTheProgramThePlatformAndTheVersion)
{
    // A null owner is enough here, because run() is never called and nothing is notified.
    GetVersionThread worker (nullptr, "publisher");

    EXPECT_STREQ (GetVersionThread::platformName(), "linux");
    EXPECT_STREQ (GetVersionThread::programVersion(), "2.0.0");
    // The base URL already ends in a slash, as the concatenation in the redirect test shows, so
    // the path's leading slash is dropped before joining.
    EXPECT_EQ (worker.getVersionAddress().toString (true),
               juce::String (ClientStandin::process().baseUrl() + versionPath.substr (1)));
    EXPECT_EQ (worker.getThreadName(), "GetVersionThread");
}

TEST (GetVersionThread, RepliesDecideWhetherAnUpdateIsShown)
{
    // Signed in, so that a leak of the user's identity would show.
    SignedInStandin user;

    struct Case { const char* name; int status; const char* body; bool update; const char* link; const char* text; };
    // Only leading digits of "response" count, so "426abc" reads as 426 and "abc" reads as 0. An
    // update is shown exactly when that reading is 426. When there is no update but the reply is
    // JSON, the link and text are still taken, as "missing response" shows. A body that is not
    // JSON, or a 500 status, leaves both empty.
    const Case cases[] = {
        { "426 as a number",   200, R"({"response":426,"response_text":"Get 2.1","link":"https://example.org/get"})", true,  "https://example.org/get", "Get 2.1" },
        { "426 as text",       200, R"({"response":"426","response_text":"New","link":"https://example.org/n"})",    true,  "https://example.org/n", "New" },
        { "426abc reads 426",  200, R"({"response":"426abc","response_text":"abc"})",                                true,  "", "abc" },
        { "status 426 too",    426, R"({"response":426,"response_text":"Old"})",                                     true,  "", "Old" },
        { "200",               200, R"({"response":200,"response_text":"You are using the latest version.","link":""})", false, "", "You are using the latest version." },
        { "text abc reads 0",  200, R"({"response":"abc"})",                                                         false, "", "" },
        { "missing response",  200, R"({"response_text":"Hi","link":"https://example.org/x"})",                      false, "https://example.org/x", "Hi" },
        { "not JSON",          200, "<html>426</html>",                                                              false, "", "" },
        { "error status",      500, R"({"response":500})",                                                           false, "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        user.standin.clearJournal();
        // Every case gets its own worker and owner, so no result from an earlier case can carry
        // over.
        user.standin.setVersionReply (c.status, c.body);

        OwnerProbe owner;
        GetVersionThread worker (&owner, "publisher");
        worker.run();

        EXPECT_TRUE (owner.takeNotification());
        EXPECT_EQ (worker.isUpdateAvailable(), c.update);
        EXPECT_EQ (worker.getLink().toString (true), c.link);
        EXPECT_EQ (worker.getResponseText(), c.text);

        const auto sent = user.standin.journalFor ("version");
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].method, "GET");
        EXPECT_EQ (sent[0].target, versionPath);

        // The comparison ignores case, so no header of any spelling may begin with Publisher-,
        // even though the user is signed in.
        for (const auto& header : sent[0].headerNames())
            EXPECT_FALSE (juce::String (header).startsWithIgnoreCase ("Publisher-")) << header;
    }
}

TEST (GetVersionThread, UnreachableOrStalledServiceShowsNoNoticeAndStillTellsTheOwner)
{
    SignedInStandin user;
    // This reply would announce an update, so isUpdateAvailable being false can only come from the
    // failure each case arranges.
    user.standin.setVersionReply (200, R"({"response":426})");

    // Request limits are process-wide. A one-second jsonSeconds bound lets the stalled case end
    // quickly, and the saved limits are put back after the loop.
    const auto saved = ApiWrapper::getRequestLimits();
    auto quick = saved;
    quick.jsonSeconds = 1;
    ApiWrapper::setRequestLimits (quick);

    struct Case { const char* name; std::function<void()> arrange; };
    const Case cases[] = {
        { "connection closed", [&] { user.standin.closeConnectionOn ("version", 1); } },
        // Held until the check has ended: no notice means the limit ended it.
        { "reply stalls",      [&] { user.standin.holdNext ("version"); } },
        { "reply cut short",   [&] { user.standin.truncateNext ("version", 1, 5); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.arrange();

        OwnerProbe owner;
        GetVersionThread worker (&owner, "publisher");
        worker.run();

        EXPECT_TRUE (owner.takeNotification());
        EXPECT_FALSE (worker.isUpdateAvailable());
        EXPECT_EQ (worker.getResponseText(), "");
        // Lets go of anything still held, so the next case starts with no request waiting.
        user.standin.release();
    }

    ApiWrapper::setRequestLimits (saved);
}

TEST (GetVersionThread, FollowsUpToFiveRedirects)
{
    SignedInStandin user;
    user.standin.setVersionReply (200, R"({"response":426,"response_text":"New"})");
    // The redirect stays under the version endpoint, so the "version" journal counts the first
    // request and every redirect that is followed.
    const auto elsewhere = user.standin.baseUrl() + "api/version/publisher/linux/moved";

    for (const int redirects : { 1, 5, 6 })
    {
        SCOPED_TRACE (redirects);
        user.standin.clearJournal();

        // Redirects the first n version requests; request n+1, if it is made, gets the normal
        // reply.
        for (int call = 1; call <= redirects; ++call)
            user.standin.redirectNext ("version", call, elsewhere);

        OwnerProbe owner;
        GetVersionThread worker (&owner, "publisher");
        worker.run();

        EXPECT_TRUE (owner.takeNotification());
        EXPECT_EQ (worker.isUpdateAvailable(), redirects <= 5);
        // With 1 redirect there are 2 requests. With 5 redirects there are 6 requests and an
        // update. With 6 redirects the worker stops after 6 requests and does not follow the last
        // redirect, so no update is shown.
        EXPECT_EQ (user.standin.journalFor ("version").size(), (size_t) juce::jmin (redirects + 1, 6));
        // Drops any scripted redirects that were not used, so the next round starts from the plain
        // reply.
        user.standin.clearFailures();
    }
}

TEST (GetVersionThread, CheckAskedToExitEndsWithoutTellingTheOwner)
{
    SignedInStandin user;
    user.standin.setVersionReply (200, R"({"response":426,"response_text":"New"})");

    {
        SCOPED_TRACE ("before it starts");
        OwnerProbe owner;
        GetVersionThread worker (&owner, "publisher");
        // Asked to exit before run(), the worker must send nothing and notify nobody.
        worker.signalThreadShouldExit();
        worker.run();

        EXPECT_FALSE (owner.takeNotification());
        EXPECT_TRUE (user.standin.journalFor ("version").empty());
    }

    {
        SCOPED_TRACE ("while it waits for the reply");
        // Held back, and no limit ends the request: only the request to exit can.
        UnlimitedRequests limits;
        user.standin.holdNext ("version");
        OwnerProbe owner;
        GetVersionThread worker (&owner, "publisher");
        worker.startThread();

        // Waiting for the call makes sure the exit request arrives while the GET is in flight, not
        // before it starts.
        ASSERT_TRUE (user.standin.waitForCall ("version"));
        worker.signalThreadShouldExit();
        // The wait is bounded, so a worker that ignores the exit request fails the test instead of
        // hanging it.
        ASSERT_TRUE (worker.waitForThreadToExit (WaitBounds::scaled (20000)));

        EXPECT_FALSE (owner.takeNotification());
        EXPECT_FALSE (worker.isUpdateAvailable());
        EXPECT_EQ (worker.getResponseText(), "");
        // Exactly one held request was still waiting, which shows the worker left without its
        // reply.
        EXPECT_EQ (user.standin.release ("version"), 1);
    }
}
