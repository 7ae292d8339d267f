/*
 * Fills the accent colour over at most the leftmost ten pixels.
 */
#include "look/ButtonSelectionOverlay.h"

#include "look/ThemePalette.h"

void ButtonSelectionOverlay::paint (juce::Graphics& g)
{
    g.setColour (ThemePalette::accent());
    g.fillRect (0, 0, juce::jmin (getWidth(), 10), getHeight());
}
