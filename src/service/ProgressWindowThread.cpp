/*
 * Extends JUCE's progress-window thread with four behaviours. It tags the window's buttons with
 * their text as component ids. It keeps the progress bar visible only while the window is. It
 * hands the keys back through a KeysBackOnClose made at construction and again at each launch. It
 * repaints the windows the progress window covered once the run completes.
 */
#include "service/ProgressWindowThread.h"

ProgressWindowThread::ProgressWindowThread (const juce::String& windowTitle, bool hasProgressBar)
    : juce::ThreadWithProgressWindow (windowTitle, hasProgressBar, true, -1) // -1: wait for the run, never kill it
{
    // With its text as id, the cancel button can be found by the id "Cancel".
    if (auto* window = getAlertWindow())
        for (auto* child : window->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                button->setComponentID (button->getButtonText());

    if (auto* window = getAlertWindow())
    {
        window->addComponentListener (&progressBarWhileShown);
        keysBack = std::make_unique<KeysBackOnClose> (*window);
        // The listener hears only later changes, so one call now hides the bar of the
        // not-yet-shown window.
        progressBarWhileShown.componentVisibilityChanged (*window);
    }
}

ProgressWindowThread::~ProgressWindowThread()
{
    if (auto* window = getAlertWindow())
    {
        // The listener is removed here, before the base class destroys the window it is attached
        // to.
        window->removeComponentListener (&progressBarWhileShown);
    }
}

void ProgressWindowThread::launchThread (juce::Thread::Priority priority)
{
    // The window was made with the page; the keys now are where they go back.
    if (auto* window = getAlertWindow())
        keysBack = std::make_unique<KeysBackOnClose> (*window);

    juce::ThreadWithProgressWindow::launchThread (priority);
}

void ProgressWindowThread::ProgressBarWhileShown::componentVisibilityChanged (juce::Component& window)
{
    for (auto* child : window.getChildren())
        if (auto* bar = dynamic_cast<juce::ProgressBar*> (child))
            bar->setVisible (window.isVisible());
}

void ProgressWindowThread::repaintWindowsBeneath (const juce::Component& window)
{
    const auto covered = window.getScreenBounds();
    auto& desktop = juce::Desktop::getInstance();

    // Each desktop window except this one is visited. Hidden or missing ones are skipped.
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* other = desktop.getComponent (i);

        if (other == nullptr || other == &window || ! other->isVisible())
            continue;

        // covered is in screen coordinates and is converted into the other window's own. For
        // example, a window covering screen (100,100, 200×100) over another whose origin is at
        // screen (50,50) gives (50,50, 200×100), clipped to that window's bounds.
        const auto area = other->getLocalArea (nullptr, covered).getIntersection (other->getLocalBounds());

        if (! area.isEmpty())
            other->repaint (area);
    }
}

void ProgressWindowThread::threadComplete (bool)
{
    // This runs after the window is hidden, so the repaint draws what lay beneath it.
    if (auto* window = getAlertWindow())
        repaintWindowsBeneath (*window);
}
