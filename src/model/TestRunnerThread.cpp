#include "model/TestRunnerThread.h"

#include "model/RoleTest.h"
#include "model/TestRunner.h"
#include "model/WorkerStop.h"

namespace ApplicationTests
{
    TestRunnerThread::TestRunnerThread (const juce::String& categoryToRun)
        : juce::Thread ("Unit Tests"),
          category (categoryToRun)
    {
        // Makes sure the vocabulary test is registered before any run, even
        // where the linker left out the registration at start-up.
        RoleTest::getInstance();
    }

    TestRunnerThread::~TestRunnerThread()
    {
        // The runner starts no further test once asked to exit, and the
        // vocabulary test ends within milliseconds, so the wait is short.
        WorkerStop::stop (*this);
    }

    void TestRunnerThread::run()
    {
        if (threadShouldExit())
            return;

        TestRunner runner (*this);

        // A seed of 0 lets JUCE choose one.
        if (category == "All Tests")
            runner.runAllTests (0);
        else
            runner.runTestsInCategory (category, 0);

        testsFinished (runner);
    }

    void TestRunnerThread::testsFinished (const juce::UnitTestRunner&)
    {
    }
}
