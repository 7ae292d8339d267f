#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shows where the keyboard focus is: while it lives, every control that
    takes the focus (a button, text field, choice box, list or slider) gets the
    ring that its look and feel draws (LightTheme::createFocusRing). The
    framework draws such rings only around components marked for them, so
    this marks each control as the focus reaches it. */
class FocusRings final : private juce::FocusChangeListener
{
public:
    FocusRings();
    ~FocusRings() override;

    /** True for the kinds of control that show a ring while focused. */
    static bool showsRing (const juce::Component& component);

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusRings)
};
