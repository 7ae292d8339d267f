#include "documents/WholeFileWriter.h"
#include "documents/FileDescriptor.h"
#include "documents/FileNameCleaner.h"
#include "documents/FileWriteError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** Creates the missing folders of a path, outermost first: private ones
        with mode 0700, others as the umask says. A plain file in the way is
        named as such ("Not a directory"), not as the "File exists" of mkdir. */
    juce::Result createFolders (const juce::File& folder, bool isPrivate)
    {
        if (folder.isDirectory())
            return juce::Result::ok();

        const auto parent = folder.getParentDirectory();
        if (folder == juce::File() || parent == folder)
            return FileWriteError::fromErrorNumber (ENOENT);

        if (const auto made = createFolders (parent, isPrivate); made.failed())
            return made;

        const auto path = folder.getFullPathName().toRawUTF8();
        if (::mkdir (path, isPrivate ? 0700 : 0777) != 0)
        {
            if (errno != EEXIST)
                return FileWriteError::fromErrno();

            return folder.isDirectory() ? juce::Result::ok() : FileWriteError::fromErrorNumber (ENOTDIR);
        }

        return ! isPrivate || ::chmod (path, 0700) == 0 ? juce::Result::ok() : FileWriteError::fromErrno();
    }

    juce::Result closeReportingFailure (FileDescriptor& descriptor, juce::Result outcome)
    {
        // Some file systems report a full disk only when the file is closed.
        if (::close (descriptor.release()) != 0 && outcome.wasOk())
            return FileWriteError::fromErrno();

        return outcome;
    }

    /** A device takes the bytes as they come: it is never truncated or replaced. */
    juce::Result writeToDevice (const juce::File& device, const void* data, size_t size)
    {
        FileDescriptor descriptor (::open (device.getFullPathName().toRawUTF8(), O_WRONLY | O_NOCTTY | O_CLOEXEC));

        if (! descriptor.isOpen())
            return FileWriteError::fromErrno();

        const auto outcome = descriptor.writeAll (data, size) ? juce::Result::ok() : FileWriteError::fromErrno();
        return closeReportingFailure (descriptor, outcome);
    }

    /** For a file whose folder takes no new file: the room for the bytes is
        reserved before the first one is written, so that a full disk leaves
        the old content whole. */
    juce::Result writeInPlace (const juce::File& file, const void* data, size_t size, bool isPrivate)
    {
        FileDescriptor descriptor (::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));

        if (! descriptor.isOpen())
            return FileWriteError::fromErrno();

        if (isPrivate && ::fchmod (descriptor.get(), 0600) != 0)
            return closeReportingFailure (descriptor, FileWriteError::fromErrno());

        if (size > 0)
        {
            // fallocate itself, not posix_fallocate, which would write to
            // the file where the file system cannot reserve room; such a file
            // system is written all the same.
            if (::fallocate (descriptor.get(), 0, 0, (off_t) size) != 0 && errno != EOPNOTSUPP && errno != EINVAL)
                return closeReportingFailure (descriptor, FileWriteError::fromErrno());
        }

        const auto written = descriptor.writeAll (data, size)
                          && ::ftruncate (descriptor.get(), (off_t) size) == 0
                          && ::fsync (descriptor.get()) == 0;

        return closeReportingFailure (descriptor, written ? juce::Result::ok() : FileWriteError::fromErrno());
    }

    /** A hidden file beside the target, named as juce::TemporaryFile names
        it, but cut so that a target whose name is as long as a file system
        takes (a report named after a long title) still has one. */
    juce::File temporaryFileFor (const juce::File& target)
    {
        for (int attempt = 0;; ++attempt)
        {
            const auto ending = "_temp" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
                              + target.getFileExtension();
            const auto candidate = target.getSiblingFile (FileNameCleaner::fitName ("." + target.getFileNameWithoutExtension(), ending));

            // The file is created exclusively all the same; this only makes
            // a clash unlikely.
            if (! candidate.exists() || attempt == 10)
                return candidate;
        }
    }

    bool forbidsNewFiles (int errorNumber)
    {
        return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS;
    }
}

//==============================================================================
juce::String WholeFileWriter::readOnlyReason (const juce::File& file)
{
    return "The file \"" + file.getFullPathName() + "\" is read-only";
}

juce::String WholeFileWriter::missingFolderReason (const juce::File& folder)
{
    return "The folder \"" + folder.getFullPathName() + "\" does not exist";
}

