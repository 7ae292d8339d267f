#include "reports/WinAnsiText.h"

#include <glib.h>

#include <cstring>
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

namespace
{
    /** True when c never composes with what stands before it: no canonical
        composition has such a character second (those are combining marks,
        Hangul jamo and a few vowel signs, all from U+0300 on). */
    bool startsAPiece (gunichar c)
    {
        return c < 0x300 || (c >= 0x4e00 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7a3);
    }

    /** Where the piece of the text that starts at from may end: the first
        character after about pieceBytes that starts a piece; after as much
        again without one, any character without a combining class; else the
        end of the text. */
    size_t pieceEnd (const char* text, size_t size, size_t from)
    {
        constexpr size_t pieceBytes = 2048;

        if (size - from <= pieceBytes)
            return size;

        auto* p = g_utf8_find_next_char (text + from + pieceBytes - 1, text + size);

        for (; p != nullptr && p < text + size; p = g_utf8_find_next_char (p, text + size))
        {
            const auto c = g_utf8_get_char (p);
            const auto past = (size_t) (p - text) - from;

            if (startsAPiece (c) || (past > 2 * pieceBytes && g_unichar_combining_class (c) == 0))
                return (size_t) (p - text);
        }

        return size;
    }
}

juce::String composedText (const juce::String& text)
{
    if (text.isEmpty())
        return text;

    // GLib comes with the toolkit the program already links; JUCE has no
    // normalisation of its own. GLib's composition takes time that grows
    // with the square of the text's length, so a long text is composed in
    // pieces that compose with nothing outside them.
    const auto* bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    juce::MemoryOutputStream composed (size);

    for (size_t from = 0; from < size;)
    {
        const auto to = pieceEnd (bytes, size, from);
        auto* piece = g_utf8_normalize (bytes + from, (gssize) (to - from), G_NORMALIZE_NFC);

        if (piece == nullptr)
            return text;

        composed.write (piece, std::strlen (piece));
        g_free (piece);
        from = to;
    }

    return composed.toUTF8();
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
