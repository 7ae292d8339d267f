#include "app/ExitDeadline.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <thread>
#include <unistd.h>

void ExitDeadline::start (int seconds, int exitCode, const char* note, const std::atomic<const char*>* step)
{
    // Trivially destructible, so that the process's own end never races it.
    static std::atomic<bool> started { false };

    if (started.exchange (true))
        return;

    timespec until {};
    ::clock_gettime (CLOCK_MONOTONIC, &until);
    until.tv_sec += seconds;

    std::thread ([until, exitCode, note, step]
    {
        while (::clock_nanosleep (CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR)
        {
        }

        // Nothing but system calls: the rest of the process may be in the
        // middle of destroying itself.
        const auto say = [] (const char* text)
        {
            [[maybe_unused]] const auto written = ::write (STDERR_FILENO, text, std::strlen (text));
        };

        say (note);

        if (const auto* doing = step != nullptr ? step->load() : nullptr)
        {
            say (doing);
            say ("\n");
        }

        ::_exit (exitCode);
    }).detach();
}
