/*
 * Guards the status line with a lock, because a juce::String, unlike the atomic progress and
 * cancel flag, can't be shared between threads without one.
 */
#include "model/ProgressReportingThread.h"

ProgressReportingThread::ProgressReportingThread (const juce::String& threadName)
    : juce::Thread (threadName)
{
}

juce::String ProgressReportingThread::getStatusMessage() const
{
    const juce::ScopedLock lock (statusLock);
    return status;
}

void ProgressReportingThread::setStatusMessage (const juce::String& newStatus)
{
    const juce::ScopedLock lock (statusLock);
    status = newStatus;
}
