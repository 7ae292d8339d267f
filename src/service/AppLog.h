#pragma once

#include <juce_core/juce_core.h>

/** The process-wide request log: an in-memory text that the request layer
    appends an entry to for every request and reply. It is never cleared or
    saved; only the log sender copies it to a file to upload it.

    Safe to use from any thread: appends and copies are serialised, so every
    entry is added whole and a copy never holds half an entry. */
class AppLog
{
public:
    /** The one log of the process, made on first use. */
    static AppLog& getInstance();

    /** Adds two line feeds, the current local date and time, a line feed and
        the message. */
    void append (const juce::String& message);

    /** A copy of the whole log. */
    juce::String getText() const;

    /** One entry as append() writes it, for the given moment: the time reads
        like "9 Dec 2026 14:05:09" (day without a leading zero, English month,
        24-hour clock). */
    static juce::String formatEntry (juce::Time time, const juce::String& message);

private:
    AppLog() = default;

    mutable juce::CriticalSection lock;

    // UTF-8 bytes in a stream that grows geometrically, so that appending to
    // a long log does not copy the whole text every time.
    juce::MemoryOutputStream logText;

    JUCE_DECLARE_NON_COPYABLE (AppLog)
};
