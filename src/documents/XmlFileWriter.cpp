#include "documents/XmlFileWriter.h"
#include "documents/FileDescriptor.h"
#include "documents/XmlFileReader.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    /** Creates the missing folders of a path with mode 0700, outermost first. */
    bool createPrivateFolders (const juce::File& folder)
    {
        if (folder.isDirectory())
            return true;

        const auto parent = folder.getParentDirectory();
        if (folder == juce::File() || parent == folder || ! createPrivateFolders (parent))
            return false;

        const auto path = folder.getFullPathName().toRawUTF8();
        if (::mkdir (path, 0700) != 0)
            return errno == EEXIST && folder.isDirectory();

        return ::chmod (path, 0700) == 0;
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

bool XmlFileWriter::write (const juce::XmlElement& document,
                           const juce::File& target,
                           const juce::XmlElement::TextFormat& format,
                           Access access)
{
    if (target == juce::File() || target.isDirectory())
        return false;

    const auto isPrivate = access == Access::privateToUser;
    const auto folder = target.getParentDirectory();
    if (! (isPrivate ? createPrivateFolders (folder) : folder.createDirectory().wasOk()))
        return false;

    // A file that the reader would refuse is never written: it would come
    // back as nothing at all.
    if (countElements (document) > XmlFileReader::maxElementCount)
        return false;

    juce::MemoryOutputStream text;
    document.writeTo (text, format);

    if ((juce::int64) text.getDataSize() > XmlFileReader::maxXmlFileSize)
        return false;

    // The temporary file is private from the moment it exists, so a secret
    // is never readable by others, not even for an instant.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    const auto temporaryPath = temporary.getFile().getFullPathName();
    FileDescriptor descriptor (::open (temporaryPath.toRawUTF8(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                       isPrivate ? 0600 : 0666));
    if (! descriptor.isOpen())
        return false;

    auto ok = (! isPrivate || ::fchmod (descriptor.get(), 0600) == 0)
           && descriptor.writeAll (text.getData(), text.getDataSize())
           && ::fsync (descriptor.get()) == 0;

    ok = (::close (descriptor.release()) == 0) && ok;

    // rename() replaces the target in one step; the TemporaryFile removes
    // the temporary file whenever this does not happen.
    return ok && std::rename (temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;
}
