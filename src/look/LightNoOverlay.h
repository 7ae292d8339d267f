#pragma once

#include "look/LightTheme.h"

/** A LightTheme whose toggled-on buttons are tinted with the accent instead
    of carrying a selection bar, framed in white, with transparent labels. */
class LightNoOverlay : public LightTheme
{
public:
    LightNoOverlay();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LightNoOverlay)
};
