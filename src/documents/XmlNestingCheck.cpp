#include "documents/XmlNestingCheck.h"

namespace
{
    using Pointer = juce::String::CharPointerType;

    // The same test as JUCE's parser uses for tag and attribute names.
    bool isNameCharacter (juce::juce_wchar c)
    {
        if (c < 160)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';

        return juce::CharacterFunctions::isLetterOrDigit (c);
    }

    bool isTagSpace (juce::juce_wchar c)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    }

    bool startsWith (Pointer p, const char* prefix)
    {
        for (; *prefix != 0; ++prefix, ++p)
            if (*p != (juce::juce_wchar) (unsigned char) *prefix)
                return false;

        return true;
    }

    /** Moves past the next occurrence of the terminator; false when there is none. */
    bool skipPast (Pointer& p, const char* terminator)
    {
        const auto found = p.indexOf (juce::CharPointer_ASCII (terminator));
        if (found < 0)
            return false;

        p += found + (int) std::strlen (terminator);
        return true;
    }

    /** A character or entity reference, with p at its "&". The parser reads an
        unknown entity up to the next ";" and keeps its name as text; names that
        could change how it reads what follows are refused. */
    bool skipReference (Pointer& p)
    {
        ++p;

        if (*p == '#')
        {
            ++p;
            const bool hex = *p == 'x' || *p == 'X';
            if (hex)
                ++p;

            int digits = 0;
            while (hex ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : (*p >= '0' && *p <= '9'))
            {
                ++p;
                ++digits;
            }

            if (digits == 0 || digits > (hex ? 8 : 12) || *p != ';')
                return false;

            ++p;
            return true;
        }

        for (;; ++p)
        {
            const auto c = *p;

            if (c == ';')
            {
                ++p;
                return true;
            }

            if (c == 0 || c == '<' || c == '>' || c == '&' || c == '"' || c == '\'')
                return false;
        }
    }

    /** A start tag with p at its "<": true with opensElement false for an
        empty-element tag. */
    bool skipStartTag (Pointer& p, bool& opensElement)
    {
        ++p;
        if (! isNameCharacter (*p))
            return false;

        while (isNameCharacter (*p))
            ++p;

        for (;;)
        {
            while (isTagSpace (*p))
                ++p;

            if (*p == '/' && p[1] == '>')
            {
                p += 2;
                opensElement = false;
                return true;
            }

            if (*p == '>')
            {
                ++p;
                opensElement = true;
                return true;
            }

            if (! isNameCharacter (*p))
                return false;

            while (isNameCharacter (*p))
                ++p;

            while (isTagSpace (*p))
                ++p;

            if (*p != '=')
                return false;

            ++p;
            while (isTagSpace (*p))
                ++p;

            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return false;

            for (++p; *p != quote; )
            {
                if (*p == 0)
                    return false;

                if (*p == '&')
                {
                    if (! skipReference (p))
                        return false;
                }
                else
                {
                    ++p;
                }
            }

            ++p;
        }
    }
}

XmlNestingCheck::Result XmlNestingCheck::check (const juce::String& text, int maximumDepth)
{
    auto p = text.getCharPointer();
    int depth = 0;

    while (! p.isEmpty())
    {
        const auto c = *p;

        if (c != '<')
        {
            if (depth == 0 && ! juce::CharacterFunctions::isWhitespace (c))
                return Result::malformed;

            if (c == '&')
            {
                if (! skipReference (p))
                    return Result::malformed;
            }
            else
            {
                ++p;
            }

            continue;
        }

        if (startsWith (p, "<!--"))
        {
            p += 4;
            if (! skipPast (p, "-->"))
                return Result::malformed;
        }
        else if (startsWith (p, "<?"))
        {
            p += 2;
            if (! skipPast (p, "?>"))
                return Result::malformed;
        }
        else if (startsWith (p, "<![CDATA["))
        {
            p += 9;
            if (depth == 0 || ! skipPast (p, "]]>"))
                return Result::malformed;
        }
        else if (startsWith (p, "</"))
        {
            if (depth == 0 || ! skipPast (p, ">"))
                return Result::malformed;

            // The parser reads nothing after its document element.
            if (--depth == 0)
                return Result::acceptable;
        }
        else
        {
            bool opensElement = false;
            if (! skipStartTag (p, opensElement))
                return Result::malformed;

            if (! opensElement)
            {
                if (depth == 0)
                    return Result::acceptable;

                continue;
            }

            if (++depth > maximumDepth)
                return Result::tooDeep;
        }
    }

    return depth == 0 ? Result::malformed : Result::acceptable;
}
