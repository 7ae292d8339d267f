#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives the keyboard focus to the first control inside the component that
    Tab would reach; false when it holds none that takes the keys. */
bool focusFirstControlIn (juce::Component& component);

/** Makes a box that lies over a page keep the keys while it shows: Tab goes
    round its own controls only, its first control takes the keys each time
    it is shown, and once it is hidden they go back to the control that had
    them before (when the box had them, or a window asked from it did). The
    box calls it from its constructor. */
void keepKeysInBox (juce::Component& box);

/** Where keys meant for a control go: the control itself, or, for a control
    of a box that is closed, the control that opened that box. */
juce::Component* keysTargetFor (juce::Component* control);

/** While it lives, the control that takes the keyboard focus is scrolled
    into view in every viewport that holds it, so that Tab never moves the
    keys to a control the user cannot see.

    The keys coming back to a window are no move of the user's: when a
    window gets them back (a chooser or another program closed, or a click
    brought it forward), the framework hands them to the control that had
    them when the window lost them, wherever the user has scrolled since;
    the page stays where the user left it. */
class FocusInView final : private juce::FocusChangeListener
{
public:
    FocusInView();
    ~FocusInView() override;

private:
    /** Per top-level window: the control that last held the keys in it, and
        the one that gets them back once they come back to the window. */
    struct WindowKeys
    {
        juce::Component::SafePointer<juce::Component> window, lastFocused, comingBack;
    };

    void globalFocusChanged (juce::Component* focusedComponent) override;
    WindowKeys& keysOf (juce::Component& window);

    juce::Array<WindowKeys> windows;
    juce::Component::SafePointer<juce::Component> windowWithKeys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusInView)
};
