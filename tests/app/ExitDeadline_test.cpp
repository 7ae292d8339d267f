#include "app/ExitDeadline.h"

#include "support/WaitBounds.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

TEST (ExitDeadline, AProcessHeldByAThreadThatNeverEndsStillEndsWithTheGivenStatusAndNote)
{
    int errors[2];
    ASSERT_EQ (::pipe (errors), 0);

    const auto child = ::fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        ::dup2 (errors[1], STDERR_FILENO);
        ExitDeadline::start (1, 7, "ended by the deadline\n");
        ExitDeadline::start (60, 8, "a second start counts for nothing\n");

        // What a worker that ignores the request to stop does to the end of a
        // process: the main thread waits for it for good.
        for (;;)
            ::pause();
    }

    ::close (errors[1]);

    // The bound only catches a process that never ends.
    int status = 0;
    bool ended = false;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WaitBounds::scaled (60000);

    while (! (ended = ::waitpid (child, &status, WNOHANG) == child) && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);

    if (! ended || ! WIFEXITED (status))
    {
        ::kill (child, SIGKILL);
        ::waitpid (child, nullptr, 0);
        FAIL() << "the process did not end";
    }

    EXPECT_EQ (WEXITSTATUS (status), 7);

    std::string said;
    char buffer[256];

    for (ssize_t got; (got = ::read (errors[0], buffer, sizeof (buffer))) > 0;)
        said.append (buffer, (size_t) got);

    ::close (errors[0]);
    EXPECT_EQ (said, "ended by the deadline\n");
}
