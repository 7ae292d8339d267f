#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Once a window of the program's own has closed (a progress window, a
    message box), gives the keys back as a window manager would: to another
    box that is still open, else to the control that held them before the
    window opened, else to the first window left that the user can use.
    Without a window manager they would otherwise go nowhere. It happens once
    the messages already posted have been handled, and not at all when a
    control outside the closed window holds the keys by then. */
void returnKeyboardFocus (juce::Component& closedWindow, juce::Component* focusedBefore);
