#include "service/SecretRedaction.h"

namespace
{
    using Pointer = juce::String::CharPointerType;

    /** Moves p past the string literal that starts at p (on its opening quote). */
    void skipStringLiteral (Pointer& p)
    {
        ++p;

        while (! p.isEmpty())
        {
            const auto c = p.getAndAdvance();

            if (c == '"')
                return;

            if (c == '\\' && ! p.isEmpty())
                ++p;
        }
    }

    /** Moves p past one JSON value: a string, a bracketed object or array (with
        the strings inside it), or a bare word such as a number. */
    void skipValue (Pointer& p)
    {
        if (*p == '"')
        {
            skipStringLiteral (p);
            return;
        }

        if (*p == '{' || *p == '[')
        {
            int depth = 0;

            while (! p.isEmpty())
            {
                if (*p == '"')
                {
                    skipStringLiteral (p);
                    continue;
                }

                const auto c = p.getAndAdvance();

                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    return;
            }

            return;
        }

        while (! p.isEmpty() && ! p.isWhitespace() && *p != ',' && *p != '}' && *p != ']')
            ++p;
    }

    juce::String decodedKey (Pointer start, Pointer end)
    {
        const juce::String literal (start, end);

        if (! literal.containsChar ('\\'))
            return literal.substring (1, literal.length() - 1);

        return juce::JSON::fromString (literal).toString();
    }

    bool isSecretKey (const juce::String& key)
    {
        return key == "token" || key == "portal_token";
    }
}

const juce::String& SecretRedaction::placeholder()
{
    static const juce::String text ("[redacted]");
    return text;
}

bool SecretRedaction::isSecretFormPart (const juce::String& partName)
{
    return partName == "password" || partName == "token";
}

juce::String SecretRedaction::redactJsonSecrets (const juce::String& json)
{
    juce::String result;
    auto p = json.getCharPointer();
    auto copiedUpTo = p;

    while (! p.isEmpty())
    {
        if (*p != '"')
        {
            ++p;
            continue;
        }

        const auto keyStart = p;
        skipStringLiteral (p);
        const auto keyEnd = p;

        auto afterKey = p;
        while (! afterKey.isEmpty() && afterKey.isWhitespace())
            ++afterKey;

        if (*afterKey != ':' || ! isSecretKey (decodedKey (keyStart, keyEnd)))
            continue;

        auto valueStart = afterKey + 1;
        while (! valueStart.isEmpty() && valueStart.isWhitespace())
            ++valueStart;

        auto valueEnd = valueStart;
        skipValue (valueEnd);

        result += juce::String (copiedUpTo, valueStart);
        result += "\"" + placeholder() + "\"";
        copiedUpTo = p = valueEnd;
    }

    result += juce::String (copiedUpTo, p);
    return result;
}
