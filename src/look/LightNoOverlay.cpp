/*
 * A LightTheme whose buttons are filled with the usual state colour, or with the accent at quarter
 * alpha while toggled on, and are always framed in white; labels have transparent backgrounds.
 */
#include "look/LightNoOverlay.h"

#include "look/ThemePalette.h"

LightNoOverlay::LightNoOverlay()
{
    setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
}

void LightNoOverlay::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                           bool isMouseOver, bool isButtonDown)
{
    auto base = getLightButtonColour (button, backgroundColour, isMouseOver, isButtonDown);

    if (button.getToggleState())
        base = ThemePalette::accent().withMultipliedAlpha (0.25f);

    fillSquareButton (g, getButtonBounds (button), base, ThemePalette::white());
}
