#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** A job that a test program does when one of its tests starts it again as a
    child: the test sees how a fresh process behaves (what it reads from its
    environment at start, say). A child in such a mode runs no test; it does
    its job and ends with the job's exit code.

    Made as a static object beside the test that starts it:
    @code
    const ChildMode reportAddress ("report-address", [] { std::cout << ...; return 0; });
    ...
    child.start (ChildMode::commandFor ("report-address"));
    @endcode */
class ChildMode
{
public:
    ChildMode (const char* name, std::function<int()> job);

    /** The command line that starts this test program in the named mode. */
    static juce::StringArray commandFor (const char* name);

    /** Runs the job that the command line names, before anything else of the
        test program: true, with its exit code, when it named one. */
    static bool runIfAsked (int argc, char** argv, int& exitCode);
};
