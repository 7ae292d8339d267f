#include "service/DownloadFiles.h"
#include "documents/FileWriteError.h"
#include "documents/FileNameCleaner.h"
#include "documents/FileNameNumberer.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace
{
    /** Creates the file only when nothing, not even a dangling link, has its
        name, and keeps its descriptor. 0 when it was made, else the errno. */
    int createExclusively (const juce::File& file, int mode, FileDescriptor& written)
    {
        written = FileDescriptor (::open (file.getFullPathName().toRawUTF8(),
                                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                          mode));

        return written.isOpen() ? 0 : errno;
    }
}

juce::File DownloadFiles::createFreeFile (const juce::File& folder,
                                          const juce::String& baseName,
                                          const juce::String& extension,
                                          FileDescriptor& written,
                                          juce::Result* whyNot)
{
    auto fail = [whyNot] (int errorNumber)
    {
        if (whyNot != nullptr)
            *whyNot = FileWriteError::fromErrorNumber (errorNumber);

        return juce::File();
    };

    if (! folder.isDirectory())
        return fail (folder.exists() ? ENOTDIR : ENOENT);

    const auto base = FileNameCleaner::cleanName (baseName, "Download");
    const auto ending = FileNameCleaner::clean (extension);

    for (int copy = 1; copy <= 1000; ++copy)
    {
        const auto name = FileNameNumberer::numbered (base, copy, ending);
        // getChildFile reads a name that starts with "~" as a home folder;
        // after "./" every name is a name in this folder.
        const auto candidate = folder.getChildFile ("./" + name);

        // A cleaned name cannot leave the folder; checked all the same, as
        // "." and ".." are names too.
        if (candidate.getParentDirectory() != folder || candidate.getFileName() != name)
            return fail (EINVAL);

        const auto result = createExclusively (candidate, 0644, written);

        if (result == 0)
            return candidate;

        if (result != EEXIST)
            return fail (result);
    }

    return fail (EEXIST);
}

juce::File DownloadFiles::createPrivateTemporaryFile (const juce::String& suffix, FileDescriptor& written)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto candidate = folder.getChildFile ("temp_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64())
                                                    + suffix);
        const auto result = createExclusively (candidate, 0600, written);

        if (result == 0)
            return candidate;

        if (result != EEXIST)
            return {};
    }

    return {};
}

juce::Result DownloadFiles::copyContent (const juce::File& source, const FileDescriptor& target)
{
    juce::FileInputStream in (source);

    if (in.failedToOpen())
        return juce::Result::fail ("The downloaded file could not be read again: " + in.getStatus().getErrorMessage());

    if (! target.truncate())
        return FileWriteError::fromErrno();

    juce::HeapBlock<char> buffer (0x8000);

    for (;;)
    {
        // An archive may be a gigabyte: a download stopped by a quitting
        // program does not finish its copy first.
        if (juce::Thread::currentThreadShouldExit())
            return juce::Result::fail ("The download was stopped");

        const auto count = in.read (buffer.get(), 0x8000);

        if (count < 0 || in.getStatus().failed() || (count == 0 && ! in.isExhausted()))
            return juce::Result::fail ("The downloaded file could not be read again");

        if (count == 0)
            return juce::Result::ok();

        if (! target.writeAll (buffer.get(), (size_t) count))
            return FileWriteError::fromErrno();
    }
}
