#pragma once

#include "service/ApiWrapper.h"
#include "service/ProgressWindowThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Uploads the request log behind the modal progress window "Sending...".
    The log is copied into a private temporary file (mode 0600) that is
    deleted after the upload whatever its outcome. Nobody is told when it
    ends; an upload cut short by the window's Cancel says so itself. */
class LogSender final : public ProgressWindowThread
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
    void threadComplete (bool userPressedCancel) override;

    /** True when the upload got a reply. */
    bool sendLogCopy();

    ApiWrapper api;
    int status = 304;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogSender)
};
