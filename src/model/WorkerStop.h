#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <initializer_list>

/** How every owner stops its workers: it asks them to exit, then waits a
    bounded time; a worker that has not ended by then is said to be late (on
    standard error) and waited for on, since its object and what it uses must
    outlive its run. A worker is never killed: a killed thread can leave a
    lock held or a file half written. A request ends at once when its thread
    is asked to exit and has limits of its own, and a quit is bounded by the
    process's exit deadline, which ends a program whose worker never stops. */
struct WorkerStop
{
    /** How long an owner waits for its workers before it says they are late. */
    static constexpr int boundMs = 5000;

    /** Asks every worker given (nulls are skipped) to exit, all at once, so
        that they end side by side; waits for them, telling onLate once when
        the bound has passed with one still running. Returns true when all
        ended within the bound. By default onLate writes the late workers'
        names on standard error. */
    static bool stop (std::initializer_list<juce::Thread*> workers, int waitMs = boundMs,
                      const std::function<void (const juce::StringArray& lateWorkers)>& onLate = {});

    static bool stop (juce::Thread& worker) { return stop ({ &worker }); }

    /** Asks a worker to exit and waits at most waitMs, without waiting on:
        for an owner that would rather not start something new than wait
        (true when it ended). */
    static bool askAndWait (juce::Thread& worker, int waitMs = boundMs);

    /** Asks a worker to exit, and returns at once: for an owner that goes on
        watching it without waiting (a progress window). */
    static void ask (juce::Thread& worker);

    /** Writes on standard error that these workers are still running waitedMs
        after they were asked to stop. */
    static void sayLate (const juce::StringArray& lateWorkers, int waitedMs);

    /** While a stop waits for workers still running, a sentence that names
        them ("It was waiting for X to stop."), for the note of an exit
        deadline that ends the process meanwhile; null otherwise. The texts
        live as long as the process. */
    static const std::atomic<const char*>& awaited() noexcept;
};
