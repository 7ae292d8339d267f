/*
 * Gives the button its own theme, detached before that member is destroyed.
 */
#include "look/LightToggleButton.h"

LightToggleButton::LightToggleButton (const juce::String& text)
    : LightMenuToggleButton (text)
{
    setLookAndFeel (&theme);
}

LightToggleButton::~LightToggleButton()
{
    setLookAndFeel (nullptr);
}
