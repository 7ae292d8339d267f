/*
 * Exercises ApplicationTests::TestRunnerThread, a JUCE thread named "Unit Tests" that runs the
 * registered unit tests of one category. It then hands the runner to testsFinished.
 * RecordingThread overrides that hook to keep test names and failure counts, and ProbeTest only
 * records that it ran. BlockingTest signals when it starts and waits until its thread is asked to
 * exit, which lets the tests check that an exit request or destruction stops the run before the
 * next test. Each juce::UnitTest created here is registered while it exists, so a run sees
 * RoleTest plus the probes alive in that scope.
 */
#include "model/RoleTest.h"
#include "model/TestRunnerThread.h"
#include "model/WorkerStop.h"

#include "support/WaitBounds.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
    // Keeps the names of the tests a run went through, which the shipped
    // thread discards.
    class RecordingThread final : public ApplicationTests::TestRunnerThread
    {
    public:
        using TestRunnerThread::TestRunnerThread;
        // Calls WorkerStop::stop from the derived destructor, so it runs before testsRun and
        // failures are destroyed.
        ~RecordingThread() override { WorkerStop::stop (*this); }

        juce::StringArray testsRun;
        int failures = 0;

    protected:
        // addIfNotAlreadyThere folds a test's several sections into one name, while failures add
        // up across all sections.
        void testsFinished (const juce::UnitTestRunner& runner) override
        {
            for (int i = 0; i < runner.getNumResults(); ++i)
            {
                testsRun.addIfNotAlreadyThere (runner.getResult (i)->unitTestName);
                failures += runner.getResult (i)->failures;
            }
        }
    };

    // A test that only notes that it ran.
    struct ProbeTest final : public juce::UnitTest
    {
        ProbeTest (const juce::String& name, const juce::String& category) : juce::UnitTest (name, category) {}

        void runTest() override
        {
            beginTest ("probe");
            ran = true;
            expect (true);
        }

        // Atomic because runTest writes it on the runner thread while the test body reads it.
        std::atomic<bool> ran { false };
    };

    // A test that holds the run until its thread is asked to exit.
    struct BlockingTest final : public juce::UnitTest
    {
        explicit BlockingTest (const juce::String& category) : juce::UnitTest ("Blocking", category) {}

        void runTest() override
        {
            beginTest ("blocking");
            started.signal();

            // The bound only catches a runner that is never asked.
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WaitBounds::scaled (20000);

            // Polls every 10 ms, so an exit request is noticed within about that time.
            while (! juce::Thread::currentThreadShouldExit() && juce::Time::getMillisecondCounter() < end)
                juce::Thread::sleep (10);

            // Set only after the loop, so true shows runTest returned normally rather than being
            // cut off.
            finished = true;
        }

        juce::WaitableEvent started;
        std::atomic<bool> finished { false };
    };

    void runToEnd (juce::Thread& thread)
    {
        thread.startThread();
        // A failed ASSERT here returns only from this helper; the calling test carries on.
        ASSERT_TRUE (thread.waitForThreadToExit (WaitBounds::scaled (20000)));
    }
}

TEST (TestRunnerThread, IsNamedUnitTestsAndKeepsItsCategory)
{
    ApplicationTests::TestRunnerThread thread ("All Tests");
    EXPECT_EQ (thread.getThreadName(), "Unit Tests");
    EXPECT_EQ (thread.category, "All Tests");
}

TEST (TestRunnerThread, RunsTheTestsOfTheChosenCategory)
{
    ProbeTest probe ("Probe", "Probe Tests");

    struct Case { const char* category; juce::StringArray expected; };

    // "" and "All Tests" both run each registered test, while "all tests" runs none, so the
    // category name is matched with case. The names are sorted before comparing because run order
    // is not fixed.
    const Case cases[] = {
        { "Model Tests",      { "Role Testing" } },
        { "Probe Tests",      { "Probe" } },
        { "No Such Category", {} },
        { "",                 { "Role Testing", "Probe" } },
        { "All Tests",        { "Role Testing", "Probe" } },
        { "all tests",        {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.category);

        RecordingThread thread (c.category);
        runToEnd (thread);

        auto run = thread.testsRun;
        auto expected = c.expected;
        run.sort (false);
        expected.sort (false);
        EXPECT_EQ (run, expected);
        EXPECT_EQ (thread.failures, 0);
    }
}

TEST (TestRunnerThread, StartsNoFurtherTestOnceAskedToExit)
{
    BlockingTest first ("Exit Tests");
    ProbeTest second ("Second", "Exit Tests");

    RecordingThread thread ("Exit Tests");
    thread.startThread();
    // Waiting until the blocking test is inside runTest makes sure the exit request lands mid-test
    // and not before the first test.
    ASSERT_TRUE (first.started.wait (WaitBounds::scaled (20000)));

    thread.signalThreadShouldExit();
    ASSERT_TRUE (thread.waitForThreadToExit (WaitBounds::scaled (20000)));

    EXPECT_TRUE (first.finished);
    // Both tests share a category, so the probe would have run next without the exit request.
    EXPECT_FALSE (second.ran);
    EXPECT_EQ (thread.testsRun, juce::StringArray ({ "Blocking" }));
}

TEST (TestRunnerThread, DestroyingItWhileTestsRunStopsItBeforeTheNextTest)
{
    BlockingTest first ("Exit Tests");
    ProbeTest second ("Second", "Exit Tests");

    auto thread = std::make_unique<ApplicationTests::TestRunnerThread> ("Exit Tests");
    thread->startThread();
    ASSERT_TRUE (first.started.wait (WaitBounds::scaled (20000)));

    // Destroying the thread while the blocking test is still inside runTest.
    thread = nullptr;

    // A killed thread would not have let the test finish.
    EXPECT_TRUE (first.finished);
    EXPECT_FALSE (second.ran);
}

TEST (TestRunnerThread, DestroyingAnUnstartedOrFinishedThreadReturns)
{
    {
        // Destroying a thread that was never started must return.
        ApplicationTests::TestRunnerThread neverStarted ("All Tests");
    }

    ProbeTest probe ("Probe", "Probe Tests");
    RecordingThread finished ("Probe Tests");
    // Here the run has already ended before RecordingThread's destructor stops the thread.
    runToEnd (finished);
    EXPECT_TRUE (probe.ran);
}
