#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Reads every XML file that the program opens: RIN files, the session file,
    profiles files and imported files.

    Only a regular file of at most maxXmlFileSize bytes is read, a document
    with a document type declaration or nested deeper than maxNestingDepth
    is refused, and the text is parsed with
    no input source, so no external entity or other file is ever loaded.
    Devices and FIFOs are refused without blocking. */
struct XmlFileReader
{
    /** 16 MiB: far above any credits file, low enough to bound memory. */
    static constexpr juce::int64 maxXmlFileSize = 16 * 1024 * 1024;

    /** Our documents nest a few levels deep; the parser recurses once per
        level, so deeper documents are refused before they reach it. */
    static constexpr int maxNestingDepth = 256;

    /** The document element, or nullptr with the reason in errorMessage. */
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file, juce::String* errorMessage = nullptr);

    /** The same checks for a text already in memory. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, juce::String* errorMessage = nullptr);

    /** The file's bytes when it is a regular file within the size limit. */
    static bool readRegularFile (const juce::File& file, juce::MemoryBlock& bytes, juce::String* errorMessage = nullptr);
};
