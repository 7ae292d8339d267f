#include "look/BrdlViewport.h"

BrdlViewport::BrdlViewport()
    : juce::Viewport (juce::String())
{
    setScrollBarThickness (16);

    // The controls it shows take the keys and bring themselves into view; a
    // stop on the viewport itself would show nothing.
    setWantsKeyboardFocus (false);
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
