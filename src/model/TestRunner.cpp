#include "model/TestRunner.h"

#include "model/TestRunnerThread.h"

namespace ApplicationTests
{
    TestRunner::TestRunner (TestRunnerThread& threadToAsk)
        : owner (threadToAsk)
    {
        // A failed self-test is a result, not a reason to stop in a debugger.
        setAssertOnFailure (false);
    }

    void TestRunner::logMessage (const juce::String&)
    {
    }

    bool TestRunner::shouldAbortTests()
    {
        return owner.threadShouldExit();
    }
}
