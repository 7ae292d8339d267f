#pragma once

#include "look/BrdlComponent.h"

/** The first juce::Viewport among the ancestors of a component, starting with
    its parent and walking up; null when there is none. */
juce::Viewport* findEnclosingViewport (const juce::Component& component);

/** Scrolls every viewport that encloses the component, innermost first, as
    little as it takes for the area (in the component's own coordinates) to be
    seen whole; an area larger than a viewport's view shows from its top left. */
void scrollIntoView (juce::Component& component, juce::Rectangle<int> area);

/** The root of every page and form shown inside a scrolling viewport.

    Pages reach the main component only through getViewportParent, so that a
    page never includes the frame that owns it. */
class BrdlViewportChild : public BrdlComponent
{
public:
    using BrdlComponent::BrdlComponent;

    /** The centre of the area that the enclosing viewport shows of its viewed
        component, or this component's own centre when no viewport encloses
        it. Popovers are centred on it so they stay in view while a page
        scrolls. */
    juce::Point<int> getVisibleCentre() const;

    /** The area that the enclosing viewport shows of its viewed component,
        or this component's own bounds when no viewport encloses it. */
    juce::Rectangle<int> getVisibleArea() const;

    /** The component that owns the enclosing viewport (for every page of the
        main window, the main component); null when there is none. */
    juce::Component* getViewportParent() const;
};
