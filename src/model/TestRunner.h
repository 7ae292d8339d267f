#pragma once

#include <juce_core/juce_core.h>

namespace ApplicationTests
{
    class TestRunnerThread;

    /** A unit-test runner that prints and keeps nothing, and starts no further
        test once the thread that runs it has been asked to exit. */
    class TestRunner : public juce::UnitTestRunner
    {
    public:
        explicit TestRunner (TestRunnerThread& threadToAsk);

        void logMessage (const juce::String& message) override;
        bool shouldAbortTests() override;

    private:
        TestRunnerThread& owner;

        JUCE_DECLARE_NON_COPYABLE (TestRunner)
    };
}
