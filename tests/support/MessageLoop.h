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

/** Waits until done() holds, as another thread brings it about, without
    running the message loop: whatever is posted meanwhile stays unhandled.
    False when the time is up first. */
inline bool waitWithoutMessages (const std::function<bool()>& done, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WaitBounds::scaled (timeoutMs);

    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (1);

    return done();
}

namespace juce
{
    // The step that MessageManager::runDispatchLoopUntil repeats (defined in
    // juce_linux_Messaging.cpp): it handles what is waiting (posted messages,
    // timer calls, window events) and, told not to wait, answers false when
    // nothing is.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** Handles every message posted so far, what those post in turn and the
    window events that arrive meanwhile, until none is left, however long a
    busy machine takes to get there. After an action whose effects are all
    posted messages (a click, an update it triggers, a message box it shows),
    a check that something did not happen holds from here on. The time is a
    bound for a loop that never rests, not a wait: false when it ran out. */
inline bool pumpPostedMessages (int timeoutMs = 20000)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WaitBounds::scaled (timeoutMs);

    while (juce::dispatchNextMessageOnSystemQueue (true))
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

    return true;
}

/** After an action whose outcome comes from a worker or a timer: runs the
    message loop until idle() says the worker has ended or the timer has
    stopped (a known state), then handles the posted messages until none is
    left, and again while they make idle() false. A check that something
    did not happen holds from here on. False when the time ran out first. */
inline bool pumpUntilIdle (const std::function<bool()>& idle, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WaitBounds::scaled (timeoutMs);
    const auto left = [end] { return (int) (end - juce::jmin (end, juce::Time::getMillisecondCounter())); };

    for (;;)
    {
        if (! pumpUntil (idle, left()) || ! pumpPostedMessages (left()))
            return false;

        if (idle())
            return true;
    }
}

/** The idle state of a page whose requests run behind a modal progress
    window: no modal window shows, so no such worker runs. */
inline bool noModalWindow()
{
    return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
}

/** A click as the user makes it: JUCE delivers it through the message loop,
    and it has been handled when this returns. */
inline void click (juce::Button& button)
{
    button.triggerClick();
    pumpPostedMessages();
}
