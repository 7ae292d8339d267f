#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

/** Turns SIGTERM and SIGINT (the desktop session ending, Ctrl+C in the
    terminal) into a call on the message thread, so that the program ends
    through its own quit path instead of being cut off. The handler only
    writes one byte to a pipe; the message loop reads it. One object at a
    time; destroying it restores the default handling. */
class TerminationSignals final
{
public:
    explicit TerminationSignals (std::function<void()> onSignal);
    ~TerminationSignals();

private:
    std::shared_ptr<std::function<void()>> callback;
    int readEnd = -1;

    JUCE_DECLARE_NON_COPYABLE (TerminationSignals)
};
