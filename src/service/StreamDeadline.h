#pragma once

#include <juce_core/juce_core.h>

#include <chrono>

/** Cancels a JUCE web stream whose request runs past its deadline, so that a
    server that answers too slowly (a trickle of bytes that keeps every stall
    limit at bay) cannot hold a worker, or the window, for ever.

    The deadline counts from the start of the request and is the time that
    ApiWrapper::secondsAllowedFor gives the bytes that the request is known to
    move; the caller raises that count as it learns more (the body it sends,
    the bytes that arrived). One watchdog thread serves every request of the
    process. Made on the stack around the request, on the thread that makes
    it. */
class StreamDeadline
{
public:
    using Clock = std::chrono::steady_clock;

    /** Watches the stream from now until this object is destroyed; the
        request began at started (a redirect's new stream keeps the first
        one's start). */
    explicit StreamDeadline (juce::WebInputStream& streamToCancel, Clock::time_point started = Clock::now());
    ~StreamDeadline();

    /** Allows time for this many bytes in all; fewer than before change nothing. */
    void allowFor (juce::int64 bytes);

private:
    class Watchdog;

    juce::WebInputStream& stream;
    const Clock::time_point start;
    juce::int64 allowedBytes = 0;

    // Guarded by the watchdog's lock.
    Clock::time_point deadline;
    bool passed = false;

    JUCE_DECLARE_NON_COPYABLE (StreamDeadline)
};
