#pragma once

#include <juce_events/juce_events.h>

/** Keeps the message loop awake from a quit request until the loop has ended.

    JUCE's Linux loop looks at its quit flag only after an event callback
    reports work, and drops every message posted after the quit. When a modal
    loop ran inside the callback that asked to quit (the save question of the
    close button or of a signal), the outer loop can go back to sleep with the
    flag set and stay asleep until the next X event, which may be a mouse
    move many seconds later. A pipe that stays readable gives it that event at
    once and on every pass until it ends. */
class EventLoopWaker final
{
public:
    EventLoopWaker();
    ~EventLoopWaker();

    /** From now on the loop never sleeps; call after asking it to quit. */
    void wake();

private:
    int readEnd = -1;
    int writeEnd = -1;
    bool registered = false;

    JUCE_DECLARE_NON_COPYABLE (EventLoopWaker)
};
