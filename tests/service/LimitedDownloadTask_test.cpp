/*
 * Tests LimitedDownloadTask, a juce::URL::DownloadTask that writes a reply body to a file and
 * reports to a DownloadTaskListener. The Listener records how often finished() is called and with
 * what result, and signals an event that the tests wait on. The cases cover resolving Location
 * values against the link that answered, success meaning that the whole body arrived whatever its
 * HTTP status, deleting the task cancelling it without calling the listener, and a body over the
 * constructor's byte limit failing the download.
 */
#include "service/LimitedDownloadTask.h"

#include "support/ClientStandin.h"
#include "support/TemporaryHome.h"
#include "support/UnlimitedRequests.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** Records what a download task tells its listener. */
    struct Listener final : public juce::URL::DownloadTaskListener
    {
        // Called from the download's own thread, which is why the fields are atomics and the test
        // waits on an event.
        void finished (juce::URL::DownloadTask*, bool success) override
        {
            succeeded = success;
            ++finishedCalls;
            done.signal();
        }

        std::atomic<bool> succeeded { false };
        std::atomic<int> finishedCalls { 0 };
        juce::WaitableEvent done;
    };
}

TEST (LimitedDownloadTask, LocationsResolveAgainstTheLinkThatAnswered)
{
    struct Case { const char* from; const char* location; const char* resolved; };
    // An absolute location replaces the link. A scheme-relative one takes the link's scheme, and a
    // root-relative one keeps the host and port. A relative one replaces the last path segment,
    // ignoring the slash inside the query. A link with only a host gains a slash, and a blank
    // location resolves to an empty string.
    const Case cases[] = {
        { "https://a.example/files/x.rin?t=1", "https://b.example/y.rin",  "https://b.example/y.rin" },
        { "https://a.example/files/x.rin",     "//b.example/y.rin",        "https://b.example/y.rin" },
        { "http://127.0.0.1:81/files/x.rin",   "/other/y.rin",             "http://127.0.0.1:81/other/y.rin" },
        { "https://a.example/files/x.rin?q=a/b", "y.rin",                  "https://a.example/files/y.rin" },
        { "https://a.example",                 "y.rin",                    "https://a.example/y.rin" },
        { "https://a.example/x",               "  ",                       "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.location);
        EXPECT_EQ (LimitedDownloadTask::resolveLocation (c.from, c.location), c.resolved);
    }
}

TEST (LimitedDownloadTask, SuccessMeansTheWholeBodyWhateverItsStatus)
{
    TemporaryHome home;
    auto& standin = ClientStandin::fresh();
    const juce::URL link (standin.baseUrl() + "api/version/a/b/c");

    struct Case { const char* name; std::function<void()> arrange; bool success; int status; const char* body; };

    // The status of a failed download is whatever arrived before it failed.
    const Case cases[] = {
        { "200",           [&] { standin.setVersionReply (200, "{\"response\":200}"); },  true,  200, "{\"response\":200}" },
        { "404 page",      [&] { standin.setVersionReply (404, "<html>gone</html>"); },   true,  404, "<html>gone</html>" },
        { "cut short",     [&] { standin.truncateNext ("version", 1, 4); },               false, 0, "" },
        { "closed",        [&] { standin.closeConnectionOn ("version", 1); },             false, 0, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.arrange();

        // A target longer than the body: the task cuts it to the body's length.
        const auto target = home.folder().getChildFile ("download");
        // If the file were not cut to the body's length, the end of this older text would remain
        // after the new body.
        ASSERT_TRUE (target.replaceWithText ("an older and much longer content"));

        Listener listener;
        LimitedDownloadTask task (link, target, juce::URL::DownloadTaskOptions().withListener (&listener));

        // The 20-second bound keeps a stuck download from hanging the test.
        ASSERT_TRUE (listener.done.wait (20000));
        EXPECT_EQ (listener.succeeded, c.success);
        EXPECT_EQ (listener.finishedCalls, 1);
        EXPECT_TRUE (task.isFinished());
        EXPECT_EQ (task.hadError(), ! c.success);

        // The status and body are checked only on success, because after a failure the status is
        // whatever arrived before it.
        if (c.success)
        {
            EXPECT_EQ (task.statusCode(), c.status);
            EXPECT_EQ (target.loadFileAsString(), c.body);
        }
    }
}

TEST (LimitedDownloadTask, DeletingTheTaskCancelsItWithoutTellingTheListener)
{
    TemporaryHome home;
    auto& standin = ClientStandin::fresh();
    // Held back, and no limit ends the download: only deleting the task can,
    // and were it to wait for the download, the test would hang.
    UnlimitedRequests limits;
    standin.holdNext ("version");
    const auto target = home.folder().getChildFile ("download");
    ASSERT_TRUE (target.create());

    Listener listener;
    auto task = std::make_unique<LimitedDownloadTask> (juce::URL (standin.baseUrl() + "api/version/a/b/c"), target,
                                                       juce::URL::DownloadTaskOptions().withListener (&listener));

    // Waiting for the call makes the deletion happen while the download is under way.
    ASSERT_TRUE (standin.waitForCall ("version"));

    // Deleting the task must return while the reply is still held back, and must not call
    // finished().
    task.reset();
    EXPECT_EQ (listener.finishedCalls, 0);
    // One held request was still waiting, so the task was cancelled before its reply arrived.
    EXPECT_EQ (standin.release ("version"), 1);
}

TEST (LimitedDownloadTask, ABodyOverItsLimitFailsTheDownload)
{
    TemporaryHome home;
    auto& standin = ClientStandin::fresh();
    const juce::URL link (standin.baseUrl() + "api/version/a/b/c");
    const std::string body (1000, 'x');

    struct Case { const char* name; juce::int64 limit; bool success; };
    // The limit includes its own value: a 1000-byte body passes with a limit of 1000 and fails
    // with 999.
    const Case cases[] = {
        { "at the limit",   1000, true },
        { "one byte over",  999,  false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        standin.setVersionReply (200, body);

        const auto target = home.folder().getChildFile ("download");
        ASSERT_TRUE (target.replaceWithText ("old"));

        Listener listener;
        LimitedDownloadTask task (link, target, juce::URL::DownloadTaskOptions().withListener (&listener), c.limit);

        ASSERT_TRUE (listener.done.wait (20000));
        EXPECT_EQ (listener.succeeded, c.success);

        if (c.success)
        {
            EXPECT_EQ (target.loadFileAsString().toStdString(), body);
        }
    }
}
