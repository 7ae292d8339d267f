#include "StandinProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <cstring>
#include <stdexcept>
#include <thread>

// The child is given this process's environment unchanged.
extern char** environ;

namespace
{
    constexpr int startLimitMs = 10000;

    // Reads the child's first line: "vellum-standin listening on http://127.0.0.1:PORT/".
    std::string readFirstLine (int descriptor)
    {
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (startLimitMs);

        // Stops at the first newline, at the deadline, on a poll error or timeout, or at end of
        // output. The returned text may hold bytes past the newline or be incomplete.
        while (line.find ('\n') == std::string::npos)
        {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0)
                break;

            pollfd p { descriptor, POLLIN, 0 };
            if (::poll (&p, 1, (int) left) <= 0)
                break;

            char buffer[256];
            auto count = ::read (descriptor, buffer, sizeof (buffer));
            if (count <= 0)
                break;

            line.append (buffer, (size_t) count);
        }

        return line;
    }
}

std::string StandinProcess::binaryPath()
{
    // The environment variable overrides the path built in, which in turn overrides the plain
    // name.
    if (auto* path = std::getenv ("VELLUM_STANDIN_BINARY"))
        return path;

   #ifdef VELLUM_STANDIN_BINARY
    return VELLUM_STANDIN_BINARY;
   #else
    return "vellum-standin";
   #endif
}

StandinProcess::StandinProcess (const std::vector<std::string>& extraArguments)
{
    int output[2];
    // Close-on-exec keeps both pipe ends out of the child, except as its stdout, which the dup2
    // action installs.
    if (::pipe2 (output, O_CLOEXEC) != 0)
        throw std::runtime_error ("cannot make a pipe for the stand-in");

    // The stand-in makes its control secret in a private folder of ours,
    // where it lives only until it has been read.
    char secretFolder[] = "/tmp/vellum-standin-XXXXXX";
    if (::mkdtemp (secretFolder) == nullptr)
        throw std::runtime_error ("cannot make a folder for the stand-in's control secret");

    const auto secretPath = std::string (secretFolder) + "/control-secret";
    // Removes the secret file and folder on every way out of the constructor, throws included.
    struct RemoveSecret
    {
        std::string file, folder;
        ~RemoveSecret() { ::unlink (file.c_str()); ::rmdir (folder.c_str()); }
    } removeSecret { secretPath, secretFolder };

    std::vector<std::string> arguments { binaryPath(), "--port", "0", "--exit-with-parent",
                                         "--control-secret-file", secretPath };
    arguments.insert (arguments.end(), extraArguments.begin(), extraArguments.end());

    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back (argument.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, output[1], STDOUT_FILENO);

    auto error = ::posix_spawn (&childPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    ::close (output[1]);

    if (error != 0)
    {
        ::close (output[0]);
        childPid = -1;
        throw std::runtime_error ("cannot start " + arguments[0] + ": " + std::strerror (error));
    }

    auto line = readFirstLine (output[0]);
    ::close (output[0]);

    auto marker = line.find ("http://127.0.0.1:");
    portNumber = marker == std::string::npos ? 0 : std::atoi (line.c_str() + marker + 17);

    if (portNumber <= 0)
    {
        // The child runs but its port is unknown, so it is stopped before throwing.
        stop();
        throw std::runtime_error ("the stand-in did not come up; it said: " + line);
    }

    std::string secret;
    // Read before RemoveSecret deletes the file at the end of the constructor.
    std::ifstream secretFile (secretPath);
    std::getline (secretFile, secret);
    control = StandinClient (portNumber, secret);
}

StandinProcess::~StandinProcess()
{
    stop();
}

bool StandinProcess::isRunning()
{
    if (childPid <= 0)
        return false;

    int status = 0;
    // WNOHANG: a child that has exited is reaped here and marked gone.
    if (::waitpid (childPid, &status, WNOHANG) == childPid)
    {
        childPid = -1;
        return false;
    }

    return true;
}

void StandinProcess::stop()
{
    if (childPid <= 0)
        return;

    // Only the process that started the stand-in stops it: a forked copy of a
    // test program (an embedded browser's child) runs these destructors too.
    if (::waitpid (childPid, nullptr, WNOHANG) != 0)
    {
        childPid = -1;
        return;
    }

    // SIGTERM ends it gracefully; a stand-in that does not end in time is killed.
    ::kill (childPid, SIGTERM);

    // Checks every 5 ms for up to 5000 ms before resorting to SIGKILL.
    for (int waited = 0; waited < 5000; waited += 5)
    {
        int status = 0;
        if (::waitpid (childPid, &status, WNOHANG) == childPid)
        {
            childPid = -1;
            return;
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    ::kill (childPid, SIGKILL);
    // The blocking wait below reaps the killed child, so no zombie is left.
    int status = 0;
    ::waitpid (childPid, &status, 0);
    childPid = -1;
}
