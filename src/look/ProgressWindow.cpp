/*
 * Runs a worker thread behind a modal alert window that a timer polls every 100 ms on the message
 * thread. launch resets the per-run flags, starts the thread and the timer, and makes the window
 * modal. While the run goes on, timerCallback copies progress and status, or hides a dismissed
 * window and reports a late stop once. After the thread ends it closes the window and calls
 * onClose. Cancel and dismissal both go through askToStop.
 */
#include "look/ProgressWindow.h"

#include "model/WorkerStop.h"

namespace
{
    // Marks the alert window so isProgressWindow can recognise it from a plain component pointer.
    const juce::Identifier progressWindowProperty ("progressWindow");
}

// One button, "Cancel", no icon and no associated component; this object owns the window.
ProgressWindow::ProgressWindow (ProgressReportingThread& workerToShow, const juce::String& title, bool hasProgressBar)
    : worker (workerToShow),
      alertWindow (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (title, {}, "Cancel", {}, {},
                                                                                  juce::MessageBoxIconType::NoIcon,
                                                                                  1, nullptr))
{
    // Only "Cancel" interrupts the run.
    alertWindow->setEscapeKeyCancels (false);

    if (hasProgressBar)
        alertWindow->addProgressBarComponent (shownProgress);

    for (auto* child : alertWindow->getChildren())
    {
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            button->setComponentID (button->getButtonText());

            // "Cancel" asks the run to end; the window goes once it has.
            if (button->getComponentID() == "Cancel")
                button->onClick = [this] { askToStop(); };
        }
    }

    alertWindow->getProperties().set (progressWindowProperty, true);
    alertWindow->addComponentListener (&progressBarWhileShown);
    keysBack = std::make_unique<KeysBackOnClose> (*alertWindow);
    // Called once by hand so the bar starts matched to the window's visibility before any change
    // is reported.
    progressBarWhileShown.componentVisibilityChanged (*alertWindow);
}

ProgressWindow::~ProgressWindow()
{
    stopTimer();
    // The listener is a member destroyed before the window, so it comes off while the window still
    // exists.
    alertWindow->removeComponentListener (&progressBarWhileShown);
}

void ProgressWindow::launch (juce::Thread::Priority priority)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The window was made with the page; the keys now are where they go back.
    keysBack = std::make_unique<KeysBackOnClose> (*alertWindow);

    // Reset on each launch, so the same window can run the worker again.
    shownProgress = worker.getProgress();
    stopAsked = false;
    lateSaid = false;
    worker.startThread (priority);
    startTimer (100);
    alertWindow->setMessage (worker.getStatusMessage());
    // No modal callback: the end of the run reaches the owner through onClose.
    alertWindow->enterModalState();
}

void ProgressWindow::askToStop()
{
    // Repeated Cancel clicks and polls after a dismissal ask the worker only once.
    if (stopAsked || ! worker.isThreadRunning())
        return;

    stopAsked = true;
    stopAskedAt = juce::Time::getMillisecondCounter();
    WorkerStop::ask (worker);
}

void ProgressWindow::timerCallback()
{
    const auto stillRunning = worker.isThreadRunning();
    const auto modal = alertWindow->isCurrentlyModal (false);

    if (stillRunning)
    {
        if (modal && ! stopAsked)
        {
            shownProgress = worker.getProgress();
            alertWindow->setMessage (worker.getStatusMessage());
            return;
        }

        // Dismissed from outside: the window goes now, and the run is
        // awaited here, without waiting.
        if (! modal)
        {
            askToStop();

            if (alertWindow->isVisible())
                hide();
        }

        // Unsigned subtraction survives the millisecond counter wrapping: asked at 4294967000, now
        // 200 gives 496.
        if (! lateSaid && juce::Time::getMillisecondCounter() - stopAskedAt >= (juce::uint32) WorkerStop::boundMs)
        {
            lateSaid = true;
            WorkerStop::sayLate ({ worker.getThreadName() }, WorkerStop::boundMs);

            if (modal)
                alertWindow->setMessage ("Stopping...");
        }

        return;
    }

    // The thread has ended; with the timer stopped, this part runs once per launch.
    stopTimer();

    if (modal)
        alertWindow->exitModalState (1);

    if (alertWindow->isVisible())
        hide();

    if (onClose != nullptr)
        onClose (stopAsked);
}

void ProgressWindow::hide()
{
    alertWindow->setVisible (false);
    repaintWindowsBeneath (*alertWindow);
}

void ProgressWindow::ProgressBarWhileShown::componentVisibilityChanged (juce::Component& window)
{
    for (auto* child : window.getChildren())
        if (auto* bar = dynamic_cast<juce::ProgressBar*> (child))
            bar->setVisible (window.isVisible());
}

bool ProgressWindow::isProgressWindow (const juce::Component* component)
{
    // A component without the property reads as false.
    return component != nullptr && (bool) component->getProperties()[progressWindowProperty];
}

void ProgressWindow::repaintWindowsBeneath (const juce::Component& window)
{
    const auto covered = window.getScreenBounds();
    auto& desktop = juce::Desktop::getInstance();

    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        auto* other = desktop.getComponent (i);

        if (other == nullptr || other == &window || ! other->isVisible())
            continue;

        // The hidden window's screen bounds in the other window's coordinates, clipped to it;
        // without overlap nothing is repainted.
        const auto area = other->getLocalArea (nullptr, covered).getIntersection (other->getLocalBounds());

        if (! area.isEmpty())
            other->repaint (area);
    }
}
