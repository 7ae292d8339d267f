#pragma once

#include "support/WaitBounds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

/** Runs the message loop until done() holds or the time is up; returns done().
    The time is that of a normal build (see WaitBounds). */
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WaitBounds::scaled (timeoutMs);

    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return done();
}

/** Runs the message loop until every message posted before the call has been
    handled (a click triggered before it, for one), and what those post in
    turn, a few steps deep (a click that triggers an update that posts a
    change message), however long a busy machine takes to get there. A marker
    goes to the back of the queue and, once reached, goes there again. True
    unless the time ran out. */
inline bool pumpPostedMessages (int depth = 3, int timeoutMs = 20000)
{
    struct Marker
    {
        static void post (std::shared_ptr<std::atomic<int>> left)
        {
            juce::MessageManager::callAsync ([left]
            {
                if (--*left > 0)
                    post (left);
            });
        }
    };

    auto left = std::make_shared<std::atomic<int>> (depth);
    Marker::post (left);
    return pumpUntil ([left] { return left->load() <= 0; }, timeoutMs);
}

/** A click as the user makes it: JUCE delivers it through the message loop,
    and it has been handled when this returns. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    pumpPostedMessages();
}
