#include "look/BrdlPopoverComponent.h"

void BrdlPopoverComponent::setPopoverCentre (juce::Point<int> centre)
{
    popoverBounds.setPosition (centre.x - popoverBounds.getWidth() / 2,
                               centre.y - popoverBounds.getHeight() / 2);
    repaint();
}

void BrdlPopoverComponent::paint (juce::Graphics& g)
{
    g.fillAll (overlayColour);
    g.setColour (boxColour);
    g.fillRoundedRectangle (popoverBounds.toFloat(), 30.0f);
}
