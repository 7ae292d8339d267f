/*
 * Finds the viewport that encloses a component, scrolls nested viewports to show an area, and
 * gives pages their visible area and viewport owner. Every other function here starts from
 * findEnclosingViewport.
 */
#include "look/BrdlViewportChild.h"

juce::Viewport* findEnclosingViewport (const juce::Component& component)
{
    for (auto* ancestor = component.getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
        if (auto* viewport = dynamic_cast<juce::Viewport*> (ancestor))
            return viewport;

    return nullptr;
}

void scrollIntoView (juce::Component& component, juce::Rectangle<int> area)
{
    // The first position from which a view of the given length shows the
    // span [start, end) whole, moving as little as it can from position.
    auto nearest = [] (int position, int length, int start, int end)
    {
        // Example: view at 100 of length 200 and span 250..350 gives 350 - 200 = 150; span
        // 120..180 leaves the position at 100.
        if (end - start > length || start < position)
            return start;

        return end > position + length ? end - length : position;
    };

    // Each pass searches upward from the viewport just handled, so the outer viewports scroll
    // after the inner ones.
    for (auto* viewport = findEnclosingViewport (component); viewport != nullptr; viewport = findEnclosingViewport (*viewport))
    {
        auto* viewed = viewport->getViewedComponent();

        // A viewport whose viewed component does not contain the component, for example its scroll
        // bars, is not scrolled.
        if (viewed == nullptr || ! viewed->isParentOf (&component))
            continue;

        // The area is converted into the viewed component's coordinates, the space in which
        // getViewArea and setViewPosition work.
        const auto wanted = viewed->getLocalArea (&component, area);
        const auto view = viewport->getViewArea();
        viewport->setViewPosition (nearest (view.getX(), view.getWidth(), wanted.getX(), wanted.getRight()),
                                   nearest (view.getY(), view.getHeight(), wanted.getY(), wanted.getBottom()));
    }
}

juce::Point<int> BrdlViewportChild::getVisibleCentre() const
{
    const auto area = getVisibleArea();
    return { area.getX() + area.getWidth() / 2, area.getY() + area.getHeight() / 2 };
}

juce::Rectangle<int> BrdlViewportChild::getVisibleArea() const
{
    // The view area is in the viewed component's coordinates.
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
