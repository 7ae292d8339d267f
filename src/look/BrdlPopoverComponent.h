#pragma once

#include "look/BrdlComponent.h"

/** A full-area overlay that dims what lies beneath it and shows one rounded
    box, placed by its centre. The owner makes it cover itself to show it and
    hides it to close it; subclasses set the box size and colours. */
class BrdlPopoverComponent : public BrdlComponent
{
public:
    /** While shown, it keeps the keys on its own controls. */
    BrdlPopoverComponent();

    /** Centres the box on the given point (integer halves of its size). */
    void setPopoverCentre (juce::Point<int> centre);

    /** Centres the box on the area that the user sees of the component it
        covers, lowered to fit that area with a margin of 10 above and below
        where the area is lower than the box's full height (never below its
        smallest height), so that the whole box is seen without scrolling. */
    void placePopoverIn (juce::Rectangle<int> visibleArea);

    void paint (juce::Graphics& g) override;

    juce::Rectangle<int> getPopoverBounds() const noexcept { return popoverBounds; }

protected:
    juce::Rectangle<int> popoverBounds { 0, 0, 650, 650 };
    int fullPopoverHeight = 650;
    int smallestPopoverHeight = 650;
    juce::Colour overlayColour { 0xd9000000 };
    juce::Colour boxColour { 0xffffffff };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrdlPopoverComponent)
};
