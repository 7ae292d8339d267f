/*
 * Encodes bytes as standard padded Base64 text and decodes such text back, with valueOf mapping
 * each alphabet character to its six-bit value, or to -1 for any other character.
 */
#include "Base64.h"

namespace
{
    const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    int valueOf (char c)
    {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    }
}

std::string Base64::encode (const std::string& bytes)
{
    std::string text;
    // Four characters for each started group of three bytes: 5 bytes give (5+2)/3*4 = 8.
    text.reserve ((bytes.size() + 2) / 3 * 4);

    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        unsigned value = (unsigned char) bytes[i] << 16;
        if (i + 1 < bytes.size()) value |= (unsigned char) bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) value |= (unsigned char) bytes[i + 2];

        text.push_back (alphabet[(value >> 18) & 63]);
        text.push_back (alphabet[(value >> 12) & 63]);
        // A missing second or third byte turns the third or fourth character into '=': one
        // leftover byte 'M' gives "TQ==".
        text.push_back (i + 1 < bytes.size() ? alphabet[(value >> 6) & 63] : '=');
        text.push_back (i + 2 < bytes.size() ? alphabet[value & 63] : '=');
    }

    return text;
}

bool Base64::decode (const std::string& text, std::string& bytes)
{
    bytes.clear();

    if (text.size() % 4 != 0)
        return false;

    for (size_t i = 0; i < text.size(); i += 4)
    {
        int values[4];
        auto padding = 0;

        for (int j = 0; j < 4; ++j)
        {
            auto c = text[i + j];

            // '=' is accepted only in the third or fourth place of the last group; a non-'='
            // character after one, or an '=' anywhere else, fails.
            if (c == '=' && i + 4 == text.size() && j >= 2)
            {
                values[j] = 0;
                ++padding;
                continue;
            }

            if (padding > 0 || (values[j] = valueOf (c)) < 0)
                return false;
        }

        unsigned value = (unsigned) (values[0] << 18 | values[1] << 12 | values[2] << 6 | values[3]);
        bytes.push_back ((char) (value >> 16));
        // Each '=' drops one byte from its group: one '=' leaves two bytes, two leave one.
        if (padding < 2) bytes.push_back ((char) (value >> 8));
        if (padding < 1) bytes.push_back ((char) value);
    }

    return true;
}
