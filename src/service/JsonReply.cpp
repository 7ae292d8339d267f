#include "service/JsonReply.h"

#include "documents/JsonGuard.h"
#include "service/AppLog.h"

#include <limits>
#include <string>

juce::String JsonReply::textOf (const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    std::string repaired;
    bool changed = false;

    for (size_t i = 0; i < size;)
    {
        // The length that JUCE gives a sequence from its first byte.
        const auto first = bytes[i];
        const size_t length = first < 0xc0 ? 1 : first < 0xe0 ? 2 : first < 0xf0 ? 3 : first < 0xf8 ? 4 : 1;
        bool whole = length > 1 && i + length <= size;

        for (size_t k = 1; whole && k < length; ++k)
            whole = (bytes[i + k] & 0xc0) == 0x80;

        if (whole)
        {
            juce::uint32 value = first & (0x7fu >> length);

            for (size_t k = 1; k < length; ++k)
                value = (value << 6) | (bytes[i + k] & 0x3fu);

            const juce::uint32 smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;

            // A value above U+10FFFF makes JUCE read the whole text otherwise.
            if (value < smallest || (value >= 0xd800 && value < 0xe000))
            {
                if (! changed)
                    repaired.assign (reinterpret_cast<const char*> (bytes), i);

                changed = true;
                repaired += "\xef\xbf\xbd";
                i += length;
                continue;
            }
        }

        if (changed)
            repaired += (char) first;

        ++i;
    }

    return changed ? juce::String::createStringFromData (repaired.data(), (int) repaired.size())
                   : juce::String::createStringFromData (data, (int) size);
}

juce::var JsonReply::parse (const juce::String& replyText)
{
    juce::var result;
    parse (replyText, result);
    return result;
}

juce::Result JsonReply::parse (const juce::String& replyText, juce::var& result)
{
    result = juce::var();

    if (const auto guard = JsonGuard::check (replyText); guard.failed())
    {
        AppLog::getInstance().appendApiEntry ("*** The reply was refused: " + guard.getErrorMessage() + ".\n");
        return guard;
    }

    if (juce::JSON::parse (replyText, result).failed())
        result = juce::var();

    return juce::Result::ok();
}

int JsonReply::decimal (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (! p.isEmpty() && p.isWhitespace())
        ++p;

    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    juce::int64 value = 0;
    const juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;

    while (*p >= '0' && *p <= '9')
    {
        value = juce::jmin (limit, value * 10 + (*p - '0'));
        ++p;
    }

    if (negative)
        value = -value;

    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                               (juce::int64) std::numeric_limits<int>::max(),
                               value);
}
