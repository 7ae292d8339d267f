#include "app/HeaderTheme.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

HeaderTheme::HeaderTheme()
{
    // Light captions on the dark bar.
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x00ffffff));
    setColour (juce::TextButton::textColourOffId, ThemePalette::white());
    setColour (juce::Label::textColourId, ThemePalette::white());
}

juce::Font HeaderTheme::getLabelFont (juce::Label&)
{
    return getMontserratSemiBoldFont().withHeight (20.0f);
}
