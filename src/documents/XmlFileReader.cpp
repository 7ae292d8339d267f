#include "documents/XmlFileReader.h"
#include "documents/XmlNestingCheck.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    void setError (juce::String* errorMessage, const juce::String& text)
    {
        if (errorMessage != nullptr)
            *errorMessage = text;
    }

    /** The same as text.containsIgnoreCase ("<!DOCTYPE"), which compares
        case-insensitively at every character and dominated reading a file:
        "<!" has no case, so only its occurrences need the slow comparison. */
    bool containsDoctype (const juce::String& text)
    {
        const char* p = text.toRawUTF8();

        while ((p = std::strstr (p, "<!")) != nullptr)
        {
            if (juce::CharPointer_UTF8 (p + 2).compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("DOCTYPE"), 7) == 0)
                return true;

            p += 2;
        }

        return false;
    }

    struct FileDescriptor
    {
        explicit FileDescriptor (int fdToUse) : fd (fdToUse) {}
        ~FileDescriptor() { if (fd >= 0) ::close (fd); }
        int fd;
    };
}

bool XmlFileReader::readRegularFile (const juce::File& file, juce::MemoryBlock& bytes, juce::String* errorMessage)
{
    bytes.reset();

    // Non-blocking, so that opening a FIFO never waits for a writer; the type
    // is checked on the open descriptor, so the file cannot change in between.
    const FileDescriptor descriptor (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (descriptor.fd < 0)
    {
        setError (errorMessage, "Could not open file");
        return false;
    }

    struct stat info {};
    if (::fstat (descriptor.fd, &info) != 0 || ! S_ISREG (info.st_mode))
    {
        setError (errorMessage, "Not a regular file");
        return false;
    }

    if (info.st_size > maxXmlFileSize)
    {
        setError (errorMessage, "File too large");
        return false;
    }

    // The size may change while reading; never read more than the limit.
    char buffer[65536];
    for (;;)
    {
        const auto count = ::read (descriptor.fd, buffer, sizeof (buffer));
        if (count < 0)
        {
            if (errno == EINTR)
                continue;

            setError (errorMessage, "Could not read file");
            return false;
        }

        if (count == 0)
            break;

        if ((juce::int64) bytes.getSize() + count > maxXmlFileSize)
        {
            setError (errorMessage, "File too large");
            bytes.reset();
            return false;
        }

        bytes.append (buffer, (size_t) count);
    }

    return true;
}

std::unique_ptr<juce::XmlElement> XmlFileReader::parse (const juce::String& text, juce::String* errorMessage)
{
    if (containsDoctype (text))
    {
        setError (errorMessage, "Document type declarations are not accepted");
        return nullptr;
    }

    switch (XmlNestingCheck::check (text, maxNestingDepth))
    {
        case XmlNestingCheck::Result::acceptable:
            break;

        case XmlNestingCheck::Result::tooDeep:
            setError (errorMessage, "Elements are nested too deeply");
            return nullptr;

        case XmlNestingCheck::Result::malformed:
            setError (errorMessage, "Not a well-formed XML document");
            return nullptr;
    }

    juce::XmlDocument document (text);
    document.setInputSource (nullptr);

    auto element = document.getDocumentElement();
    if (element == nullptr)
        setError (errorMessage, document.getLastParseError().isNotEmpty() ? document.getLastParseError()
                                                                           : juce::String ("Not an XML document"));
    return element;
}

std::unique_ptr<juce::XmlElement> XmlFileReader::read (const juce::File& file, juce::String* errorMessage)
{
    juce::MemoryBlock bytes;
    if (! readRegularFile (file, bytes, errorMessage))
        return nullptr;

    // Handles the UTF-8 and UTF-16 byte-order marks; everything else is UTF-8.
    return parse (juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize()), errorMessage);
}
