/*
 * Gives the button its own theme, whose labels all use Montserrat Regular 18, and makes clicks
 * leave the toggle state alone.
 */
#include "look/LightTextButton.h"

#include "look/EmbeddedFonts.h"

juce::Font LightTextButton::Theme::getLabelFont (juce::Label&)
{
    return getMontserratRegularFont().withHeight (18.0f);
}

//==============================================================================
LightTextButton::LightTextButton (const juce::String& text)
    : LightToggleButton (text)
{
    setLookAndFeel (&theme);
    setClickingTogglesState (false);
}

LightTextButton::~LightTextButton()
{
    setLookAndFeel (nullptr);
}
