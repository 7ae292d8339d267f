/*
 * Gives the keys back once a window of the program closes, and lets a freshly mapped modal window
 * take them. KeysBackOnClose remembers the last control outside its watched window that held the
 * keys, listening for focus changes only while that window is visible. When the window is hidden
 * it passes that control to returnKeyboardFocus, which makes its choice later, from the message
 * loop. At that point the keys are left alone if something outside the closed window already holds
 * them. Otherwise the current modal component gets them, then keysTargetFor of the remembered
 * control, then each usable top-level window in turn.
 */
#include "look/FocusReturn.h"

#include "look/FocusInView.h"

void returnKeyboardFocus (juce::Component& closedWindow, juce::Component* focusedBefore)
{
    // Later, once whatever closed the window has finished (a box that opens
    // next, a page that takes the keys itself), and when nothing else has.
    juce::Component::SafePointer<juce::Component> closed (&closedWindow), before (focusedBefore);

    // Both pointers are SafePointers, so a window or control deleted before this runs reads as
    // null; with closed null, isInClosed is false for every component.
    juce::MessageManager::callAsync ([closed, before]
    {
        auto isInClosed = [&] (juce::Component* c)
        {
            return closed != nullptr && (c == closed.getComponent() || closed->isParentOf (c));
        };

        auto* focused = juce::Component::getCurrentlyFocusedComponent();

        if (focused != nullptr && ! isInClosed (focused))
            return;

        auto usable = [&] (juce::Component* c)
        {
            return c != nullptr && ! isInClosed (c) && c->isShowing() && ! c->isCurrentlyBlockedByAnotherModalComponent();
        };

        if (auto* modal = juce::Component::getCurrentlyModalComponent(); usable (modal))
            return modal->grabKeyboardFocus();

        if (auto* target = keysTargetFor (before); usable (target))
            return target->grabKeyboardFocus();

        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* window = juce::TopLevelWindow::getTopLevelWindow (i); usable (window))
                return window->grabKeyboardFocus();
    });
}

void takeKeysOnceMapped (juce::Component& modalWindow)
{
    // The true argument means only the foremost modal window acts; one that is hidden or lies
    // under another modal window does nothing.
    if (! modalWindow.isShowing() || ! modalWindow.isCurrentlyModal (true))
        return;

    if (auto* peer = modalWindow.getPeer(); peer != nullptr && ! peer->isFocused())
        peer->grabFocus();
}

//==============================================================================
KeysBackOnClose::KeysBackOnClose (juce::Component& windowToWatch)
    : window (windowToWatch)
{
    rememberFocus();
    window.addComponentListener (this);
}

KeysBackOnClose::~KeysBackOnClose()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    window.removeComponentListener (this);
}

void KeysBackOnClose::giveBack()
{
    returnKeyboardFocus (window, focusedBefore);
}

void KeysBackOnClose::componentVisibilityChanged (juce::Component&)
{
    // The focus callbacks come later: what holds the keys now counts too.
    rememberFocus();

    if (window.isVisible())
        return juce::Desktop::getInstance().addFocusChangeListener (this);

    juce::Desktop::getInstance().removeFocusChangeListener (this);
    giveBack();
}

void KeysBackOnClose::globalFocusChanged (juce::Component*)
{
    rememberFocus();
}

void KeysBackOnClose::rememberFocus()
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    // Controls inside the watched window are skipped, so focusedBefore always points outside it or
    // keeps its older value.
    if (focused != nullptr && focused != &window && ! window.isParentOf (focused))
        focusedBefore = focused;
}
