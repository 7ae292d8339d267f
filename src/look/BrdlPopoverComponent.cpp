/*
 * Draws a dimming overlay with one rounded box. setPopoverCentre and placePopoverIn change only
 * popoverBounds and repaint, and the component's own bounds are left to its owner.
 */
#include "look/BrdlPopoverComponent.h"

#include "look/FocusInView.h"

BrdlPopoverComponent::BrdlPopoverComponent()
{
    keepKeysInBox (*this);
}

void BrdlPopoverComponent::setPopoverCentre (juce::Point<int> centre)
{
    popoverBounds.setPosition (centre.x - popoverBounds.getWidth() / 2,
                               centre.y - popoverBounds.getHeight() / 2);
    repaint();
}

void BrdlPopoverComponent::placePopoverIn (juce::Rectangle<int> visibleArea)
{
    constexpr int margin = 10;
    // With a smallest height of 400 and a full height of 650, an area 500 high gives 480; an area
    // 900 high keeps 650.
    popoverBounds.setHeight (juce::jlimit (smallestPopoverHeight, fullPopoverHeight, visibleArea.getHeight() - 2 * margin));
    setPopoverCentre ({ visibleArea.getX() + visibleArea.getWidth() / 2, visibleArea.getY() + visibleArea.getHeight() / 2 });
}

void BrdlPopoverComponent::paint (juce::Graphics& g)
{
    g.fillAll (overlayColour);
    g.setColour (boxColour);
    g.fillRoundedRectangle (popoverBounds.toFloat(), 30.0f);
}
