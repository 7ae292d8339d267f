#include "app/SingleInstance.h"

#include "model/WorkerStop.h"
#include "documents/FileLocations.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    SingleInstance* primaryInstance = nullptr;

    bool fillAddress (const juce::File& file, sockaddr_un& address)
    {
        const auto path = file.getFullPathName().toStdString();
        address = {};
        address.sun_family = AF_UNIX;

        if (path.size() >= sizeof (address.sun_path))
            return false;

        std::copy (path.begin(), path.end(), address.sun_path);
        return true;
    }

    juce::MemoryBlock encode (const juce::StringArray& arguments)
    {
        juce::MemoryOutputStream out;

        for (const auto& argument : arguments)
        {
            out.write (argument.toRawUTF8(), argument.getNumBytesAsUTF8());
            out.writeByte (0);
        }

        return out.getMemoryBlock();
    }

    juce::StringArray decode (const juce::MemoryBlock& block)
    {
        juce::StringArray arguments;
        const auto* bytes = static_cast<const char*> (block.getData());
        size_t start = 0;

        for (size_t i = 0; i < block.getSize(); ++i)
        {
            if (bytes[i] == 0)
            {
                arguments.add (juce::String::fromUTF8 (bytes + start, (int) (i - start)));
                start = i + 1;
            }
        }

        return arguments;
    }

    bool isPrivateFolderOfThisUser (const juce::File& folder)
    {
        struct stat info {};

        if (::lstat (folder.getFullPathName().toRawUTF8(), &info) != 0)
            return false;

        return S_ISDIR (info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
    }
}

//==============================================================================
/** Accepts one connection at a time and reads one argument list from it, with
    a time limit, so a client that connects and sends nothing blocks nothing. */
class SingleInstance::Listener final : public juce::Thread
{
public:
    Listener (int socketFd, std::function<void (const juce::StringArray&)> callback)
        : juce::Thread ("Instance Hand-over"), fd (socketFd), shared (std::make_shared<Shared>())
    {
        shared->onArguments = std::move (callback);

        // The thread sleeps in poll() until a launch connects or this pipe
        // wakes it to end, so that it costs nothing while the program rests.
        if (::pipe2 (wake, O_CLOEXEC | O_NONBLOCK) != 0)
            wake[0] = wake[1] = -1;
    }

    ~Listener() override
    {
        signalThreadShouldExit();

        if (wake[1] >= 0)
        {
            const char byte = 0;
            [[maybe_unused]] const auto written = ::write (wake[1], &byte, 1);
        }

        WorkerStop::stop (*this);

        for (const auto end : wake)
            if (end >= 0)
                ::close (end);
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            if (! waitForInput (fd, -1))
                continue;

            const auto client = ::accept4 (fd, nullptr, nullptr, SOCK_CLOEXEC);

            if (client < 0)
                continue;

            if (isSameUser (client))
            {
                juce::MemoryBlock message;

                if (readMessage (client, message) && ! threadShouldExit())
                {
                    deliver (decode (message));

                    // Taken: the launch that sent it may end.
                    const char byte = 1;
                    [[maybe_unused]] const auto sent = ::send (client, &byte, 1, MSG_NOSIGNAL);
                }
            }

            ::close (client);
        }
    }

