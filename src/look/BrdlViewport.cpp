#include "look/BrdlViewport.h"

BrdlViewport::BrdlViewport()
    : juce::Viewport (juce::String())
{
    setScrollBarThickness (16);
}

void BrdlViewport::parentHierarchyChanged()
{
    if (isVisible())
        if (auto* viewed = getViewedComponent())
            viewed->resized();
}

void BrdlViewport::resized()
{
    if (auto* parent = getParentComponent())
        parent->resized();

    juce::Viewport::resized();
}
