#include "model/WorkerStop.h"

#include "support/WaitBounds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace
{
    /** A worker whose run is given by the test, and which notes that it came
        to its end by itself. */
    struct Worker final : public juce::Thread
    {
        Worker (const juce::String& name, std::function<void (Worker&)> body)
            : juce::Thread (name), work (std::move (body)) {}

        ~Worker() override { WorkerStop::stop (*this); }

        void run() override
        {
            started.signal();
            work (*this);
            ranToItsEnd = true;
        }

        std::function<void (Worker&)> work;
        juce::WaitableEvent started;
        std::atomic<bool> ranToItsEnd { false };
    };

    void startAndWait (Worker& worker)
    {
        worker.startThread();
        ASSERT_TRUE (worker.started.wait (WaitBounds::scaled (20000)));
    }
}

TEST (WorkerStop, WorkersThatHeedTheSignalEndWithinTheBoundSideBySide)
{
    // One polls the signal, one sleeps on its own event until woken.
    Worker polling ("polling", [] (Worker& w) { while (! w.threadShouldExit()) juce::Thread::sleep (5); });
    Worker sleeping ("sleeping", [] (Worker& w) { w.wait (-1); });
    startAndWait (polling);
    startAndWait (sleeping);

    int lateCalls = 0;
    EXPECT_TRUE (WorkerStop::stop ({ &polling, nullptr, &sleeping }, WaitBounds::scaled (20000),
                                   [&] (const juce::StringArray&) { ++lateCalls; }));

    EXPECT_EQ (lateCalls, 0);
    EXPECT_FALSE (polling.isThreadRunning());
    EXPECT_FALSE (sleeping.isThreadRunning());
    EXPECT_TRUE (polling.ranToItsEnd);
    EXPECT_TRUE (sleeping.ranToItsEnd);
}

TEST (WorkerStop, ALateWorkerIsSaidOnceAndWaitedForNeverKilled)
{
    // It ignores the signal and ends only once it has been said to be late;
    // the other one had ended before the stop, so it is not late.
    juce::WaitableEvent toldLate;
    Worker stubborn ("stubborn", [&] (Worker&) { toldLate.wait (-1); });
    Worker ended ("ended", [] (Worker&) {});
    startAndWait (stubborn);
    startAndWait (ended);
    ASSERT_TRUE (ended.waitForThreadToExit (WaitBounds::scaled (20000)));

    // Should the process be ended while the stop waits, its note names what
    // the stop waited for.
    std::vector<juce::StringArray> said;
    juce::String awaitedWhenLate;
    const auto stopped = WorkerStop::stop ({ &stubborn, &ended }, 0, [&] (const juce::StringArray& late)
    {
        said.push_back (late);
        awaitedWhenLate = WorkerStop::awaited().load();
        toldLate.signal();
    });

    EXPECT_FALSE (stopped);
    ASSERT_EQ (said.size(), 1u);
    EXPECT_EQ (said[0], juce::StringArray ("stubborn"));
    EXPECT_EQ (awaitedWhenLate, "It was waiting for stubborn to stop.");
    EXPECT_EQ (WorkerStop::awaited().load(), nullptr);

    // Returned only once it had ended, by itself.
    EXPECT_FALSE (stubborn.isThreadRunning());
    EXPECT_TRUE (stubborn.ranToItsEnd);
}

TEST (WorkerStop, AskingWithoutWaitingOnLeavesALateWorkerRunning)
{
    juce::WaitableEvent letGo;
    Worker stubborn ("stubborn", [&] (Worker&) { letGo.wait (-1); });
    startAndWait (stubborn);

    EXPECT_FALSE (WorkerStop::askAndWait (stubborn, 20));
    EXPECT_TRUE (stubborn.isThreadRunning());
    EXPECT_TRUE (stubborn.threadShouldExit());

    letGo.signal();
    EXPECT_TRUE (WorkerStop::askAndWait (stubborn, WaitBounds::scaled (20000)));
    EXPECT_TRUE (stubborn.ranToItsEnd);
}

TEST (WorkerStop, WorkersThatNeverStartedOrHaveEndedAreDoneAtOnce)
{
    Worker neverStarted ("never started", [] (Worker&) {});
    Worker ended ("ended", [] (Worker&) {});
    startAndWait (ended);
    ASSERT_TRUE (ended.waitForThreadToExit (WaitBounds::scaled (20000)));

    int lateCalls = 0;
    EXPECT_TRUE (WorkerStop::stop ({ &neverStarted, &ended, nullptr }, 0, [&] (const juce::StringArray&) { ++lateCalls; }));
    EXPECT_EQ (lateCalls, 0);
}
