#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

/** A worker that reports and shows nothing: how far its run has come (a
    fraction, or -1 while that is unknown), a line of status, and whether its
    last run was asked to end before its work was done. Its owner shows a
    progress window over the run (ProgressWindow) and tells the user the
    outcome; a cancelled run is reported as cancelled, never as a success. */
class ProgressReportingThread : public juce::Thread
{
public:
    explicit ProgressReportingThread (const juce::String& threadName);

    double getProgress() const noexcept           { return progress; }
    juce::String getStatusMessage() const;

    /** True when the last run was asked to exit (by Cancel, say) before its
        work was done. */
    bool wasCancelled() const noexcept            { return cancelled; }

protected:
    void setProgress (double newProgress) noexcept { progress = newProgress; }
    void setStatusMessage (const juce::String& newStatus);

    /** Every run calls this once, before it notifies its owner, with whether
        its work was done (a reply arrived, the files were written). */
    void noteRunEnded (bool workDone) noexcept    { cancelled = ! workDone && threadShouldExit(); }

private:
    std::atomic<double> progress { 0.0 };
    std::atomic<bool> cancelled { false };
    juce::CriticalSection statusLock;
    juce::String status;

    JUCE_DECLARE_NON_COPYABLE (ProgressReportingThread)
};
