#pragma once

#include "model/ProgressReportingThread.h"
#include "service/ApiWrapper.h"

#include <juce_events/juce_events.h>

/** Uploads the request log; its owner shows the run under a progress
    window. The log is copied into a private temporary file (mode 0600) that
    is deleted after the upload whatever its outcome. Nobody is notified when
    it ends: the owner tells the user of an upload cut short by "Cancel"
    once the window has closed. */
class LogSender final : public ProgressReportingThread
{
public:
    LogSender();
    ~LogSender() override;

    /** Writes the whole log to the temporary file with "\r\n" line ends and
        posts it as the file part "log". */
    void run() override;

    /** HTTP status of the last upload; 304 while no upload completed. */
    int getStatus() const noexcept { return status; }

    /** The log text as the file holds it: UTF-8, every line feed written as
        "\r\n", a "\r\n" already there kept as it is. */
    static juce::String withCrLfLineEnds (const juce::String& text);

private:
    /** True when the upload got a reply. */
    bool sendLogCopy();

    ApiWrapper api;
    int status = 304;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogSender)
};
