/*
 * Writes the program's XML documents whole and refuses any the reader would later reject. write
 * counts elements the way the reader does, renders the text through toText, checks its UTF-8 size
 * against maxSize, and only then hands the bytes to WholeFileWriter. The digest is taken from
 * those same bytes, after the write succeeds.
 */
#include "documents/XmlFileWriter.h"
#include "documents/FileWriteError.h"
#include "documents/XmlFileReader.h"
#include "documents/WholeFileWriter.h"

#include <cerrno>

namespace
{
    /** The elements of a document as the reader counts them: text is no element. */
    int countElements (const juce::XmlElement& element)
    {
        // One for this element itself; text children add nothing, so <a><b/>x</a> counts 2.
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
                                   juce::juce_wchar carriageReturnStandIn,
                                   juce::int64 maxSize,
                                   FileDigest* bytesWritten)
{
    // A default File has no path, so it is reported as a missing file.
    if (target == juce::File())
        return FileWriteError::fromErrorNumber (ENOENT);

    // A file that the reader would refuse is never written: it would come
    // back as nothing at all.
    if (countElements (document) > XmlFileReader::maxElementCount)
        return juce::Result::fail ("The document holds more than " + juce::String (XmlFileReader::maxElementCount)
                                   + " elements, more than this program reads back");

    const auto text = toText (document, format, carriageReturnStandIn);
    // Bytes in UTF-8, the unit the reader's size limit counts, not characters.
    const auto size = text.getNumBytesAsUTF8();

    if ((juce::int64) size > maxSize)
        return juce::Result::fail ("The document is larger than "
                                   + juce::String (maxSize / (1024 * 1024))
                                   + " MiB, more than this program reads back");

    const auto written = WholeFileWriter::write (target, text.toRawUTF8(), size,
                                                 access == Access::privateToUser ? WholeFileWriter::Access::privateToUser
                                                                                 : WholeFileWriter::Access::shared,
                                                 WholeFileWriter::MissingFolder::isCreated);

    // On failure bytesWritten is left as it was.
    if (written.wasOk() && bytesWritten != nullptr)
        *bytesWritten = FileDigest::of (text.toRawUTF8(), size);

    return written;
}
