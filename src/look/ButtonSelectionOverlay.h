#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The blue bar at the left edge of a selected menu button. */
class ButtonSelectionOverlay : public juce::Component
{
public:
    ButtonSelectionOverlay() = default;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonSelectionOverlay)
};
