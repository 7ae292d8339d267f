#pragma once

#include "support/WaitBounds.h"

#include <juce_events/juce_events.h>

#include <atomic>

/** The owner of a worker under test: it tells whether the worker triggered
    its asynchronous update, and counts the updates that the message loop
    delivered and those that came on another thread. */
struct OwnerProbe final : public juce::AsyncUpdater
{
    void handleAsyncUpdate() override
    {
        ++handled;

        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++handledOffMessageThread;
    }

    /** True when an update was triggered since the last call; the pending
        update is dropped, so the next call sees only newer ones. */
    bool takeNotification()
    {
        const auto notified = isUpdatePending();
        cancelPendingUpdate();
        return notified;
    }

    /** Runs the message loop until an update was handled; false when none
        came within the time. */
    bool waitUntilHandled (int timeoutMs = 20000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WaitBounds::scaled (timeoutMs);

        while (handled == 0 && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

        return handled > 0;
    }

    std::atomic<int> handled { 0 };
    std::atomic<int> handledOffMessageThread { 0 };
};
