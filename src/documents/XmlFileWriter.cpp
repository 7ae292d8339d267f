#include "documents/XmlFileWriter.h"
#include "documents/FileDescriptor.h"
#include "documents/FileWriteError.h"
#include "documents/XmlFileReader.h"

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

    /** The elements of a document as the reader counts them: text is no element. */
    int countElements (const juce::XmlElement& element)
    {
        int count = 1;

        for (auto* child : element.getChildIterator())
            if (! child->isTextElement())
                count += countElements (*child);

        return count;
    }
}

juce::String XmlFileWriter::toText (const juce::XmlElement& document,
                                   const juce::XmlElement::TextFormat& format,
                                   juce::juce_wchar carriageReturnStandIn)
{
    const auto text = document.toString (format);

    if (carriageReturnStandIn == 0)
        return text;

    return text.replace ("&#" + juce::String ((int) carriageReturnStandIn) + ";", "&#13;");
}

juce::Result XmlFileWriter::write (const juce::XmlElement& document,
                                   const juce::File& target,
                                   const juce::XmlElement::TextFormat& format,
                                   Access access,
                                   juce::juce_wchar carriageReturnStandIn)
{
    if (target == juce::File())
        return FileWriteError::fromErrorNumber (ENOENT);

    if (target.isDirectory())
        return FileWriteError::fromErrorNumber (EISDIR);

    const auto isPrivate = access == Access::privateToUser;
    const auto folder = target.getParentDirectory();

    if (const auto made = createFolders (folder, isPrivate); made.failed())
        return made;

    // A file that the reader would refuse is never written: it would come
    // back as nothing at all.
    if (countElements (document) > XmlFileReader::maxElementCount)
        return juce::Result::fail ("The document holds more than " + juce::String (XmlFileReader::maxElementCount)
                                   + " elements, more than this program reads back");

    const auto text = toText (document, format, carriageReturnStandIn);
    const auto size = text.getNumBytesAsUTF8();

    if ((juce::int64) size > XmlFileReader::maxXmlFileSize)
        return juce::Result::fail ("The document is larger than "
                                   + juce::String (XmlFileReader::maxXmlFileSize / (1024 * 1024))
                                   + " MiB, more than this program reads back");

    // The temporary file is private from the moment it exists, so a secret
    // is never readable by others, not even for an instant.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    const auto temporaryPath = temporary.getFile().getFullPathName();
    FileDescriptor descriptor (::open (temporaryPath.toRawUTF8(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                       isPrivate ? 0600 : 0666));
    if (! descriptor.isOpen())
        return FileWriteError::fromErrno();

    // The first failure is the one the user is told about.
    auto written = (! isPrivate || ::fchmod (descriptor.get(), 0600) == 0)
                && descriptor.writeAll (text.toRawUTF8(), size)
                && ::fsync (descriptor.get()) == 0;
    auto outcome = written ? juce::Result::ok() : FileWriteError::fromErrno();

    if (::close (descriptor.release()) != 0 && outcome.wasOk())
        outcome = FileWriteError::fromErrno();

    // rename() replaces the target in one step; the TemporaryFile removes
    // the temporary file whenever this does not happen.
    if (outcome.wasOk() && std::rename (temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        outcome = FileWriteError::fromErrno();

    return outcome;
}
