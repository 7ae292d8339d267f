#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives the keyboard focus to the first control inside the component that
    Tab would reach; false when it holds none that takes the keys. */
bool focusFirstControlIn (juce::Component& component);

/** Makes a box that lies over a page keep the keys while it shows: Tab goes
    round its own controls only, and its first control takes the keys each
    time it is shown. The box calls it from its constructor. */
void keepKeysInBox (juce::Component& box);

/** While it lives, the control that takes the keyboard focus is scrolled
    into view in every viewport that holds it, so that Tab never moves the
    keys to a control the user cannot see. */
class FocusInView final : private juce::FocusChangeListener
{
public:
    FocusInView();
    ~FocusInView() override;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusInView)
};