juce::String WholeFileWriter::notARegularFileReason (const juce::File& file)
{
    return "\"" + file.getFullPathName() + "\" is not a regular file";
}

juce::File WholeFileWriter::finalTargetOf (const juce::File& target)
{
    auto file = target;

    // As many links as the system itself follows before it gives up (ELOOP).
    for (int hop = 0; hop < 40; ++hop)
    {
        struct stat info {};

        if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
            return file;

        char buffer[4096];
        const auto length = ::readlink (file.getFullPathName().toRawUTF8(), buffer, sizeof (buffer) - 1);

        if (length <= 0)
            return file;

        const auto linked = juce::String::fromUTF8 (buffer, (int) length);
        file = juce::File::isAbsolutePath (linked) ? juce::File (linked)
                                                   : file.getParentDirectory().getChildFile (linked);
    }

    return file;
}

juce::Result WholeFileWriter::write (const juce::File& target, const void* data, size_t size,
                                     Access access, MissingFolder missingFolder)
{
    if (target == juce::File())
        return FileWriteError::fromErrorNumber (ENOENT);

    const auto isPrivate = access == Access::privateToUser;
    const auto file = finalTargetOf (target);
    const auto path = file.getFullPathName();

    struct stat existing {};
    const auto exists = ::lstat (path.toRawUTF8(), &existing) == 0;

    if (exists)
    {
        if (S_ISLNK (existing.st_mode))
            return FileWriteError::fromErrorNumber (ELOOP);

        if (S_ISDIR (existing.st_mode))
            return FileWriteError::fromErrorNumber (EISDIR);

        if (S_ISCHR (existing.st_mode))
            return writeToDevice (file, data, size);

        if (! S_ISREG (existing.st_mode))
            return juce::Result::fail (notARegularFileReason (file));

        // Root may write any file; a file that no one may write was made so
        // on purpose, so that it is kept as it is.
        if ((existing.st_mode & 0222) == 0)
            return juce::Result::fail (readOnlyReason (file));
    }

    const auto folder = file.getParentDirectory();

    if (! folder.isDirectory())
    {
        if (missingFolder == MissingFolder::isCreated)
        {
            if (const auto made = createFolders (folder, isPrivate); made.failed())
                return made;
        }
        else
        {
            return folder.exists() ? FileWriteError::fromErrorNumber (ENOTDIR)
                                   : juce::Result::fail (missingFolderReason (folder));
        }
    }

    // The temporary file is private from the moment it exists, so the bytes
    // of a private file are never readable by others, not even for an
    // instant; it gets the mode of the file it replaces before any is written.
    const juce::TemporaryFile temporary (file, temporaryFileFor (file));
    const auto temporaryPath = temporary.getFile().getFullPathName();
    FileDescriptor descriptor (::open (temporaryPath.toRawUTF8(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                       isPrivate || exists ? 0600 : 0666));

    if (! descriptor.isOpen())
    {
        // The program's own private files live in its own folders: one that
        // takes no new file there is told, not worked around.
        if (exists && ! isPrivate && forbidsNewFiles (errno))
            return writeInPlace (file, data, size, isPrivate);

        return FileWriteError::fromErrno();
    }

    if (exists && ! isPrivate)
    {
        struct stat made {};
        const auto keptOwner = ::fstat (descriptor.get(), &made) == 0
                            && ((made.st_uid == existing.st_uid && made.st_gid == existing.st_gid)
                                || ::fchown (descriptor.get(), existing.st_uid, existing.st_gid) == 0);

        // A file of another owner that this user may write is written in
        // place, since a new file would be this user's.
        if (! keptOwner)
        {
            descriptor.close();
            temporary.deleteTemporaryFile();
            return writeInPlace (file, data, size, isPrivate);
        }

        if (::fchmod (descriptor.get(), existing.st_mode & 07777) != 0)
            return closeReportingFailure (descriptor, FileWriteError::fromErrno());
    }

    // The first failure is the one the user is told about.
    const auto written = (! isPrivate || ::fchmod (descriptor.get(), 0600) == 0)
                      && descriptor.writeAll (data, size)
                      && ::fsync (descriptor.get()) == 0;
    auto outcome = closeReportingFailure (descriptor, written ? juce::Result::ok() : FileWriteError::fromErrno());

    // rename() replaces the target in one step; the TemporaryFile removes
    // the temporary file whenever this does not happen.
    if (outcome.wasOk() && std::rename (temporaryPath.toRawUTF8(), path.toRawUTF8()) != 0)
        outcome = FileWriteError::fromErrno();

    return outcome;
}
