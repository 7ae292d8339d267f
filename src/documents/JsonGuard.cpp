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
    bool skipNumber (const char*& p)
    {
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

juce::Result JsonGuard::check (const juce::String& jsonText)
{
    // The open objects and arrays, innermost last, each with its element count.
    struct Container
    {
        bool isArray;
        int elements;
    };

    std::array<Container, (size_t) maximumDepth> open;
    int depth = 0;
    int values = 0;
    NameSet names;

    enum class Count { ok, tooManyValues, listTooLong };

    const auto countValue = [&]
    {
        if (++values > maximumValues)
            return Count::tooManyValues;

        if (depth > 0 && open[(size_t) depth - 1].isArray && ++open[(size_t) depth - 1].elements > maximumElements)
            return Count::listTooLong;

        return Count::ok;
    };

    for (auto* p = jsonText.toRawUTF8(); *p != 0;)
    {
        const auto c = *p;
        auto counted = Count::ok;

        if (c == '"' || c == '\'')
        {
            const auto* start = p;
            skipString (p);

            if (c == '"' && colonFollows (p))
            {
                if (names.add ({ start, (size_t) (p - start) }) > maximumNames)
                    return juce::Result::fail ("it holds more than " + juce::String (maximumNames) + " different names");

                continue;
            }

            counted = countValue();
        }
        else if (c == '{' || c == '[')
        {
            counted = countValue();

            if (depth == maximumDepth)
                return juce::Result::fail ("it is nested more than " + juce::String (maximumDepth) + " levels deep");

            open[(size_t) depth++] = { c == '[', 0 };
            ++p;
        }
        else if (c == '}' || c == ']')
        {
            depth = juce::jmax (0, depth - 1);
            ++p;
        }
        else if (c == '-' || isDigit (c))
        {
            if (! skipNumber (p))
                return juce::Result::fail ("it holds a number too long to read");

            counted = countValue();
        }
        else if (c == 't' || c == 'f' || c == 'n')
        {
            // true, false or null; the letters after the first are passed over.
            counted = countValue();
            ++p;
        }
        else
        {
            ++p;
        }

        if (counted == Count::tooManyValues)
            return juce::Result::fail ("it holds more than " + juce::String (maximumValues) + " values");

        if (counted == Count::listTooLong)
            return juce::Result::fail ("it holds a list of more than " + juce::String (maximumElements) + " elements");
    }

    return juce::Result::ok();
}
