#include "model/WorkerStop.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace
{
    // Trivially destructible, so that an exit deadline may read it while the
    // process ends.
    std::atomic<const char*> awaitedText { nullptr };

    /** The same text, kept for the rest of the process: a deadline's thread
        may read it at any moment. Stops name few distinct sets of workers. */
    const char* keptForGood (const juce::String& text)
    {
        static std::mutex lock;
        static auto* texts = new std::set<std::string>();   // never freed: read while the process ends

        const std::scoped_lock guard (lock);
        return texts->insert (text.toStdString()).first->c_str();
    }

    /** Names the running workers as awaited for as long as it lives. */
    class AwaitedWhileAlive
    {
    public:
        explicit AwaitedWhileAlive (std::initializer_list<juce::Thread*> workers)
        {
            juce::StringArray running;

            for (auto* worker : workers)
                if (worker != nullptr && worker->isThreadRunning())
                    running.add (worker->getThreadName());

            if (running.isEmpty())
                return;

            noted = true;
            before = awaitedText.exchange (keptForGood ("It was waiting for " + running.joinIntoString (", ") + " to stop."));
        }

        ~AwaitedWhileAlive()
        {
            if (noted)
                awaitedText = before;
        }

    private:
        bool noted = false;
        const char* before = nullptr;

        JUCE_DECLARE_NON_COPYABLE (AwaitedWhileAlive)
    };
}

void WorkerStop::ask (juce::Thread& worker)
{
    worker.signalThreadShouldExit();

    // A worker that waits on its own event (juce::Thread::wait) hears the signal now.
    worker.notify();
}

void WorkerStop::sayLate (const juce::StringArray& lateWorkers, int waitedMs)
{
    std::fprintf (stderr, "Vellum Publisher: still waiting for %s, asked to stop %d ms ago.\n",
                  lateWorkers.joinIntoString (", ").toRawUTF8(), waitedMs);
}

const std::atomic<const char*>& WorkerStop::awaited() noexcept
{
    return awaitedText;
}

bool WorkerStop::stop (std::initializer_list<juce::Thread*> workers, int waitMs,
                       const std::function<void (const juce::StringArray&)>& onLate)
{
    for (auto* worker : workers)
        if (worker != nullptr)
            ask (*worker);

    const AwaitedWhileAlive awaiting (workers);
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
        sayLate (late, waitMs);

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
