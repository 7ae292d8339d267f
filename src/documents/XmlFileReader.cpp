#include "documents/XmlFileReader.h"
#include "documents/FileDescriptor.h"
#include "documents/XmlNestingCheck.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <string>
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
    bool containsDoctype (const char* p)
    {
        while ((p = std::strstr (p, "<!")) != nullptr)
        {
            if (juce::CharPointer_UTF8 (p + 2).compareIgnoreCaseUpTo (juce::CharPointer_ASCII ("DOCTYPE"), 7) == 0)
                return true;

            p += 2;
        }

        return false;
    }

    const char* const notWellFormedMessage = "It is not a well-formed XML document.";

    /** The system's reason for the errno of the last failed call, as a
        sentence ("Permission denied."). */
    juce::String systemReason()
    {
        const auto text = juce::String (std::error_code (errno, std::generic_category()).message());
        return text.endsWithChar ('.') ? text : text + ".";
    }

    juce::String tooLargeMessage (juce::int64 maxSize)
    {
        return "It is larger than " + juce::String (maxSize / (1024 * 1024)) + " MiB.";
    }

    /** UTF-8 as XML allows it: no overlong forms, no surrogates, nothing above
        U+10FFFF, and no NUL, which no XML document may hold. */
    bool isStrictUtf8 (const unsigned char* data, size_t size)
    {
        constexpr juce::uint64 lowBits = 0x0101010101010101ull;
        constexpr juce::uint64 highBits = 0x8080808080808080ull;
        size_t i = 0;

        while (i < size)
        {
            // Our files are nearly all ASCII: eight such bytes are taken at
            // once, checked only for a NUL among them.
            if (size - i >= 8)
            {
                juce::uint64 word;
                std::memcpy (&word, data + i, sizeof (word));

                if ((word & highBits) == 0)
                {
                    if (((word - lowBits) & ~word & highBits) != 0)
                        return false;

                    i += 8;
                    continue;
                }
            }

            const auto first = data[i];

            if (first < 0x80)
            {
                if (first == 0)
                    return false;

                ++i;
                continue;
            }

            int extra;
            juce::uint32 value, minimum;

            if ((first & 0xe0) == 0xc0)      { extra = 1; value = first & 0x1fu; minimum = 0x80; }
            else if ((first & 0xf0) == 0xe0) { extra = 2; value = first & 0x0fu; minimum = 0x800; }
            else if ((first & 0xf8) == 0xf0) { extra = 3; value = first & 0x07u; minimum = 0x10000; }
            else                             return false;

            if (size - i <= (size_t) extra)
                return false;

            for (int k = 1; k <= extra; ++k)
            {
                const auto next = data[i + (size_t) k];
                if ((next & 0xc0) != 0x80)
                    return false;

                value = (value << 6) | (next & 0x3fu);
            }

            if (value < minimum || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
                return false;

            i += (size_t) extra + 1;
        }

        return true;
    }

    /** UTF-16 after its byte-order mark, surrogate pairs joined into one
        character; false for a lone surrogate, an odd length or a NUL. */
    bool decodeUtf16 (const unsigned char* data, size_t size, bool bigEndian, juce::String& text)
    {
        if (size % 2 != 0)
            return false;

        auto unitAt = [data, bigEndian] (size_t i) -> juce::uint32
        {
            return bigEndian ? (juce::uint32) ((data[i] << 8) | data[i + 1])
                             : (juce::uint32) ((data[i + 1] << 8) | data[i]);
        };

        std::u32string characters;
        characters.reserve (size / 2);

        for (size_t i = 0; i < size; i += 2)
        {
            auto unit = unitAt (i);

            if (unit == 0 || (unit >= 0xdc00 && unit <= 0xdfff))
                return false;

            if (unit >= 0xd800 && unit <= 0xdbff)
            {
                i += 2;
                const auto low = i < size ? unitAt (i) : 0u;
                if (low < 0xdc00 || low > 0xdfff)
                    return false;

                unit = 0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00);
            }

            characters.push_back ((char32_t) unit);
        }

        characters.push_back (0);
        text = juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (characters.data())));
        return true;
    }

    bool startsWithUtf16ByteOrderMark (const unsigned char* data, size_t size)
    {
        return size >= 2 && ((data[0] == 0xfe && data[1] == 0xff) || (data[0] == 0xff && data[1] == 0xfe));
    }

    /** Where UTF-8 bytes start their text: after a byte-order mark, if any.
        False, with the reason, for bytes that are not strict UTF-8. */
    bool findUtf8Text (const juce::MemoryBlock& bytes, size_t& start, juce::String* errorMessage)
    {
        const auto* data = static_cast<const unsigned char*> (bytes.getData());
        const auto size = bytes.getSize();
        start = size >= 3 && data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf ? 3 : 0;

        // JUCE would take such bytes as Windows-1252 and the next save would
        // keep the damage; refusing them keeps the user's text intact.
        if (isStrictUtf8 (data + start, size - start))
            return true;

        setError (errorMessage, "It is not valid UTF-8 text.");
        return false;
    }

    /** True when the XML declaration at the start names ISO-8859-1 (by any
        of its registered names) as the encoding of the bytes. */
    bool declaresLatin1 (const unsigned char* data, size_t size)
    {
        // The declaration is ASCII in every encoding of one byte a character;
        // any other byte near it stands for no letter of it.
        std::string start;

        for (size_t i = 0; i < juce::jmin (size, (size_t) 256); ++i)
            start += data[i] > 0 && data[i] < 0x80 ? (char) data[i] : '?';

        const juce::String prolog (start.c_str());

        if (! prolog.startsWith ("<?xml"))
            return false;

        const auto declaration = prolog.upToFirstOccurrenceOf ("?>", false, false);
        const auto afterName = declaration.fromFirstOccurrenceOf ("encoding", false, false).trimStart();

        if (! afterName.startsWithChar ('='))
            return false;

        const auto quoted = afterName.substring (1).trimStart();
        const auto quote = quoted[0];

        if (quote != '"' && quote != '\'')
            return false;

        const auto name = quoted.substring (1).upToFirstOccurrenceOf (juce::String::charToString (quote), false, false);

        for (auto* latin1 : { "ISO-8859-1", "ISO_8859-1", "ISO8859-1", "ISO_8859-1:1987", "latin1", "l1",
                              "IBM819", "CP819", "csISOLatin1", "iso-ir-100" })
            if (name.equalsIgnoreCase (latin1))
                return true;

        return false;
    }

    /** Bytes of ISO-8859-1: each byte is the character of its value. False
        for a NUL, which no XML document may hold. */
    bool decodeLatin1 (const unsigned char* data, size_t size, juce::String& text)
    {
        std::u32string characters (size + 1, 0);

        for (size_t i = 0; i < size; ++i)
        {
            if (data[i] == 0)
                return false;

            characters[i] = (char32_t) data[i];
        }

        text = juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (characters.data())));
        return true;
    }

    /** The reason for refusing a text that the nesting scan did not accept. */
    bool isAcceptedNesting (XmlNestingCheck::Result result, juce::String* errorMessage)
    {
        switch (result)
        {
            case XmlNestingCheck::Result::acceptable:
                return true;

            case XmlNestingCheck::Result::tooDeep:
                setError (errorMessage, "Its elements are nested too deeply.");
                return false;

            case XmlNestingCheck::Result::tooManyElements:
                setError (errorMessage, "It holds more than " + juce::String (XmlFileReader::maxElementCount) + " elements.");
                return false;

            case XmlNestingCheck::Result::tooManyAttributes:
                setError (errorMessage, "An element holds more than " + juce::String (XmlFileReader::maxAttributesOfOneElement) + " attributes.");
                return false;

            case XmlNestingCheck::Result::tooManyNames:
                setError (errorMessage, "It holds more than " + juce::String (XmlFileReader::maxDifferentNames)
                                          + " different element and attribute names.");
                return false;

            case XmlNestingCheck::Result::malformed:
                break;
        }

        setError (errorMessage, notWellFormedMessage);
        return false;
    }

    constexpr XmlNestingCheck::Limits nestingLimits { XmlFileReader::maxNestingDepth, XmlFileReader::maxElementCount,
                                                      XmlFileReader::maxAttributesOfOneElement, XmlFileReader::maxDifferentNames };

    bool hasNoDoctype (const char* text, juce::String* errorMessage)
    {
        if (! containsDoctype (text))
            return true;

        setError (errorMessage, "The file holds a document type declaration, which is not accepted.");
        return false;
    }

    /** JUCE's parse of a text that passed every check, with no input source,
        so that nothing outside the text is ever loaded. */
    std::unique_ptr<juce::XmlElement> parseCheckedText (const juce::String& text, juce::String* errorMessage)
    {
        juce::XmlDocument document (text);
        document.setInputSource (nullptr);

        auto element = document.getDocumentElement();
        if (element == nullptr)
            setError (errorMessage, notWellFormedMessage);

        return element;
    }
}

