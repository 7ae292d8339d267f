#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The program's connection to the X server, which JUCE opens the first time
    the desktop is used. The window cannot exist without one, and JUCE would
    crash on the first window it makes; so the program checks it first, and a
    connection that breaks later ends the program plainly. */
namespace DisplayConnection
{
    /** Opens JUCE's connection; false when no X display could be reached.
        From the moment it starts, a broken connection (the X server ended or
        went away) runs beforeEnd, says so on standard error and ends the
        process with status 1 at once. Xlib would otherwise end it through
        exit(), whose clean-up of windows on a display that no longer answers
        crashes. */
    bool open (std::function<void()> beforeEnd);

    /** The display the program tries: DISPLAY, or JUCE's default without it. */
    juce::String name();
}
