#include "service/SecretRedaction.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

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

    bool isSecretKey (const juce::String& key)
    {
        return key == "token" || key == "portal_token";
    }

    /** The text of a string literal (from its opening quote); a literal cut
        off before its closing quote gives what it holds. */
    juce::String decodedString (Pointer start, Pointer end)
    {
        const juce::String literal (start, end);
        const auto closed = literal.length() >= 2 && literal.endsWithChar ('"');
        const auto inside = literal.substring (1, closed ? literal.length() - 1 : literal.length());

        if (! literal.containsChar ('\\'))
            return inside;

        const auto decoded = juce::JSON::fromString (literal);
        return decoded.isString() ? decoded.toString() : inside;
    }

    /** Calls found (valueStart, valueEnd) for the value of every "token" and
        "portal_token" key of a JSON text, in order. */
    template <typename Callback>
    void forEachSecretValue (const juce::String& json, Callback&& found)
    {
        auto p = json.getCharPointer();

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

            if (*afterKey != ':' || ! isSecretKey (decodedString (keyStart, keyEnd)))
                continue;

            auto valueStart = afterKey + 1;
            while (! valueStart.isEmpty() && valueStart.isWhitespace())
                ++valueStart;

            auto valueEnd = valueStart;
            skipValue (valueEnd);

            found (valueStart, valueEnd);
            p = valueEnd;
        }
    }

    /** A text as a JSON string literal writes it, without the quotes. */
    std::string jsonEscaped (const juce::String& text, bool asciiOnly, bool escapeSlash, bool upperHex)
    {
        juce::MemoryOutputStream out;

        const auto writeEscape = [&] (juce::uint32 unit)
        {
            const auto hex = juce::String::toHexString ((int) unit).paddedLeft ('0', 4);
            out << "\\u" << (upperHex ? hex.toUpperCase() : hex);
        };

        for (auto p = text.getCharPointer(); ! p.isEmpty();)
        {
            const auto c = p.getAndAdvance();

            switch (c)
            {
                case '"':  out << "\\\""; break;
                case '\\': out << "\\\\"; break;
                case '/':  out << (escapeSlash ? "\\/" : "/"); break;
                case '\n': out << "\\n"; break;
                case '\r': out << "\\r"; break;
                case '\t': out << "\\t"; break;
                case '\b': out << "\\b"; break;
                case '\f': out << "\\f"; break;

                default:
                    if (c < 32 || (asciiOnly && c >= 127))
                    {
                        if (c >= 0x10000)
                        {
                            writeEscape (0xd800 + ((c - 0x10000) >> 10));
                            writeEscape (0xdc00 + ((c - 0x10000) & 0x3ff));
                        }
                        else
                        {
                            writeEscape (c);
                        }
                    }
                    else
                    {
                        out.appendUTF8Char (c);
                    }

                    break;
            }
        }

        return out.toString().toStdString();
    }

    /** The ways a secret may be written in a logged text. */
    std::vector<std::string> writtenForms (const juce::String& secret)
    {
        if (secret.isEmpty())
            return {};

        const auto padded = juce::Base64::toBase64 (secret.toRawUTF8(), secret.getNumBytesAsUTF8());
        const auto urlSafePadded = padded.replaceCharacter ('+', '-').replaceCharacter ('/', '_');

        std::vector<std::string> forms;

        for (const auto& text : { secret,
                                  padded, padded.trimCharactersAtEnd ("="),
                                  urlSafePadded, urlSafePadded.trimCharactersAtEnd ("=") })
        {
            forms.push_back (text.toStdString());

            for (const bool asciiOnly : { false, true })
                for (const bool escapeSlash : { false, true })
                    for (const bool upperHex : { false, true })
                        forms.push_back (jsonEscaped (text, asciiOnly, escapeSlash, upperHex));
        }

        return forms;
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

juce::StringArray SecretRedaction::secretsOfFormPart (const juce::String& partName, const juce::String& value)
{
    if (! isSecretFormPart (partName) || value.isEmpty())
        return {};

    juce::StringArray secrets { value };

    if (partName == "password")
    {
        juce::MemoryOutputStream decoded;

        if (juce::Base64::convertFromBase64 (decoded, value) && decoded.getDataSize() > 0)
            secrets.add (decoded.toUTF8());
    }

    return secrets;
}

juce::String SecretRedaction::redactJsonSecrets (const juce::String& json)
{
    juce::String result;
    auto copiedUpTo = json.getCharPointer();

    forEachSecretValue (json, [&] (Pointer valueStart, Pointer valueEnd)
    {
        result += juce::String (copiedUpTo, valueStart);
        result += "\"" + placeholder() + "\"";
        copiedUpTo = valueEnd;
    });

    result += juce::String (copiedUpTo);
    return result;
}

juce::StringArray SecretRedaction::secretValuesIn (const juce::String& json)
{
    juce::StringArray values;

    forEachSecretValue (json, [&] (Pointer valueStart, Pointer valueEnd)
    {
        // Tokens are strings; a null or a number is redacted where it stands.
        if (*valueStart == '"')
            values.addIfNotAlreadyThere (decodedString (valueStart, valueEnd));
    });

    values.removeEmptyStrings();
    return values;
}

juce::String SecretRedaction::redactValues (const juce::String& text, const juce::StringArray& secrets)
{
    std::vector<std::string> patterns;

    for (const auto& secret : secrets)
        for (const auto& form : writtenForms (secret))
            if (! form.empty() && std::find (patterns.begin(), patterns.end(), form) == patterns.end())
                patterns.push_back (form);

    if (patterns.empty())
        return text;

    // By first byte, the longest first, so that a secret is redacted whole
    // where a shorter one is a part of it.
    std::sort (patterns.begin(), patterns.end(), [] (const auto& a, const auto& b) { return a.size() > b.size(); });
    std::array<std::vector<const std::string*>, 256> patternsByFirstByte;

    for (const auto& pattern : patterns)
        patternsByFirstByte[(unsigned char) pattern.front()].push_back (&pattern);

    // On the UTF-8 bytes, in one pass, so that a placeholder is never
    // searched again; a pattern of valid UTF-8 matches only at a character.
    const auto* bytes = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    const auto replacement = placeholder().toStdString();
    std::string out;
    out.reserve (size);

    for (size_t i = 0; i < size;)
    {
        const std::string* match = nullptr;

        for (const auto* pattern : patternsByFirstByte[(unsigned char) bytes[i]])
        {
            if (pattern->size() <= size - i && std::memcmp (pattern->data(), bytes + i, pattern->size()) == 0)
            {
                match = pattern;
                break;
            }
        }

        if (match != nullptr)
        {
            out += replacement;
            i += match->size();
        }
        else
        {
            out += bytes[i++];
        }
    }

    return juce::String::fromUTF8 (out.data(), (int) out.size());
}
