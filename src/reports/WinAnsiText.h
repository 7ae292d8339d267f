#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** The bytes of a text in WinAnsiEncoding, the encoding the report's fonts
    declare, so that accented names show as written. ASCII passes unchanged;
    a character that the encoding lacks becomes "?". */
std::string toWinAnsi (const juce::String& text);

/** The characters of a text that toWinAnsi turns into "?", each once, in the
    order they first appear. */
juce::String unprintableCharacters (const juce::String& text);
