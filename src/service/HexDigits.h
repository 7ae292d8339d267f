#pragma once

#include <juce_core/juce_core.h>

/*  Hexadecimal digits as the escapes of replies and logs write them
    ("\u00e9", "%C3"): read by the reply reader and by the redaction alike. */
namespace HexDigits
{
    /** The value of one hexadecimal digit, or -1. */
    inline int valueOf (char c) noexcept
    {
        return juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) c);
    }

    /** The value of the four hexadecimal digits at p, or -1 when fewer than
        four stand before end or one is no digit. */
    inline int fourAt (const char* p, const char* end) noexcept
    {
        if (end - p < 4)
            return -1;

        int value = 0;

        for (int i = 0; i < 4; ++i)
        {
            const auto digit = valueOf (p[i]);

            if (digit < 0)
                return -1;

            value = (value << 4) | digit;
        }

        return value;
    }
}
