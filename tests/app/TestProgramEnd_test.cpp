#include "support/WaitBounds.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
    struct Run
    {
        bool outputClosed = false;
        int status = -1;
        std::string output;
    };

    /** Runs this test program on one test, as ctest does: its output goes to
        a pipe, and the run counts as ended only once every process holding
        that pipe (the program, its X server, anything they started) has let
        go of it, or when boundMs has passed. */
    Run runThisProgramOn (const juce::String& test, int boundMs)
    {
        Run run;
        int out[2];

        if (::pipe2 (out, O_CLOEXEC) != 0)
            return run;

        const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
        auto filter = ("--gtest_filter=" + test).toStdString();
        std::vector<char*> argv { const_cast<char*> (program.c_str()), filter.data(), nullptr };

        const auto pid = ::fork();

        if (pid == 0)
        {
            ::dup2 (out[1], 1);
            ::dup2 (out[1], 2);
            ::execv (argv[0], argv.data());
            ::_exit (127);
        }

        ::close (out[1]);
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) boundMs;

        for (auto now = juce::Time::getMillisecondCounter(); pid > 0 && now < end; now = juce::Time::getMillisecondCounter())
        {
            pollfd ready { out[0], POLLIN, 0 };

            if (::poll (&ready, 1, (int) (end - now)) <= 0)
                continue;

            char buffer[4096];
            const auto got = ::read (out[0], buffer, sizeof (buffer));

            if (got > 0)
                run.output.append (buffer, (size_t) got);
            else if (got == 0 || errno != EINTR)
            {
                run.outputClosed = got == 0;
                break;
            }
        }

        ::close (out[0]);

        if (pid > 0)
        {
            if (! run.outputClosed)
                ::kill (pid, SIGKILL);

            ::waitpid (pid, &run.status, 0);
        }

        return run;
    }
}

// A test program that does not end after its last test holds ctest until its
// time limit, and fails a run whose tests all passed. It ends by itself, with
// nothing of it left holding its output: its X server and, on the help page,
// the browser and the processes of its engine.
TEST (TestProgramEnd, EachTestProgramEndsAndLetsGoOfItsOutputAfterItsLastTest)
{
    for (const auto* test : { "SingleInstance.ALinkPlantedAsTheFolderNeverAllowsTwoInstances",
                              "HelpContainer.ShowsTheServicesHelpPageOnceWhenShown" })
    {
        SCOPED_TRACE (test);
        const auto run = runThisProgramOn (test, WaitBounds::scaled (90000));

        ASSERT_TRUE (run.outputClosed) << run.output;
        ASSERT_TRUE (WIFEXITED (run.status)) << run.output;
        EXPECT_EQ (WEXITSTATUS (run.status), 0) << run.output;
        EXPECT_NE (run.output.find ("[  PASSED  ] 1 test."), std::string::npos) << run.output;
    }
}
