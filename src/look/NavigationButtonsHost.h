#pragma once

/** What a page may ask of the component that holds the navigation buttons,
    found through BrdlViewportChild::getViewportParent and a dynamic_cast, so
    that a page never includes the frame. */
class NavigationButtonsHost
{
public:
    virtual ~NavigationButtonsHost() = default;

    /** Redraws each navigation button as the mouse now leaves it; a page calls
        it after it has rebuilt itself under the mouse. */
    virtual void refreshNavigationButtons() = 0;
};
