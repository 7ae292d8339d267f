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

/** For a modal window's broughtToFront(), which the framework also calls
    when the X server has mapped the window: the window asked for the keys
    when it was shown, before it was mapped, and such a request goes nowhere
    (without a window manager nothing gives them later). The foremost modal
    window takes them now if its window does not hold them. */
void takeKeysOnceMapped (juce::Component& modalWindow);

/** Gives the keys back, as returnKeyboardFocus does, each time the window it
    watches is hidden. It gives them to the control that last held them
    outside the window: the one that had them when the window was made, or
    one that took them while it showed (a page that a log-in under a progress
    window brought up), which is where the user's keys belong afterwards. */
class KeysBackOnClose final : private juce::ComponentListener,
                              private juce::FocusChangeListener
{
public:
    explicit KeysBackOnClose (juce::Component& window);
    ~KeysBackOnClose() override;

    /** Gives the keys back now: for a window that goes away without being
        hidden first. */
    void giveBack();

private:
    void componentVisibilityChanged (juce::Component& component) override;
    void globalFocusChanged (juce::Component* focused) override;
    void rememberFocus();

    juce::Component& window;
    juce::Component::SafePointer<juce::Component> focusedBefore;

    JUCE_DECLARE_NON_COPYABLE (KeysBackOnClose)
};
