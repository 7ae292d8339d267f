#include "reports/WinAnsiText.h"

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

    char toWinAnsiByte (juce::juce_wchar c)
    {
        if (c < 128 || (c >= 160 && c <= 255))
            return (char) (unsigned char) c;

        for (int i = 0; i < 32; ++i)
            if (winAnsiHighControls[i] != 0 && winAnsiHighControls[i] == c)
                return (char) (unsigned char) (128 + i);

        return '?';
    }
}

std::string toWinAnsi (const juce::String& text)
{
    std::string bytes;
    bytes.reserve ((std::size_t) text.length());

    for (auto t = text.getCharPointer(); ! t.isEmpty(); ++t)
        bytes += toWinAnsiByte (*t);

    return bytes;
}

juce::String unprintableCharacters (const juce::String& text)
{
    juce::String missing;

    for (auto t = text.getCharPointer(); ! t.isEmpty(); ++t)
        if (*t != '?' && toWinAnsiByte (*t) == '?' && ! missing.containsChar (*t))
            missing += juce::String::charToString (*t);

    return missing;
}
