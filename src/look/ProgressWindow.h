#pragma once

#include "look/FocusReturn.h"
#include "model/ProgressReportingThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** The modal window, as juce::ThreadWithProgressWindow shows it, that a
    worker's owner shows over the worker's run: it starts the worker and
    shows its status line (and its progress) until the run ends. Its
    "Cancel" button (component id "Cancel") asks the worker to exit, which
    ends a request at once; the window stays, keeping the page from a new
    run, until the run has ended. The message loop goes on meanwhile: a
    worker still running once a stop's bound (WorkerStop::boundMs) has
    passed is named on standard error, and the window says that it is
    stopping. A window dismissed from outside (a quit dismisses every modal
    window) goes at once, asking the worker to exit; the run is awaited
    without waiting, and onClose comes once it has ended. The thread is
    never killed. The owner asks the worker's wasCancelled() and tells the
    user the outcome.

    On X11, JUCE handles the exposure that hiding a window causes only when
    further X events wake its event loop; without a window manager (a bare
    X server) none come, and the window would stay drawn over the page until
    the mouse moves: once hidden, it repaints what lay beneath it, without
    waiting for the X server. It gives the keys back as it closes. */
class ProgressWindow final : private juce::Timer
{
public:
    /** The worker must outlive the window. */
    ProgressWindow (ProgressReportingThread& worker, const juce::String& title, bool hasProgressBar);
    ~ProgressWindow() override;

    /** Starts the worker and shows the window over its run; the control that
        holds the keys now (or takes them while the window shows) gets them
        back once the window has closed. Message thread only. */
    void launch (juce::Thread::Priority priority = juce::Thread::Priority::normal);

    /** Called on the message thread once the run has ended and the window
        was hidden, with whether "Cancel" (or the window's dismissal) ended
        the run. */
    std::function<void (bool cancelledByUser)> onClose;

    juce::AlertWindow& getAlertWindow() const noexcept { return *alertWindow; }

    /** True for the window of a ProgressWindow: a quit asked for while it
        shows cancels its run as "Cancel" does. */
    static bool isProgressWindow (const juce::Component* component);

    /** Repaints the part of every other visible desktop window that lies
        beneath the given window. */
    static void repaintWindowsBeneath (const juce::Component& window);

private:
    void timerCallback() override;

    /** What "Cancel" does: asks a running worker to exit, once. */
    void askToStop();

    void hide();

    /** Shows the window's progress bar only while the window shows: the bar
        animates with a timer whenever it is itself visible, and every page
        holds such a window from the start. */
    struct ProgressBarWhileShown final : public juce::ComponentListener
    {
        void componentVisibilityChanged (juce::Component& window) override;
    };

    ProgressReportingThread& worker;
    double shownProgress = 0.0;   // what the bar reads; copied from the worker on the message thread
    bool stopAsked = false;
    bool lateSaid = false;
    juce::uint32 stopAskedAt = 0;
    std::unique_ptr<juce::AlertWindow> alertWindow;
    ProgressBarWhileShown progressBarWhileShown;
    std::unique_ptr<KeysBackOnClose> keysBack;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressWindow)
};
