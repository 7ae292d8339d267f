#include "model/WorkerStop.h"

#include <cstdio>

namespace
{
    void ask (juce::Thread& worker)
    {
        worker.signalThreadShouldExit();

        // A worker that waits on its own event (juce::Thread::wait) hears the signal now.
        worker.notify();
    }
}

bool WorkerStop::stop (std::initializer_list<juce::Thread*> workers, int waitMs,
                       const std::function<void (const juce::StringArray&)>& onLate)
{
    for (auto* worker : workers)
        if (worker != nullptr)
            ask (*worker);

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, waitMs);
    juce::StringArray late;

    for (auto* worker : workers)
    {
        if (worker == nullptr)
            continue;

        const auto left = (int) (end - juce::jmin (end, juce::Time::getMillisecondCounter()));

        if (! worker->waitForThreadToExit (left))
            late.add (worker->getThreadName());
    }

    if (late.isEmpty())
        return true;

    if (onLate != nullptr)
        onLate (late);
    else
        std::fprintf (stderr, "Vellum Publisher: still waiting for %s, asked to stop %d ms ago.\n",
                      late.joinIntoString (", ").toRawUTF8(), waitMs);

    // Not killed: waited for until it ends, or until the exit deadline of a quit ends the process.
    for (auto* worker : workers)
        if (worker != nullptr)
            worker->waitForThreadToExit (-1);

    return false;
}

bool WorkerStop::askAndWait (juce::Thread& worker, int waitMs)
{
    ask (worker);
    return worker.waitForThreadToExit (waitMs);
}
