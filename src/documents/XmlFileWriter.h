#pragma once

#include "documents/XmlFileReader.h"

#include <juce_core/juce_core.h>

/** Writes the program's own XML files whole, through WholeFileWriter: the
    document goes into a temporary file beside the target, is synced, and is
    then renamed over the target, so a reader finds the old file or the new
    one, never a part. A replaced file keeps its mode, a link is written
    through, and missing folders are made.

    Unlike juce::XmlElement::writeTo (const File&), a short write (a full disk,
    a size limit) counts as a failure, so a cut-off document never replaces a
    good one. A document that XmlFileReader would refuse (too large, too many
    elements) is not written at all, so every file written reads back. */
struct XmlFileWriter
{
    enum class Access
    {
        shared,         /**< The usual modes: the umask decides. */
        privateToUser   /**< File 0600 from its creation; missing folders 0700. */
    };

    /** Exactly the text that write puts in a file: the document in the
        format, where every reference to the character carriageReturnStandIn
        (unless it is 0) is written as the reference of a carriage return,
        "&#13;". An XML reader takes a carriage return written as it is for a
        line end; a caller whose texts must keep theirs puts this stand-in in
        their place, a character outside ASCII that its texts cannot otherwise
        hold (JUCE writes every such character as a reference). */
    static juce::String toText (const juce::XmlElement& document,
                                const juce::XmlElement::TextFormat& format,
                                juce::juce_wchar carriageReturnStandIn = 0);

    /** Ok when the whole document now stands in the target file; otherwise
        the reason, as FileWriteError words it. A document larger than
        maxSize, the most its reader takes, is not written. When
        bytesWritten is given, a write that succeeded leaves there the size
        and SHA-256 of the bytes it wrote. */
    static juce::Result write (const juce::XmlElement& document,
                               const juce::File& target,
                               const juce::XmlElement::TextFormat& format,
                               Access access = Access::shared,
                               juce::juce_wchar carriageReturnStandIn = 0,
                               juce::int64 maxSize = XmlFileReader::maxXmlFileSize,
                               FileDigest* bytesWritten = nullptr);
};
