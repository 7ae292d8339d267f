#pragma once

#include "documents/FileDigest.h"

#include <memory>

/** Reads every XML file that the program opens: RIN files, the session file,
    profiles files and imported files.

    Only a regular file of at most maxXmlFileSize bytes is read. Its bytes
    must be UTF-8 (a UTF-8 or UTF-16 byte-order mark is honoured), or
    ISO-8859-1 when the XML declaration says so; a document
    with a document type declaration, nested deeper than maxNestingDepth,
    holding more than maxElementCount elements, an element of more than
    maxAttributesOfOneElement attributes or more than maxDifferentNames
    different element and attribute names is refused, and the text is
    parsed with no input source, so no external entity or other file is ever
    loaded. Devices and FIFOs are refused without blocking.

    Every refusal comes with its reason, a sentence the user can read. */
struct XmlFileReader
{
    /** 16 MiB: far above any credits file, low enough to bound memory. */
    static constexpr juce::int64 maxXmlFileSize = 16 * 1024 * 1024;

    /** Our documents nest a few levels deep; the parser recurses once per
        level, so deeper documents are refused before they reach it. */
    static constexpr int maxNestingDepth = 256;

    /** JUCE builds one object per element; a file of nothing but empty
        elements would cost far more memory and time than its size suggests.
        A record of a thousand participants has some tens of thousands. */
    static constexpr int maxElementCount = 1000000;

    /** Our elements carry a handful of attributes each. */
    static constexpr int maxAttributesOfOneElement = 1024;

    /** JUCE keeps every element and attribute name in one process-wide
        sorted array, whose insertions make a file of some hundred thousand
        different names take minutes to parse. Our documents use a few
        hundred. */
    static constexpr int maxDifferentNames = 10000;

    /** The document element, or nullptr with the reason in errorMessage.
        The program's own records, which grow with what the user does, name
        a larger maxSize. When bytesParsed is given, it receives the size and
        SHA-256 of the bytes that gave the document (nothing known when there
        is none). */
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file, juce::String* errorMessage = nullptr,
                                                   juce::int64 maxSize = maxXmlFileSize,
                                                   FileDigest* bytesParsed = nullptr);

    /** The same checks for a text already in memory. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::String* errorMessage = nullptr);

    /** The file's bytes when it is a regular file of at most maxSize bytes;
        opened tells whether the file could be opened at all. */
    static bool readRegularFile (const juce::File& file, juce::MemoryBlock& bytes, juce::String* errorMessage = nullptr,
                                 juce::int64 maxSize = maxXmlFileSize, bool* opened = nullptr);

    /** The text of a file's bytes: UTF-16 after its byte-order mark,
        ISO-8859-1 when the XML declaration names it, else strict UTF-8
        (after an optional byte-order mark). False for bytes that
        are not valid in their encoding, which no well-formed document holds. */
    static bool decodeText (const juce::MemoryBlock& bytes, juce::String& text, juce::String* errorMessage = nullptr);

private:
    /** The document of a file's bytes; the parse works on them in place. */
    static std::unique_ptr<juce::XmlElement> parseBytes (juce::MemoryBlock& bytes, juce::String* errorMessage);
};
