#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Once a window of the program's own has closed (a progress window, a
    message box), gives the keys back as a window manager would: to another
    box that is still open, else to the control that held them before the
    window opened, else to the first window left that the user can use.
    Without a window manager they would otherwise go nowhere. Nothing is done
    when a control outside the closed window already holds them. */
void returnKeyboardFocus (const juce::Component& closedWindow, juce::Component* focusedBefore);
