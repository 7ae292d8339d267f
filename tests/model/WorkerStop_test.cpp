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
    // It ignores the signal and ends only once it has been said to be late.
    juce::WaitableEvent toldLate;
    Worker stubborn ("stubborn", [&] (Worker&) { toldLate.wait (-1); });
    Worker prompt ("prompt", [] (Worker& w) { w.wait (-1); });
    startAndWait (stubborn);
    startAndWait (prompt);

    std::vector<juce::StringArray> said;
    const auto ended = WorkerStop::stop ({ &stubborn, &prompt }, 50, [&] (const juce::StringArray& late)
    {
        said.push_back (late);
        toldLate.signal();
    });

    EXPECT_FALSE (ended);
    ASSERT_EQ (said.size(), 1u);
    EXPECT_EQ (said[0], juce::StringArray ("stubborn"));

    // Returned only once both had ended, each by itself.
    EXPECT_FALSE (stubborn.isThreadRunning());
    EXPECT_TRUE (stubborn.ranToItsEnd);
    EXPECT_TRUE (prompt.ranToItsEnd);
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
