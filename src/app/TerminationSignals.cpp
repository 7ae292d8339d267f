#include "app/TerminationSignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    // Read by the handler, on whichever thread the signal lands.
    std::atomic<int> signalPipeWriteEnd { -1 };
    static_assert (std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

    extern "C" void writeSignalByte (int)
    {
        const auto savedErrno = errno;
        const char byte = 1;

        if (const auto writeEnd = signalPipeWriteEnd.load(); writeEnd >= 0)
            [[maybe_unused]] auto written = ::write (writeEnd, &byte, 1);

        errno = savedErrno;
    }

    void setHandler (void (*handler) (int))
    {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset (&action.sa_mask);
        action.sa_flags = SA_RESTART;

        for (auto signalNumber : { SIGTERM, SIGINT })
            sigaction (signalNumber, &action, nullptr);
    }
}

TerminationSignals::TerminationSignals (std::function<void()> onSignal)
    : callback (std::make_shared<std::function<void()>> (std::move (onSignal)))
{
    int ends[2];

    if (::pipe2 (ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    readEnd = ends[0];
    signalPipeWriteEnd = ends[1];

    juce::LinuxEventLoop::registerFdCallback (readEnd, [this] (int fd)
    {
        char bytes[16];
        bool signalled = false;

        while (::read (fd, bytes, sizeof (bytes)) > 0)
            signalled = true;

        // A loop run from inside a message may have read the byte first,
        // while the outer loop still holds the readiness of its own poll:
        // one signal is one call.
        if (! signalled)
            return;

        // Posted, so that a question the quit asks runs its modal loop from
        // the message queue and not from inside the loop's own poll.
        juce::MessageManager::callAsync ([weak = std::weak_ptr<std::function<void()>> (callback)]
        {
            if (auto toCall = weak.lock())
                (*toCall)();
        });
    });

    setHandler (writeSignalByte);
}

TerminationSignals::~TerminationSignals()
{
    if (readEnd < 0)
        return;

    setHandler (SIG_DFL);
    juce::LinuxEventLoop::unregisterFdCallback (readEnd);

    ::close (signalPipeWriteEnd.exchange (-1));
    ::close (readEnd);
}