bool XmlFileReader::readRegularFile (const juce::File& file, juce::MemoryBlock& bytes, juce::String* errorMessage,
                                     juce::int64 maxSize, bool* opened)
{
    bytes.reset();

    if (opened != nullptr)
        *opened = false;

    // Non-blocking, so that opening a FIFO never waits for a writer; the type
    // is checked on the open descriptor, so the file cannot change in between.
    const FileDescriptor descriptor (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (descriptor.get() < 0)
    {
        setError (errorMessage, systemReason());
        return false;
    }

    if (opened != nullptr)
        *opened = true;

    struct stat info {};
    if (::fstat (descriptor.get(), &info) != 0 || ! S_ISREG (info.st_mode))
    {
        setError (errorMessage, "It is not a regular file.");
        return false;
    }

    if (info.st_size > maxSize)
    {
        setError (errorMessage, tooLargeMessage (maxSize));
        return false;
    }

    // Read straight into the block, made one byte larger than the file so
    // that the end shows at once. The size may change while reading; never
    // read more than the limit.
    const auto limit = (size_t) maxSize;
    size_t size = 0;
    bytes.setSize ((size_t) info.st_size + 1);

    for (;;)
    {
        if (size == bytes.getSize())
            bytes.setSize (juce::jmin (limit + 1, size * 2));

        const auto count = ::read (descriptor.get(), static_cast<char*> (bytes.getData()) + size, bytes.getSize() - size);
        if (count < 0)
        {
            if (errno == EINTR)
                continue;

            setError (errorMessage, systemReason());
            bytes.reset();
            return false;
        }

        if (count == 0)
            break;

        size += (size_t) count;

        if (size > limit)
        {
            setError (errorMessage, tooLargeMessage (maxSize));
            bytes.reset();
            return false;
        }
    }

    bytes.setSize (size);
    return true;
}

std::unique_ptr<juce::XmlElement> XmlFileReader::parse (const juce::String& text, juce::String* errorMessage)
{
    if (! hasNoDoctype (text.toRawUTF8(), errorMessage)
         || ! isAcceptedNesting (XmlNestingCheck::check (text, nestingLimits), errorMessage))
        return nullptr;

    return parseCheckedText (text, errorMessage);
}

std::unique_ptr<juce::XmlElement> XmlFileReader::read (const juce::File& file, juce::String* errorMessage, juce::int64 maxSize,
                                                      FileDigest* bytesParsed)
{
    if (bytesParsed != nullptr)
        *bytesParsed = {};

    juce::MemoryBlock bytes;
    if (! readRegularFile (file, bytes, errorMessage, maxSize))
        return nullptr;

    // Taken before the parse, which works on the bytes in place.
    const auto digest = bytesParsed != nullptr ? FileDigest::of (bytes) : FileDigest();
    auto document = parseBytes (bytes, errorMessage);

    if (document != nullptr && bytesParsed != nullptr)
        *bytesParsed = digest;

    return document;
}

std::unique_ptr<juce::XmlElement> XmlFileReader::parseBytes (juce::MemoryBlock& bytes, juce::String* errorMessage)
{
    if (bytes.isEmpty())
    {
        setError (errorMessage, "The file is empty.");
        return nullptr;
    }

    const auto* data = static_cast<const unsigned char*> (bytes.getData());

    if (startsWithUtf16ByteOrderMark (data, bytes.getSize()) || declaresLatin1 (data, bytes.getSize()))
    {
        juce::String text;
        if (! decodeText (bytes, text, errorMessage))
            return nullptr;

        return parse (text, errorMessage);
    }

    // UTF-8 is checked in its own bytes and the white space that the parser
    // would skip is cut out there, so one copy of the text is made, and the
    // smallest: the same checks as parse, in the same order.
    size_t start = 0;
    if (! findUtf8Text (bytes, start, errorMessage))
        return nullptr;

    auto length = bytes.getSize() - start;
    bytes.setSize (bytes.getSize() + 1, true);
    auto* text = static_cast<char*> (bytes.getData()) + start;

    if (! hasNoDoctype (text, errorMessage)
         || ! isAcceptedNesting (XmlNestingCheck::checkAndCut (text, length, nestingLimits), errorMessage))
        return nullptr;

    return parseCheckedText (juce::String::fromUTF8 (text, (int) length), errorMessage);
}

bool XmlFileReader::decodeText (const juce::MemoryBlock& bytes, juce::String& text, juce::String* errorMessage)
{
    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    const auto size = bytes.getSize();

    if (startsWithUtf16ByteOrderMark (data, size))
    {
        if (decodeUtf16 (data + 2, size - 2, data[0] == 0xfe, text))
            return true;

        setError (errorMessage, "It is not valid UTF-16 text.");
        return false;
    }

    // Files of other tools may say that they are written in ISO-8859-1; they
    // are read in that encoding, and saved as UTF-8.
    if (declaresLatin1 (data, size))
    {
        if (decodeLatin1 (data, size, text))
            return true;

        setError (errorMessage, "It is not valid ISO-8859-1 text.");
        return false;
    }

    size_t start = 0;
    if (! findUtf8Text (bytes, start, errorMessage))
    {
        text = {};
        return false;
    }

    text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data + start), (int) (size - start));
    return true;
}
