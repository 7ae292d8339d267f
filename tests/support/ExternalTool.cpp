#include "support/ExternalTool.h"

ExternalToolResult runExternalTool (const juce::StringArray& arguments, int timeoutMs)
{
    ExternalToolResult result;
    juce::ChildProcess process;

    result.started = process.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);

    if (! result.started)
        return result;

    // Read before waiting, so a chatty tool never blocks on a full pipe.
    result.output = process.readAllProcessOutput();
    result.finished = process.waitForProcessToFinish (timeoutMs);

    if (! result.finished)
    {
        process.kill();
        return result;
    }

    result.exitCode = process.getExitCode();
    return result;
}
