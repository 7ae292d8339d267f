#pragma once

#include <juce_core/juce_core.h>

namespace ApplicationTests
{
    /** Runs the registered unit tests of one category once, in the background
        and silently; "All Tests" runs every registered test. It stops itself
        when destroyed, so its owner may drop it while the tests still run. */
    class TestRunnerThread : public juce::Thread
    {
    public:
        explicit TestRunnerThread (const juce::String& categoryToRun);
        ~TestRunnerThread() override;

        void run() override;

        /** The category to run, or "All Tests". */
        const juce::String category;

    protected:
        /** Called on this thread when a run has ended, before its results are
            discarded; does nothing here. A subclass that overrides it must stop
            the thread in its own destructor. */
        virtual void testsFinished (const juce::UnitTestRunner& runner);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestRunnerThread)
    };
}
