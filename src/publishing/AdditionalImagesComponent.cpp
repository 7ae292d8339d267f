/*
 * Paints the "+N" tile from hiddenCount as it is at paint time, so a change to that field shows
 * only after a repaint.
 */
#include "publishing/AdditionalImagesComponent.h"

#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

void AdditionalImagesComponent::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::frameGrey());
    g.setColour (ThemePalette::text());
    g.setFont (getMontserratSemiBoldFont().withHeight (24.0f));
    g.drawText ("+" + juce::String (hiddenCount), getLocalBounds(), juce::Justification::centred, false);
}
