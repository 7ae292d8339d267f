#include "reports/WinAnsiText.h"

#include <glib.h>

#include <unordered_set>

namespace
{
    /** The characters at codes 128 to 159; 0 where the encoding has none. */
    constexpr juce::juce_wchar winAnsiHighControls[32] =
    {
        0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
        0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017d, 0,
        0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
        0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178
    };

    bool printsAsSpace (juce::juce_wchar c)
    {
        return c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }

    char toWinAnsiByte (juce::juce_wchar c)
    {
        if (printsAsSpace (c))
            return ' ';

        // The fonts have no glyph for the other control characters: a viewer
        // would show nothing, so they are marked and named like any other.
        if (c < 0x20 || c == 0x7f)
            return '?';

        if (c < 128 || (c >= 160 && c <= 255))
            return (char) (unsigned char) c;

        for (int i = 0; i < 32; ++i)
            if (winAnsiHighControls[i] != 0 && winAnsiHighControls[i] == c)
                return (char) (unsigned char) (128 + i);

        return '?';
    }

    /** Each character of the composed text that passes the test, once, in
        the order they first appear. A set remembers those seen, so that a long
        text of many different characters takes time in proportion to its length. */
    template <typename Test>
    juce::String charactersWhere (const juce::String& text, Test test)
    {
        std::unordered_set<juce::juce_wchar> seen;
        juce::Array<juce::juce_wchar> found;

        for (auto c : composedText (text))
            if (test (c) && seen.insert (c).second)
                found.add (c);

        found.add (0);
        return juce::String (juce::CharPointer_UTF32 (found.getRawDataPointer()));
    }
}

juce::String composedText (const juce::String& text)
{
    if (text.isEmpty())
        return text;

    // GLib comes with the toolkit the program already links; JUCE has no
    // normalisation of its own.
    auto* composed = g_utf8_normalize (text.toRawUTF8(), -1, G_NORMALIZE_NFC);

    if (composed == nullptr)
        return text;

    const auto result = juce::String::fromUTF8 (composed);
    g_free (composed);
    return result;
}

std::string toWinAnsi (const juce::String& text)
{
    const auto composed = composedText (text);
    std::string bytes;
    bytes.reserve ((std::size_t) composed.length());

    for (auto c : composed)
        bytes += toWinAnsiByte (c);

    return bytes;
}

juce::String unprintableCharacters (const juce::String& text)
{
    return charactersWhere (text, [] (juce::juce_wchar c) { return c != '?' && toWinAnsiByte (c) == '?'; });
}

juce::String charactersPrintedAsSpaces (const juce::String& text)
{
    return charactersWhere (text, printsAsSpace);
}