private:
    /** Waits until the descriptor has input (true), the time runs out or the
        thread is asked to end (false). Without a wake pipe it looks at the
        request to end ten times a second. */
    bool waitForInput (int descriptor, int timeoutMs)
    {
        pollfd waiting[] = { { descriptor, POLLIN, 0 }, { wake[0], POLLIN, 0 } };
        const auto timeout = wake[0] >= 0 ? timeoutMs : (timeoutMs < 0 ? 100 : std::min (timeoutMs, 100));

        if (::poll (waiting, wake[0] >= 0 ? 2 : 1, timeout) <= 0)
            return false;

        return (waiting[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    }

    static bool isSameUser (int client)
    {
        ucred credentials {};
        socklen_t length = sizeof (credentials);
        return ::getsockopt (client, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
               && credentials.uid == ::getuid();
    }

    bool readMessage (int client, juce::MemoryBlock& message)
    {
        const auto end = juce::Time::getMillisecondCounter() + 2000;
        char buffer[4096];

        for (auto now = juce::Time::getMillisecondCounter(); ! threadShouldExit() && now < end;
             now = juce::Time::getMillisecondCounter())
        {
            if (! waitForInput (client, (int) (end - now)))
                continue;

            const auto got = ::read (client, buffer, sizeof (buffer));

            if (got == 0)
                return true;

            if (got < 0 || message.getSize() + (size_t) got > (size_t) maximumMessageBytes)
                return false;

            message.append (buffer, (size_t) got);
        }

        return false;
    }

    /** Lists that arrive while earlier ones wait for the message thread join
        them, so that a burst of launches costs the window one call. */
    void deliver (const juce::StringArray& arguments)
    {
        {
            const juce::ScopedLock lock (shared->lock);
            shared->waiting.add (arguments);

            if (shared->waiting.size() > 1)
                return;
        }

        juce::MessageManager::callAsync ([weak = std::weak_ptr<Shared> (shared)]
        {
            auto state = weak.lock();

            if (state == nullptr)
                return;

            juce::Array<juce::StringArray> batch;

            {
                const juce::ScopedLock lock (state->lock);
                batch.swapWith (state->waiting);
            }

            for (const auto& arguments : batch)
                state->onArguments (arguments);
        });
    }

    struct Shared
    {
        std::function<void (const juce::StringArray&)> onArguments;
        juce::CriticalSection lock;
        juce::Array<juce::StringArray> waiting;
    };

    int fd;
    int wake[2] { -1, -1 };
    std::shared_ptr<Shared> shared;

    JUCE_DECLARE_NON_COPYABLE (Listener)
};

//==============================================================================
SingleInstance::SingleInstance() : SingleInstance (defaultFolder()) {}

SingleInstance::SingleInstance (const juce::File& folderToUse)
    : folder (folderToUse)
{
}

SingleInstance::~SingleInstance()
{
    release();

    if (primaryInstance == this)
        primaryInstance = nullptr;
}

void SingleInstance::release()
{
    stopListening();

    // The socket goes while the lock is still held: once the lock is free,
    // the socket at that name may be the next primary's.
    if (listenFd >= 0)
    {
        ::unlink (socketFile().getFullPathName().toRawUTF8());
        ::close (listenFd);
        listenFd = -1;
    }

    if (lockFd >= 0)
    {
        ::close (lockFd);
        lockFd = -1;
    }
}

juce::File SingleInstance::defaultFolder()
{
    const auto configFolder = applicationDataFolder();
    const auto name = "vellum-publisher-" + juce::String::toHexString (configFolder.getFullPathName().hashCode64());

    if (const auto* runtime = std::getenv ("XDG_RUNTIME_DIR"))
        if (juce::File::isAbsolutePath (runtime) && isPrivateFolderOfThisUser (juce::File (runtime)))
            return juce::File (runtime).getChildFile (name);

    // A socket path is limited to about 100 bytes; a deep HOME falls back to
    // the system's temporary folder, still private and named per user.
    const auto inConfig = configFolder.getChildFile ("vellum-publisher-instance");

    if (configFolder != juce::File() && inConfig.getFullPathName().getNumBytesAsUTF8() <= 90)
        return inConfig;

    return juce::File ("/tmp").getChildFile (name + "-" + juce::String ((int) ::getuid()));
}

bool SingleInstance::prepareFolder()
{
    // At most the folder and its parent are made, both private.
    const auto parent = folder.getParentDirectory();

    if (! parent.isDirectory() && ::mkdir (parent.getFullPathName().toRawUTF8(), 0700) != 0)
        return false;

    // Every launch tries the same names in the same order, so all of them
    // meet in the first that is a private folder of this user. Anything else
    // of ours found at a name (a link, a file) is taken away; what belongs to
    // someone else (a link planted in a shared folder) is passed over.
    const auto base = folder;

    for (int attempt = 0; attempt < 10; ++attempt)
    {
        const auto candidate = attempt == 0 ? base : base.getSiblingFile (base.getFileName() + "-" + juce::String (attempt));

        if (makePrivateFolder (candidate))
        {
            folder = candidate;
            return true;
        }
    }

    return false;
}

bool SingleInstance::makePrivateFolder (const juce::File& candidate)
{
    const auto path = candidate.getFullPathName().toStdString();

    if (::mkdir (path.c_str(), 0700) == 0 || errno != EEXIST)
        return isPrivateFolderOfThisUser (candidate);

    struct stat info {};

    if (::lstat (path.c_str(), &info) != 0 || info.st_uid != ::getuid())
        return false;

    if (S_ISDIR (info.st_mode))
    {
        if ((info.st_mode & 077) != 0 && ::chmod (path.c_str(), 0700) != 0)
            return false;
    }
    else if (::unlink (path.c_str()) != 0 || ::mkdir (path.c_str(), 0700) != 0)
    {
        return false;
    }

    return isPrivateFolderOfThisUser (candidate);
}

bool SingleInstance::becomePrimary()
{
    if (! prepareFolder())
        return true;

    lockFd = ::open (folder.getChildFile ("lock").getFullPathName().toRawUTF8(),
                     O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);

    if (lockFd < 0)
        return true;

    if (::flock (lockFd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close (lockFd);
        lockFd = -1;
        return false;
    }

    // A later launch that gets no answer names the process that holds the lock.
    const auto processId = juce::String ((int) ::getpid()) + "\n";

    if (::ftruncate (lockFd, 0) == 0)
        [[maybe_unused]] const auto written = ::pwrite (lockFd, processId.toRawUTF8(), processId.getNumBytesAsUTF8(), 0);

    // The lock is ours, so a socket left here belongs to a process that died;
    // whatever else is at its name (a folder) is in our private folder and
    // would keep every later launch from reaching us.
    sockaddr_un address;

    if (! fillAddress (socketFile(), address))
        return true;

    struct stat existing {};

    if (::lstat (address.sun_path, &existing) == 0 && S_ISDIR (existing.st_mode))
        socketFile().deleteRecursively (false);

    ::unlink (address.sun_path);
    listenFd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

    if (listenFd >= 0
        && (::bind (listenFd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
            || ::listen (listenFd, 8) != 0))
    {
        ::close (listenFd);
        listenFd = -1;
    }

    return true;
}

int SingleInstance::getPrimaryProcessId() const
{
    const auto fd = ::open (folder.getChildFile ("lock").getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);

    if (fd < 0)
        return 0;

    char text[32] = {};
    const auto got = ::read (fd, text, sizeof (text) - 1);
    ::close (fd);

    return got > 0 ? juce::String (text).trim().getIntValue() : 0;
}

bool SingleInstance::handOver (const juce::StringArray& arguments, int timeoutMs, int acknowledgementMs)
{
    sockaddr_un address;

    if (! fillAddress (socketFile(), address))
        return false;

    const auto message = encode (arguments);
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    for (;;)
    {
        const auto fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

        if (fd < 0)
            return false;

        if (::connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0)
        {
            auto* bytes = static_cast<const char*> (message.getData());
            auto left = message.getSize();

            while (left > 0)
            {
                const auto sent = ::send (fd, bytes, left, MSG_NOSIGNAL);

                if (sent <= 0)
                    break;

                bytes += sent;
                left -= (size_t) sent;
            }

            // The end of the message is the end of what this side writes; the
            // primary then answers with one byte. A primary that is ending, or
            // that hangs, keeps its socket for a while but never answers.
            auto acknowledged = false;

            if (left == 0 && ::shutdown (fd, SHUT_WR) == 0)
            {
                pollfd answer { fd, POLLIN, 0 };
                char byte = 0;
                acknowledged = ::poll (&answer, 1, acknowledgementMs) > 0 && ::recv (fd, &byte, 1, 0) == 1;
            }

            ::close (fd);
            return acknowledged;
        }

        ::close (fd);

        // The primary may still be starting: its socket appears shortly.
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::Thread::sleep (25);
    }
}

void SingleInstance::startListening (std::function<void (const juce::StringArray&)> onArguments)
{
    if (listenFd < 0 || listener != nullptr)
        return;

    listener = std::make_unique<Listener> (listenFd, std::move (onArguments));
    listener->startThread();
}

void SingleInstance::stopListening()
{
    listener = nullptr;
}

juce::StringArray SingleInstance::resolveArguments (const juce::StringArray& arguments, const juce::File& workingDirectory)
{
    juce::StringArray resolved;

    for (const auto& argument : arguments)
    {
        if (argument.isEmpty() || argument.startsWith ("-") || argument.contains ("://")
            || juce::File::isAbsolutePath (argument))
            resolved.add (argument);
        else
            resolved.add (workingDirectory.getChildFile (argument).getFullPathName());
    }

    return resolved;
}

SingleInstance* SingleInstance::getPrimary()            { return primaryInstance; }
void SingleInstance::setPrimary (SingleInstance* primary) { primaryInstance = primary; }
