#include "look/BrdlViewportChild.h"

juce::Viewport* findEnclosingViewport (const juce::Component& component)
{
    for (auto* ancestor = component.getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
        if (auto* viewport = dynamic_cast<juce::Viewport*> (ancestor))
            return viewport;

    return nullptr;
}

juce::Point<int> BrdlViewportChild::getVisibleCentre() const
{
    const auto area = getVisibleArea();
    return { area.getX() + area.getWidth() / 2, area.getY() + area.getHeight() / 2 };
}

juce::Rectangle<int> BrdlViewportChild::getVisibleArea() const
{
    if (auto* viewport = findEnclosingViewport (*this))
        return viewport->getViewArea();

    return getLocalBounds();
}

juce::Component* BrdlViewportChild::getViewportParent() const
{
    if (auto* viewport = findEnclosingViewport (*this))
        return viewport->getParentComponent();

    return nullptr;
}
