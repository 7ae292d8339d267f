#include "look/BrdlColourButton.h"

#include "look/ThemePalette.h"

BrdlColourButton::BrdlColourButton (const juce::String& name, juce::Colour colour, bool useDarkText, juce::Colour textColour)
    : BrdlButton (name),
      outlineColour (colour)
{
    setColour (juce::TextButton::buttonColourId, colour);
    setColour (juce::TextButton::buttonOnColourId, colour.withMultipliedSaturation (4.0f));

    const auto caption = useDarkText ? ThemePalette::text() : textColour;
    setColour (juce::TextButton::textColourOnId, caption);
    setColour (juce::TextButton::textColourOffId, caption);
}

void BrdlColourButton::setOutlineColour (juce::Colour colour)
{
    outlineColour = colour;
    repaint();
}

void BrdlColourButton::paint (juce::Graphics& g)
{
    BrdlButton::paint (g);

    // The theme's background may round or inset its corners; the outline
    // keeps the button's edge crisp and square in its own colour.
    g.setColour (outlineColour);
    g.drawRect (getLocalBounds(), 1);
}
