#include "service/StreamDeadline.h"

#include "service/ApiWrapper.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

//==============================================================================
/** The one thread that cancels the streams whose deadline passed. It sleeps
    until the earliest deadline, or until a stream is added. A stream is
    cancelled under the lock, and removed under it, so it is never cancelled
    after its request has ended. */
class StreamDeadline::Watchdog
{
public:
    static Watchdog& get()
    {
        static Watchdog instance;
        return instance;
    }

    std::mutex lock;

    /** Both under the lock. */
    void add (StreamDeadline& watched)
    {
        streams.push_back (&watched);
        wake.notify_one();
    }

    void remove (StreamDeadline& watched)
    {
        streams.erase (std::remove (streams.begin(), streams.end(), &watched), streams.end());
    }

private:
    Watchdog() : thread ([this] { run(); }) {}

    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> guard (lock);
            stopping = true;
        }

        wake.notify_one();
        thread.join();
    }

    void run()
    {
        std::unique_lock<std::mutex> guard (lock);

        while (! stopping)
        {
            const auto now = Clock::now();
            auto next = Clock::time_point::max();

            for (auto* watched : streams)
            {
                if (watched->passed)
                    continue;

                if (watched->deadline <= now)
                {
                    watched->passed = true;
                    watched->stream.cancel();
                }
                else
                {
                    next = std::min (next, watched->deadline);
                }
            }

            if (next == Clock::time_point::max())
                wake.wait (guard);
            else
                wake.wait_until (guard, next);
        }
    }

    std::condition_variable wake;
    std::vector<StreamDeadline*> streams;
    bool stopping = false;
    std::thread thread;
};

//==============================================================================
namespace
{
    StreamDeadline::Clock::time_point deadlineFor (StreamDeadline::Clock::time_point start, juce::int64 bytes)
    {
        const auto seconds = ApiWrapper::secondsAllowedFor (bytes);
        return start + std::chrono::duration_cast<StreamDeadline::Clock::duration> (std::chrono::duration<double> (seconds));
    }
}

StreamDeadline::StreamDeadline (juce::WebInputStream& streamToCancel, Clock::time_point started)
    : stream (streamToCancel),
      start (started),
      deadline (deadlineFor (started, 0))
{
    auto& watchdog = Watchdog::get();
    const std::lock_guard<std::mutex> guard (watchdog.lock);
    watchdog.add (*this);
}

StreamDeadline::~StreamDeadline()
{
    auto& watchdog = Watchdog::get();
    const std::lock_guard<std::mutex> guard (watchdog.lock);
    watchdog.remove (*this);
}

void StreamDeadline::allowFor (juce::int64 bytes)
{
    if (bytes <= allowedBytes)
        return;

    allowedBytes = bytes;
    const auto later = deadlineFor (start, bytes);

    auto& watchdog = Watchdog::get();
    const std::lock_guard<std::mutex> guard (watchdog.lock);

    // A later deadline needs no wake: the watchdog looks again when the
    // earlier one comes.
    if (! passed)
        deadline = later;
}
