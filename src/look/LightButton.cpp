/*
 * A toggling text button whose own text is empty; its caption is a child label that fills it. A
 * private ButtonTheme sets every label's font to Montserrat SemiBold 18.
 */
#include "look/LightButton.h"

#include "look/EmbeddedFonts.h"
#include "look/LightCaption.h"
#include "look/ThemePalette.h"

juce::Font LightButton::ButtonTheme::getLabelFont (juce::Label&)
{
    return getMontserratSemiBoldFont().withHeight (18.0f);
}

//==============================================================================
LightButton::LightButton (const juce::String& text)
    : juce::TextButton (juce::String())
{
    setUpLightCaption (caption, text, ThemePalette::text(), juce::Colours::transparentBlack);
    addAndMakeVisible (caption);

    setClickingTogglesState (true);
    setLookAndFeel (&theme);
}

LightButton::~LightButton()
{
    // Detaches the member theme here, before members are destroyed.
    setLookAndFeel (nullptr);
}

void LightButton::resized()
{
    caption.setBounds (getLocalBounds());
}
