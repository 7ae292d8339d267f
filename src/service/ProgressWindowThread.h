#pragma once

#include "service/FocusReturn.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

/** A worker behind a modal progress window, as juce::ThreadWithProgressWindow,
    that repaints the windows its progress window covered once it is hidden.

    The window has a "Cancel" button (its component id is "Cancel"): it asks
    the worker's thread to exit, which ends a request at once, and waits for
    the run to end; the thread is never killed. The owner asks wasCancelled()
    and reports such a run as cancelled, never as a success.

    On X11, JUCE handles the exposure that hiding a window causes only when
    further X events wake its event loop; without a window manager (a bare
    X server) none come, and the progress window stays drawn over the page
    until the mouse moves. The repaint does not wait for the X server. */
class ProgressWindowThread : public juce::ThreadWithProgressWindow
{
public:
    ProgressWindowThread (const juce::String& windowTitle, bool hasProgressBar);
    ~ProgressWindowThread() override;

    /** Repaints the part of every other visible desktop window that lies
        beneath the given window. */
    static void repaintWindowsBeneath (const juce::Component& window);

    /** Shows the window and starts the run, as the framework's does; the
        control that holds the keys now (or takes them while the window
        shows) gets them back once the window has closed. */
    void launchThread (juce::Thread::Priority priority = juce::Thread::Priority::normal);

    /** True when the last run was asked to exit (by Cancel, say) before its
        work was done. */
    bool wasCancelled() const noexcept { return cancelled; }

protected:
    /** Every run calls this once, before it notifies its owner, with whether
        its work was done (a reply arrived, the files were written). */
    void noteRunEnded (bool workDone) noexcept { cancelled = ! workDone && threadShouldExit(); }

    /** Called on the message thread right after the progress window was
        hidden. A subclass that overrides it calls this one as well. */
    void threadComplete (bool userPressedCancel) override;

private:
    /** Shows the window's progress bar only while the window shows: the bar
        animates with a timer whenever it is itself visible, and every page
        holds such a worker from the start. */
    struct ProgressBarWhileShown final : public juce::ComponentListener
    {
        void componentVisibilityChanged (juce::Component& window) override;
    };

    std::atomic<bool> cancelled { false };
    ProgressBarWhileShown progressBarWhileShown;
    std::unique_ptr<KeysBackOnClose> keysBack;   // for the progress window

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressWindowThread)
};
