// vellum-standin: the local stand-in for the online credits service.
// See README.md beside this file for the command line and the control API.

#include "Standin.h"

#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
    struct Options
    {
        int port = 0;
        std::string portFile;
        std::string controlSecretFile;
        std::vector<CreditsService::AccountDetails> accounts;
        Standin::RunOptions run;
    };

    const char* const usage =
        "usage: vellum-standin [--port N] [--port-file PATH]\n"
        "                      [--account EMAIL:PASSWORD]... [--accounts-file PATH]\n"
        "                      [--control-secret-file PATH] [--exit-with-parent]\n"
        "Serves on 127.0.0.1 only; --port 0 (the default) picks a free port.\n";

    Standin* runningStandin = nullptr;

    void onSignal (int)
    {
        if (runningStandin != nullptr)
            runningStandin->requestStop();
    }

    bool parseAccount (const std::string& text, CreditsService::AccountDetails& account)
    {
        // The e-mail address ends at the first colon; the password may hold more.
        auto colon = text.find (':');

        if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
            return false;

        account = { text.substr (0, colon), text.substr (colon + 1), {}, {}, {}, {} };
        return true;
    }

    bool readAccountsFile (const std::string& path, std::vector<CreditsService::AccountDetails>& accounts)
    {
        std::ifstream in (path);
        if (! in)
        {
            std::cerr << "vellum-standin: cannot read " << path << "\n";
            return false;
        }

        std::string line;
        for (int number = 1; std::getline (in, line); ++number)
        {
            if (! line.empty() && line.back() == '\r')
                line.pop_back();

            if (line.empty() || line[0] == '#')
                continue;

            CreditsService::AccountDetails account;
            if (! parseAccount (line, account))
            {
                std::cerr << "vellum-standin: " << path << ":" << number << ": expected EMAIL:PASSWORD\n";
                return false;
            }

            accounts.push_back (account);
        }

        return true;
    }

    bool parseNumber (const char* text, int& value)
    {
        char* end = nullptr;
        auto number = std::strtol (text, &end, 10);

        if (end == text || *end != 0 || number < 0 || number > 65535 * 16)
            return false;

        value = (int) number;
        return true;
    }

    bool parseOptions (int argc, char** argv, Options& options)
    {
        for (int i = 1; i < argc; ++i)
        {
            std::string argument = argv[i];
            auto hasValue = i + 1 < argc;

            if (argument == "--port" && hasValue)
            {
                if (! parseNumber (argv[++i], options.port) || options.port > 65535)
                    return false;
            }
            else if (argument == "--port-file" && hasValue)          options.portFile = argv[++i];
            else if (argument == "--control-secret-file" && hasValue) options.controlSecretFile = argv[++i];
            else if (argument == "--accounts-file" && hasValue)
            {
                if (! readAccountsFile (argv[++i], options.accounts))
                    return false;
            }
            else if (argument == "--account" && hasValue)
            {
                CreditsService::AccountDetails account;
                if (! parseAccount (argv[++i], account))
                    return false;

                options.accounts.push_back (account);
            }
            else if (argument == "--exit-with-parent")  options.run.exitWithParent = true;
            else return false;
        }

        return true;
    }

    /** The control secret in the file: its first line. A missing file is made
        (mode 0600) with a new secret; an existing one must be a regular file
        of this user that nobody else can read. Empty when none can be had. */
    std::string controlSecretFrom (const std::string& path)
    {
        // Non-blocking, so that a FIFO at the path is refused, not waited on.
        auto descriptor = ::open (path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

        if (descriptor < 0 && errno == ENOENT)
        {
            const auto secret = CreditsService::newSecret() + "\n";
            descriptor = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);

            if (descriptor < 0)
                return {};

            const auto written = ::write (descriptor, secret.data(), secret.size());
            ::close (descriptor);
            return written == (ssize_t) secret.size() ? secret.substr (0, secret.size() - 1) : std::string();
        }

        if (descriptor < 0)
            return {};

        struct stat info {};
        std::string text;

        if (::fstat (descriptor, &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == ::getuid()
            && (info.st_mode & 077) == 0 && info.st_size < 4096)
        {
            char buffer[4096];
            const auto count = ::read (descriptor, buffer, sizeof (buffer));
            if (count > 0)
                text.assign (buffer, (size_t) count);
        }

        ::close (descriptor);
        return text.substr (0, text.find_first_of ("\r\n"));
    }

    // Written whole under a temporary name and renamed, so that a reader never
    // sees half a number.
    bool writeFileAtomically (const std::string& path, const std::string& text)
    {
        auto temporary = path + ".tmp" + std::to_string (getpid());

        {
            std::ofstream out (temporary, std::ios::trunc);
            out << text << "\n";

            if (! out)
                return false;
        }

        return std::rename (temporary.c_str(), path.c_str()) == 0;
    }

    int readNumberFile (const std::string& path)
    {
        std::ifstream in (path);
        int value = -1;
        in >> value;
        return in ? value : -1;
    }
}

int main (int argc, char** argv)
{
    Options options;

    if (! parseOptions (argc, argv, options))
    {
        std::cerr << usage;
        return 2;
    }

    ::signal (SIGPIPE, SIG_IGN);

    // Each worker thread would get a memory arena of its own, and each arena
    // keeps what the largest requests it served left free: over many workers a
    // stream of large bodies, even ones the journal gives up, would hold
    // hundreds of megabytes for good.
    ::mallopt (M_ARENA_MAX, 2);

    Standin standin;

    // Without a secret file, nobody knows the secret: the control endpoints
    // answer no one.
    const auto secret = options.controlSecretFile.empty() ? CreditsService::newSecret() : controlSecretFrom (options.controlSecretFile);

    if (secret.empty())
    {
        std::cerr << "vellum-standin: no control secret in " << options.controlSecretFile
                  << " (it must be this user's private file)\n";
        return 2;
    }

    standin.setControlSecret (secret);

    try
    {
        for (auto& account : options.accounts)
            standin.addAccount (account);
    }
    catch (const std::exception& e)
    {
        std::cerr << "vellum-standin: " << e.what() << "\n";
        return 2;
    }

    auto port = standin.bind (options.port);

    if (port <= 0)
    {
        std::cerr << "vellum-standin: cannot listen on 127.0.0.1:" << options.port << "\n";
        return 1;
    }

    if (! options.portFile.empty())
        writeFileAtomically (options.portFile, std::to_string (port));

    std::cout << "vellum-standin listening on http://127.0.0.1:" << port << "/" << std::endl;

    runningStandin = &standin;
    ::signal (SIGTERM, onSignal);
    ::signal (SIGINT, onSignal);

    standin.run (options.run);

    runningStandin = nullptr;

    // Leave no stale address behind for the next reader, unless a newer
    // stand-in has taken the files over meanwhile.
    if (! options.portFile.empty() && readNumberFile (options.portFile) == port)
        std::remove (options.portFile.c_str());

    return 0;
}
