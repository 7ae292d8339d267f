#include "service/LogSender.h"

#include "model/WorkerStop.h"
#include "service/AppLog.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    /** A new file in the temporary folder that only its owner can read, made
        so that no other file or link can stand in its place, and deleted when
        this object goes, whatever happened in between. */
    class PrivateTemporaryFile
    {
    public:
        explicit PrivateTemporaryFile (const juce::String& suffix)
        {
            const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);

            for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt)
            {
                const auto name = "temp_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()) + suffix;
                const auto candidate = folder.getChildFile (name);

                descriptor = ::open (candidate.getFullPathName().toRawUTF8(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                     0600);

                if (descriptor >= 0)
                    file = candidate;
                else if (errno != EEXIST)
                    break;
            }
        }

        ~PrivateTemporaryFile()
        {
            if (descriptor >= 0)
                ::close (descriptor);

            if (file != juce::File())
                file.deleteFile();
        }

        /** Writes the bytes and closes the file; false when that failed. */
        bool writeAndClose (const char* data, size_t size)
        {
            if (descriptor < 0)
                return false;

            bool written = true;

            while (size > 0 && written)
            {
                const auto count = ::write (descriptor, data, size);

                if (count < 0 && errno == EINTR)
                    continue;

                written = count > 0;

                if (written)
                {
                    data += count;
                    size -= (size_t) count;
                }
            }

            written = (::close (descriptor) == 0) && written;
            descriptor = -1;
            return written;
        }

        const juce::File& getFile() const noexcept { return file; }

    private:
        juce::File file;
        int descriptor = -1;

        JUCE_DECLARE_NON_COPYABLE (PrivateTemporaryFile)
    };
}

LogSender::LogSender()
    : ProgressReportingThread ("Log Upload")
{
}

LogSender::~LogSender()
{
    // The upload must end before the wrapper it uses goes; the base class
    // would only stop the thread after it was destroyed.
    WorkerStop::stop (*this);
}

void LogSender::run()
{
    setProgress (-1.0);
    bool replied = false;

    try
    {
        replied = sendLogCopy();
    }
    catch (const std::exception&)
    {
        // The outcome of the upload is not shown to the user; status keeps
        // 304, which records that the upload did not happen.
    }

    noteRunEnded (replied);
}

bool LogSender::sendLogCopy()
{
    PrivateTemporaryFile copy (".rin");
    const auto text = withCrLfLineEnds (AppLog::getInstance().getText());

    if (! copy.writeAndClose (text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return false;

    // A post that got no reply leaves the status alone.
    int replyStatus = 0;
    api.sendLog (copy.getFile().getFullPathName(), &replyStatus);

    if (replyStatus == 0)
        return false;

    status = replyStatus;
    return true;
}

juce::String LogSender::withCrLfLineEnds (const juce::String& text)
{
    // Byte by byte on the UTF-8 form: a line feed is never part of a
    // multi-byte sequence, and the stream grows without copying the log again.
    juce::MemoryOutputStream out (text.getNumBytesAsUTF8() + 256);
    char previous = 0;

    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        if (*p == '\n' && previous != '\r')
            out.writeByte ('\r');

        out.writeByte (*p);
        previous = *p;
    }

    return out.toUTF8();
}
