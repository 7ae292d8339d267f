#include "documents/JsonGuard.h"

#include <array>
#include <string_view>
#include <unordered_set>

namespace
{
    bool isDigit (char c)
    {
        return c >= '0' && c <= '9';
    }

    bool isAsciiSpace (char c)
    {
        return c == ' ' || (c >= 9 && c <= 13);
    }

    /** Moves p past the digits at p; false when there are more than limit. */
    bool skipDigits (const char*& p, int limit)
    {
        for (int count = 0; isDigit (*p); ++p)
            if (++count > limit)
                return false;

        return true;
    }

    /** Moves p past the string whose opening quote is at p, or to the end of
        the text when it is not closed. The bytes of a multi-byte character are
        never ASCII, so quotes and backslashes are found among the bytes. */
    void skipString (const char*& p)
    {
        const auto quote = *p++;

        for (; *p != 0; ++p)
        {
            if (*p == '\\')
            {
                if (*++p == 0)
                    return;
            }
            else if (*p == quote)
            {
                ++p;
                return;
            }
        }
    }

    /** True when a colon follows p, so that the string before p is a property
        name. JUCE's parser skips white space as the locale defines it; any
        character outside ASCII is skipped here, so no name goes uncounted. */
    bool colonFollows (const char* p)
    {
        while (isAsciiSpace (*p) || (unsigned char) *p >= 0x80)
            ++p;

        return *p == ':';
    }

    /** The different names of a text, as they are written. The few names of
        a small text are compared one by one, without allocating. */
    class NameSet
    {
    public:
        /** Adds a name and returns how many different ones there are now. */
        int add (std::string_view name)
        {
            if (many.empty())
            {
                for (int i = 0; i < numFew; ++i)
                    if (few[(size_t) i] == name)
                        return numFew;

                if (numFew < (int) few.size())
                {
                    few[(size_t) numFew++] = name;
                    return numFew;
                }

                many.insert (few.begin(), few.end());
            }

            many.insert (name);
            return (int) many.size();
        }

    private:
        std::array<std::string_view, 16> few;
        int numFew = 0;
        std::unordered_set<std::string_view> many;
    };

    /** Moves p past the number that starts at p (a digit or a minus sign);
        false for one that JUCE's parser would overflow on. */
    bool skipNumber (const char*& p, JsonGuard::Numbers numbers)
    {
        if (numbers == JsonGuard::Numbers::anyLength)
        {
            // Whatever follows the sign is the parser's to judge.
            for (++p; isDigit (*p) || *p == '.' || *p == 'e' || *p == 'E' || *p == '+' || *p == '-'; ++p) {}
            return true;
        }

        if (*p == '-')
        {
            // The parser skips white space after the sign and takes the next
            // character as the first digit, whatever it is.
            for (++p; isAsciiSpace (*p); ++p) {}

            if (! isDigit (*p))
                return false;
        }

        if (! skipDigits (p, JsonGuard::maximumDigits))
            return false;

        if (*p == '.')
            if (! skipDigits (++p, JsonGuard::maximumDigits))
                return false;

        if (*p == 'e' || *p == 'E')
        {
            ++p;

            if (*p == '-' || *p == '+')
                ++p;

            if (! skipDigits (p, JsonGuard::maximumExponentDigits))
                return false;
        }

        return true;
    }
}

namespace
{
    /** Scans the text as JsonGuard::check describes, adding up in memory what
        the parser would allocate; stops with a failure once that passes
        memoryLimit (never, when it is negative). */
    juce::Result scan (const juce::String& jsonText, JsonGuard::Numbers numbers, juce::int64 memoryLimit, juce::int64& memory)
    {
        int depth = 0;
        NameSet names;
        memory = 0;

        const auto tooLarge = [&]
        {
            return memoryLimit >= 0 && memory > memoryLimit;
        };

        const auto memoryFailure = []
        {
            return juce::Result::fail ("it would take more than " + juce::String (JsonGuard::maximumMemoryFactor)
                                       + " times its size in memory to read");
        };

        for (auto* p = jsonText.toRawUTF8(); *p != 0;)
        {
            const auto c = *p;

            if (c == '"' || c == '\'')
            {
                const auto* start = p;
                skipString (p);

                if (c == '"' && colonFollows (p))
                {
                    if (names.add ({ start, (size_t) (p - start) }) > JsonGuard::maximumNames)
                        return juce::Result::fail ("it holds more than " + juce::String (JsonGuard::maximumNames) + " different names");

                    continue;
                }

                memory += JsonGuard::slotCost + JsonGuard::stringCost + (p - start);
            }
            else if (c == '{' || c == '[')
            {
                if (depth == JsonGuard::maximumDepth)
                    return juce::Result::fail ("it is nested more than " + juce::String (JsonGuard::maximumDepth) + " levels deep");

                ++depth;
                ++p;
                memory += JsonGuard::slotCost + JsonGuard::containerCost;
            }
            else if (c == '}' || c == ']')
            {
                depth = juce::jmax (0, depth - 1);
                ++p;
            }
            else if (c == '-' || isDigit (c))
            {
                if (! skipNumber (p, numbers))
                    return juce::Result::fail ("it holds a number too long to read");

                memory += JsonGuard::slotCost;
            }
            else if (c == 't' || c == 'f' || c == 'n')
            {
                // true, false or null; the letters after the first are passed over.
                ++p;
                memory += JsonGuard::slotCost;
            }
            else
            {
                ++p;
            }

            if (tooLarge())
                return memoryFailure();
        }

        return juce::Result::ok();
    }
}

bool JsonGuard::beginsLikeJson (const juce::String& text)
{
    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
        if (! isAsciiSpace (*p))
            return *p == '{' || *p == '[';

    return false;
}

juce::Result JsonGuard::check (const juce::String& jsonText, Numbers numbers)
{
    if (! beginsLikeJson (jsonText))
        return juce::Result::ok();

    const auto limit = memoryAllowance + (juce::int64) maximumMemoryFactor * (juce::int64) jsonText.getNumBytesAsUTF8();
    juce::int64 memory = 0;
    return scan (jsonText, numbers, limit, memory);
}

juce::int64 JsonGuard::estimatedMemory (const juce::String& jsonText, Numbers numbers)
{
    juce::int64 memory = 0;
    scan (jsonText, numbers, -1, memory);
    return memory;
}
