#include "service/StreamDeadline.h"

#include "service/ApiWrapper.h"
#include "service/LimitedDownloadTask.h"
#include "service/ServiceCheckRequest.h"
#include "support/TemporaryFolder.h"
#include "support/TricklingServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace
{
    /** Stall limits far beyond the test's patience and a short deadline, so
        that only the deadline can end a slow request, while it lives. */
    struct DeadlineOnly
    {
        explicit DeadlineOnly (int deadlineSeconds)
        {
            auto limits = saved;
            limits.connectSeconds = 60;
            limits.stallSeconds = 600;
            limits.jsonSeconds = 600;
            limits.deadlineSeconds = deadlineSeconds;
            ApiWrapper::setRequestLimits (limits);
        }

        ~DeadlineOnly() { ApiWrapper::setRequestLimits (saved); }

        const ApiWrapper::RequestLimits saved = ApiWrapper::getRequestLimits();
    };

    juce::uint32 millisecondsSince (juce::uint32 start)
    {
        return juce::Time::getMillisecondCounter() - start;
    }

    /** A download's end, as its listener hears of it. */
    struct Listener final : public juce::URL::DownloadTaskListener
    {
        void finished (juce::URL::DownloadTask*, bool success) override
        {
            succeeded = success;
            done.signal();
        }

        std::atomic<bool> succeeded { true };
        juce::WaitableEvent done;
    };
}

TEST (StreamDeadline, TheDeadlineAllowsForTheBytesOfARequest)
{
    DeadlineOnly limits (120);
    auto quick = ApiWrapper::getRequestLimits();
    quick.deadlineBytesPerSecond = 4096;
    ApiWrapper::setRequestLimits (quick);

    EXPECT_DOUBLE_EQ (ApiWrapper::secondsAllowedFor (0), 120.0);
    EXPECT_DOUBLE_EQ (ApiWrapper::secondsAllowedFor (4096 * 30), 150.0);
    EXPECT_DOUBLE_EQ (ApiWrapper::secondsAllowedFor (-1), 120.0);

    // The request that must not hold the window has its own limit, whatever its size.
    const ApiWrapper::ScopedJsonTimeLimit windowLimit (3);
    EXPECT_DOUBLE_EQ (ApiWrapper::secondsAllowedFor (1 << 30), 3.0);
}

TEST (StreamDeadline, TheDefaultDeadlineLetsALineOfOneKibibyteASecondFinish)
{
    const ApiWrapper::RequestLimits defaults;

    // The stall limits stay what ends a dead line.
    EXPECT_EQ (defaults.stallSeconds, 60);
    EXPECT_EQ (defaults.connectSeconds, 15);
    EXPECT_EQ (defaults.jsonSeconds, 30);

    const auto saved = ApiWrapper::getRequestLimits();
    ApiWrapper::setRequestLimits (defaults);

    struct Case { const char* name; juce::int64 bytes; double bytesPerSecond; };
    const Case cases[] = {
        { "a 5 MB cover at 24 kbit/s", 5000000, 3000.0 },
        { "a 5 MB cover at 1 KiB/s", 5000000, 1024.0 },
        { "a 16 MiB RIN file at 1 KiB/s", 16 * 1024 * 1024, 1024.0 },
        { "a small form at 1 KiB/s", 2000, 1024.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_GE (ApiWrapper::secondsAllowedFor (c.bytes), (double) c.bytes / c.bytesPerSecond);
    }

    EXPECT_DOUBLE_EQ (ApiWrapper::secondsAllowedFor (1024 * 60), 120.0 + 60.0);
    ApiWrapper::setRequestLimits (saved);
}

TEST (StreamDeadline, ATricklingReplyEndsAtTheDeadline)
{
    DeadlineOnly limits (2);

    // A thousand bytes at ten a second: more than a minute and a half, and
    // never a pause long enough for a stall limit.
    TricklingServer server ({ 200, std::string (1000, ' '), 100 });
    TemporaryFolder folder;

    struct Case { const char* name; std::function<bool()> failed; };
    const Case cases[] = {
        { "version check", [&]
          {
              const auto reply = ServiceCheckRequest::get (juce::URL (server.url ("/api/version/a/linux/2.0.0")), true);
              return reply.body.isEmpty();
          } },
        { "download", [&]
          {
              const auto target = folder.getFolder().getChildFile ("download.rin");
              target.create();
              Listener listener;
              LimitedDownloadTask task (juce::URL (server.url ("/file.rin")), target,
                                        juce::URL::DownloadTaskOptions().withListener (&listener));
              return listener.done.wait (60000) && ! listener.succeeded;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto started = juce::Time::getMillisecondCounter();

        EXPECT_TRUE (c.failed());

        // Cut, so not at the reply's end a minute and a half later; and not
        // before the deadline. How long after it a busy machine takes to end
        // the request is no concern of this test.
        EXPECT_GE (millisecondsSince (started), 1900u);
    }
}

TEST (StreamDeadline, AReplyThatEndsBeforeTheDeadlineIsReadWhole)
{
    DeadlineOnly limits (30);
    TricklingServer server ({ 200, R"({"response":200})", 20 });

    const auto reply = ServiceCheckRequest::get (juce::URL (server.url ("/api/maintenance")), true);

    EXPECT_EQ (reply.status, 200);
    EXPECT_EQ (reply.body, R"({"response":200})");
}
