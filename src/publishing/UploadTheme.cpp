/*
 * Gives labels a transparent outline and the palette's text colour.
 */
#include "publishing/UploadTheme.h"

#include "look/ThemePalette.h"

UploadTheme::UploadTheme()
{
    setColour (juce::Label::outlineColourId, juce::Colours::transparentWhite);
    setColour (juce::Label::textColourId, ThemePalette::text());
}
