#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A worker behind a modal progress window, as juce::ThreadWithProgressWindow,
    that repaints the windows its progress window covered once it is hidden.

    On X11, JUCE handles the exposure that hiding a window causes only when
    further X events wake its event loop; without a window manager (a bare
    X server) none come, and the progress window stays drawn over the page
    until the mouse moves. The repaint does not wait for the X server. */
class ProgressWindowThread : public juce::ThreadWithProgressWindow
{
public:
    ProgressWindowThread (const juce::String& windowTitle, bool hasProgressBar);

    /** Repaints the part of every other visible desktop window that lies
        beneath the given window. */
    static void repaintWindowsBeneath (const juce::Component& window);

protected:
    /** Called on the message thread right after the progress window was
        hidden. A subclass that overrides it calls this one as well. */
    void threadComplete (bool userPressedCancel) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgressWindowThread)
};
