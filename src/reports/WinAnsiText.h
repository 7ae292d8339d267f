#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** The text in composed form (NFC): a letter followed by a combining accent
    becomes the one accented letter, as the report's fonts know it. */
juce::String composedText (const juce::String& text);

/** The bytes of a text in WinAnsiEncoding, the encoding the report's fonts
    declare, so that accented names show as written. The text is composed
    first; ASCII passes unchanged; tabs and line breaks print as spaces; any
    other character that the encoding lacks, or a control character, becomes "?". */
std::string toWinAnsi (const juce::String& text);

/** The characters of a text that toWinAnsi turns into "?", each once, in the
    order they first appear. */
juce::String unprintableCharacters (const juce::String& text);

/** The tabs and line breaks of a text that toWinAnsi prints as spaces, each
    once, in the order they first appear. */
juce::String charactersPrintedAsSpaces (const juce::String& text);
