/*
 * A toggling button with empty text and a transparent fill; a grey caption label fills its bounds,
 * drawn through a LightNoOverlay member.
 */
#include "look/LightGreyTextButton.h"

#include "look/LightCaption.h"
#include "look/ThemePalette.h"

LightGreyTextButton::LightGreyTextButton (const juce::String& text)
    : juce::TextButton (juce::String())
{
    setLookAndFeel (&theme);
    setColour (juce::TextButton::buttonColourId, juce::Colours::transparentWhite);

    setUpLightCaption (caption, text, ThemePalette::frameGrey(), juce::Colours::transparentWhite);
    addAndMakeVisible (caption);

    setClickingTogglesState (true);
}

LightGreyTextButton::~LightGreyTextButton()
{
    // Detaches the member theme before it is destroyed.
    setLookAndFeel (nullptr);
}

void LightGreyTextButton::resized()
{
    caption.setBounds (getLocalBounds());
}
