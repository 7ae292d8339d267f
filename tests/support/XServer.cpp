#include "XServer.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

XServer::XServer (int width, int height)
{
    int ends[2];

    if (::pipe (ends) != 0)
        return;

    const auto logPath = log.getFile().getFullPathName().toStdString();
    pid = ::fork();

    if (pid == 0)
    {
        // A test program that is killed takes its server with it.
        ::prctl (PR_SET_PDEATHSIG, SIGTERM);
        ::close (ends[0]);
        const auto logFile = ::open (logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2 (logFile, 2);

        // Nor does the server hold the test program's own output: ctest takes
        // a test as ended only once every holder of that pipe has closed it,
        // and the server and the keymap compilers it starts would otherwise
        // hold it for as long as any of them lives.
        const auto nothing = ::open ("/dev/null", O_RDWR);
        ::dup2 (nothing, 0);
        ::dup2 (nothing, 1);
        const auto fd = std::to_string (ends[1]);
        const auto screen = std::to_string (width) + "x" + std::to_string (height) + "x24";
        // Without -noreset the server starts itself over each time its last
        // client leaves, as the test program's own connection does just
        // before the server is ended: work that the end need not wait for.
        ::execlp ("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-noreset",
                  "-screen", "0", screen.c_str(), (char*) nullptr);
        ::_exit (127);
    }

    // Xvfb writes the number and the line's end apart, once it is ready, then
    // closes its end. The pipe is read to that close: a reader that closed
    // after the number alone would make the second write fail, and Xvfb ends
    // on a failed write.
    ::close (ends[1]);
    std::string text;

    for (;;)
    {
        char buffer[16];
        const auto got = ::read (ends[0], buffer, sizeof (buffer));

        if (got > 0)
            text.append (buffer, (size_t) got);
        else if (got == 0 || errno != EINTR)
            break;
    }

    ::close (ends[0]);

    if (! text.empty() && text.back() == '\n')
        display = ":" + juce::String (text).trim();
}

XServer::~XServer()
{
    stop();
}

void XServer::stop()
{
    if (pid <= 0)
        return;

    // A server that does not end when asked is killed: a test program must
    // never wait for its X server for good.
    ::kill (pid, SIGTERM);

    auto ended = false;

    for (int waited = 0; ! (ended = ::waitpid (pid, nullptr, WNOHANG) != 0) && waited < 10000; waited += 10)
        ::usleep (10000);

    if (! ended)
    {
        ::kill (pid, SIGKILL);
        ::waitpid (pid, nullptr, 0);
    }

    pid = -1;
}

juce::String XServer::endNote()
{
    int status = 0;

    if (pid > 0 && ::waitpid (pid, &status, WNOHANG) == pid)
    {
        pid = -1;
        ended = "the X server " + display + " ended by itself ("
                + (WIFEXITED (status) ? "status " + juce::String (WEXITSTATUS (status))
                                      : "signal " + juce::String (WTERMSIG (status)))
                + "): " + log.getFile().loadFileAsString();
    }

    return ended;
}
