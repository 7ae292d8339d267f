#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/** The outcome of running a command-line tool: whether it started, its exit
    code and what it printed (standard output and error together). */
struct ExternalToolResult
{
    bool started = false;
    bool finished = false;
    juce::uint32 exitCode = 0;
    juce::String output;

    bool succeeded() const noexcept { return started && finished && exitCode == 0; }
};

/** Runs a tool from PATH with an argument list (no shell) and waits for it. */
ExternalToolResult runExternalTool (const juce::StringArray& arguments, int timeoutMs = 60000);
