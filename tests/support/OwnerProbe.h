#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

/** The owner of a worker under test: it tells whether the worker triggered
    its asynchronous update, and counts the updates that the message loop
    delivered. */
struct OwnerProbe final : public juce::AsyncUpdater
{
    void handleAsyncUpdate() override { ++handled; }

    /** True when an update was triggered since the last call; the pending
        update is dropped, so the next call sees only newer ones. */
    bool takeNotification()
    {
        const auto notified = isUpdatePending();
        cancelPendingUpdate();
        return notified;
    }

    std::atomic<int> handled { 0 };
};
