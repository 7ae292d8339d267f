/*
 * Gives the keyboard focus back once one of the program's windows has closed, trying in turn the
 * modal box still open, the control focused before, then the first top-level window the user can
 * use.
 */
#include "service/FocusReturn.h"

void returnKeyboardFocus (const juce::Component& closedWindow, juce::Component* focusedBefore)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    // A control outside the closed window already holds the keys, so nothing changes; no focus, or
    // focus still inside the closed window, counts as lost.
    if (focused != nullptr && focused != &closedWindow && ! closedWindow.isParentOf (focused))
        return;

    auto usable = [&] (juce::Component* c)
    {
        return c != nullptr && c != &closedWindow && ! closedWindow.isParentOf (c) && c->isShowing()
               && ! c->isCurrentlyBlockedByAnotherModalComponent();
    };

    if (auto* modal = juce::Component::getCurrentlyModalComponent(); usable (modal))
        return modal->grabKeyboardFocus();

    if (usable (focusedBefore))
        return focusedBefore->grabKeyboardFocus();

    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i); usable (window))
            return window->grabKeyboardFocus();
}
