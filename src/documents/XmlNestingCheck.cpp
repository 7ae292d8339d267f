#include "documents/XmlNestingCheck.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
    // The scan walks the UTF-8 bytes: every character that matters to the
    // structure is ASCII, and no byte of a longer sequence is below 0x80.
    // Longer sequences are decoded only where the parser looks at them as
    // characters: in names, and outside the document element.

    juce::juce_wchar characterAt (const char* p)
    {
        return juce::CharPointer_UTF8 (p).getAndAdvance();
    }

    const char* nextCharacter (const char* p)
    {
        juce::CharPointer_UTF8 pointer (p);
        pointer.getAndAdvance();
        return pointer.getAddress();
    }

    // The same test as JUCE's parser uses for tag and attribute names.
    bool isNameCharacter (juce::juce_wchar c)
    {
        if (c < 160)
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '_' || c == '-' || c == ':' || c == '.';

        return juce::CharacterFunctions::isLetterOrDigit (c);
    }

    /** isNameCharacter for each ASCII byte, looked up rather than tested:
        names are most of what the scan reads character by character. */
    struct AsciiNameCharacters
    {
        AsciiNameCharacters()
        {
            for (int c = 0; c < 128; ++c)
                table[c] = c != 0 && isNameCharacter ((juce::juce_wchar) c);
        }

        bool table[128] {};
    };

    const AsciiNameCharacters asciiNameCharacters;

    const char* skipName (const char* p)
    {
        for (;;)
        {
            const auto byte = (unsigned char) *p;

            if (byte < 0x80)
            {
                if (! asciiNameCharacters.table[byte])
                    return p;

                ++p;
            }
            else
            {
                if (! isNameCharacter (characterAt (p)))
                    return p;

                p = nextCharacter (p);
            }
        }
    }

    const char* skipTagSpace (const char* p)
    {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;

        return p;
    }

    /** Moves past the next occurrence of the terminator; false when there is none. */
    bool skipPast (const char*& p, const char* terminator)
    {
        const auto* found = std::strstr (p, terminator);
        if (found == nullptr)
            return false;

        p = found + std::strlen (terminator);
        return true;
    }

    bool isDecimalDigit (char c) { return c >= '0' && c <= '9'; }
    bool isHexDigit (char c)     { return isDecimalDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    /** A character or entity reference, with p at its "&". The parser reads an
        unknown entity up to the next ";" and keeps its name as text; names that
        could change how it reads what follows are refused. */
    bool skipReference (const char*& p)
    {
        ++p;

        if (*p == '#')
        {
            ++p;
            const bool hex = *p == 'x' || *p == 'X';
            if (hex)
                ++p;

            int digits = 0;
            while (hex ? isHexDigit (*p) : isDecimalDigit (*p))
            {
                ++p;
                ++digits;
            }

            if (digits == 0 || digits > (hex ? 8 : 12) || *p != ';')
                return false;

            ++p;
            return true;
        }

        const auto length = std::strcspn (p, ";<>&\"'");
        if (p[length] != ';')
            return false;

        p += length + 1;
        return true;
    }

    /** The different names that a document has used so far, up to a limit.
        Each is kept as a copy, because the cutter moves the text behind the
        scan. The hash is seeded once per process, so that no file can be
        made of names that all fall into the same slot. */
    class NameSet
    {
    public:
        explicit NameSet (int limitToUse) : limit ((size_t) juce::jmax (0, limitToUse)) {}

        /** False when the name is new and the set already holds the limit. */
        bool add (const char* start, const char* end)
        {
            const auto length = (size_t) (end - start);
            const auto hash = hashOf (start, length);

            if (slots.empty())
                slots.resize (64);

            const auto mask = slots.size() - 1;

            for (auto i = (size_t) hash & mask; slots[i].length != 0; i = (i + 1) & mask)
                if (slots[i].hash == hash && slots[i].length == length
                     && std::memcmp (names.data() + slots[i].offset, start, length) == 0)
                    return true;

            if (count == limit)
                return false;

            if (++count * 2 > slots.size())
                grow();

            place ({ hash, names.size(), length });
            names.append (start, length);
            return true;
        }

    private:
        struct Slot
        {
            juce::uint64 hash = 0;
            size_t offset = 0;
            size_t length = 0;      // names are never empty: 0 marks a free slot
        };

        static juce::uint64 processSeed()
        {
            static const juce::uint64 seed = []
            {
                std::random_device device;
                return ((juce::uint64) device() << 32) ^ (juce::uint64) device();
            }();

            return seed;
        }

        /** Every step is invertible, so two names of one length meet only
            where the unknown seed makes them. */
        static juce::uint64 hashOf (const char* p, size_t length)
        {
            auto h = processSeed() ^ ((juce::uint64) length * 0x9e3779b97f4a7c15ull);

            for (; length >= 8; p += 8, length -= 8)
            {
                juce::uint64 word;
                std::memcpy (&word, p, sizeof (word));
                h = (h ^ word) * 0xbf58476d1ce4e5b9ull;
                h ^= h >> 31;
            }

            juce::uint64 tail = 0;
            std::memcpy (&tail, p, length);
            h = (h ^ tail) * 0x94d049bb133111ebull;
            return h ^ (h >> 29);
        }

        void place (const Slot& slot)
        {
            const auto mask = slots.size() - 1;
            auto i = (size_t) slot.hash & mask;

            while (slots[i].length != 0)
                i = (i + 1) & mask;

            slots[i] = slot;
        }

        void grow()
        {
            auto old = std::move (slots);
            slots.assign (old.size() * 2, Slot());

            for (const auto& slot : old)
                if (slot.length != 0)
                    place (slot);
        }

        const size_t limit;
        size_t count = 0;
        std::vector<Slot> slots;
        std::string names;
    };

    /** A start tag with p at its "<": acceptable with opensElement false for
        an empty-element tag. Its names go into the set. */
    XmlNestingCheck::Result skipStartTag (const char*& p, bool& opensElement, NameSet& names, int maximumAttributes)
    {
        using Result = XmlNestingCheck::Result;

        ++p;
        const auto* nameEnd = skipName (p);
        if (nameEnd == p)
            return Result::malformed;

        if (! names.add (p, nameEnd))
            return Result::tooManyNames;

        p = nameEnd;

        for (int attributes = 0;; ++attributes)
        {
            p = skipTagSpace (p);

            if (p[0] == '/' && p[1] == '>')
            {
                p += 2;
                opensElement = false;
                return Result::acceptable;
            }

            if (*p == '>')
            {
                ++p;
                opensElement = true;
                return Result::acceptable;
            }

            const auto* attributeEnd = skipName (p);
            if (attributeEnd == p)
                return Result::malformed;

            if (attributes == maximumAttributes)
                return Result::tooManyAttributes;

            if (! names.add (p, attributeEnd))
                return Result::tooManyNames;

            p = skipTagSpace (attributeEnd);
            if (*p != '=')
                return Result::malformed;

            p = skipTagSpace (p + 1);

            const auto quote = *p;
            if (quote != '"' && quote != '\'')
                return Result::malformed;

            const char stops[] = { quote, '&', 0 };

            for (++p;;)
            {
                p += std::strcspn (p, stops);

                if (*p == 0)
                    return Result::malformed;

                if (*p == quote)
                    break;

                if (! skipReference (p))
                    return Result::malformed;
            }

            ++p;
        }
    }

    bool startsWith (const char* p, const char* prefix)
    {
        return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
    }

    /** Moves past the ">" that closes an end tag, where the parser goes too. */
    bool skipEndTag (const char*& p)
    {
        while (*p != '>')
            if (*p++ == 0)
                return false;

        ++p;
        return true;
    }
}

namespace
{
    /** Cuts runs out of a text in place, keeping the rest in order. The runs
        come in the order of the text, behind the scan, so every byte moves at
        most once and never over one that the scan has still to read. */
    class Cutter
    {
    public:
        explicit Cutter (char* textToCut) noexcept
            : write (textToCut), kept (textToCut), start (textToCut) {}

        bool isCutting() const noexcept  { return start != nullptr; }

        void cut (const char* runStart, const char* runEnd) noexcept
        {
            const auto keptLength = (size_t) (runStart - kept);
            std::memmove (write, kept, keptLength);
            write += keptLength;
            kept = runEnd;
        }

        /** Moves the rest of the text and its NUL into place; gives the new length. */
        size_t finish() noexcept
        {
            const auto rest = std::strlen (kept);
            std::memmove (write, kept, rest + 1);
            return (size_t) (write - start) + rest;
        }

    private:
        char* write;
        const char* kept;
        char* const start;
    };

    /** The scan of check. With a cutter it also cuts out the white space that
        stands alone between two tags: the parser skips such a run, looking
        for the next tag, and keeps nothing of it, so the tree it builds is
        the same without. Runs next to a comment, CDATA section or reference
        stay, as the parser may keep them as part of a text. */
    XmlNestingCheck::Result scan (const char* p, Cutter& cutter, size_t& length, const XmlNestingCheck::Limits& limits)
    {
        using Result = XmlNestingCheck::Result;

        int depth = 0;
        int elements = 0;
        bool followsTag = false;
        NameSet names (limits.differentNames);

        auto accept = [&cutter, &length]
        {
            if (cutter.isCutting())
                length = cutter.finish();

            return Result::acceptable;
        };

        while (*p != 0)
        {
            if (*p != '<')
            {
                if (depth == 0)
                {
                    // Only white space may stand before the document element.
                    if (! juce::CharacterFunctions::isWhitespace (characterAt (p)))
                        return Result::malformed;

                    p = nextCharacter (p);
                }
                else
                {
                    // Most runs are the indentation before a tag: white space
                    // is passed here, and only a text goes on to strcspn.
                    const auto* runStart = p;
                    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
                        ++p;

                    const bool isSpaceOnly = *p == '<' || *p == '&' || *p == 0;
                    if (! isSpaceOnly)
                        p += std::strcspn (p, "<&");

                    if (cutter.isCutting() && isSpaceOnly && followsTag && p[0] == '<' && p[1] != '!' && p[1] != '?')
                        cutter.cut (runStart, p);

                    followsTag = false;

                    if (*p == '&' && ! skipReference (p))
                        return Result::malformed;
                }

                continue;
            }

            followsTag = false;

            // Every kind of markup is told apart by the byte after its "<".
            const auto kind = p[1];

            if (kind == '!' && p[2] == '-' && p[3] == '-')
            {
                p += 4;
                if (! skipPast (p, "-->"))
                    return Result::malformed;
            }
            else if (kind == '?')
            {
                // Inside an element, the parser loops for ever on a processing
                // instruction that text follows; we never write one there.
                p += 2;
                if (depth > 0 || ! skipPast (p, "?>"))
                    return Result::malformed;
            }
            else if (kind == '!' && startsWith (p, "<![CDATA["))
            {
                p += 9;
                if (depth == 0 || ! skipPast (p, "]]>"))
                    return Result::malformed;
            }
            else if (kind == '/')
            {
                if (depth == 0 || ! skipEndTag (p))
                    return Result::malformed;

                // The parser reads nothing after its document element.
                if (--depth == 0)
                    return accept();

                followsTag = true;
            }
            else
            {
                bool opensElement = false;
                const auto tag = skipStartTag (p, opensElement, names, limits.attributesOfOneElement);
                if (tag != Result::acceptable)
                    return tag;

                if (++elements > limits.elements)
                    return Result::tooManyElements;

                followsTag = true;

                if (! opensElement)
                {
                    if (depth == 0)
                        return accept();

                    continue;
                }

                if (++depth > limits.depth)
                    return Result::tooDeep;
            }
        }

        return depth == 0 ? Result::malformed : accept();
    }
}

XmlNestingCheck::Result XmlNestingCheck::check (const juce::String& text, const Limits& limits)
{
    Cutter none (nullptr);
    size_t length = 0;
    return scan (text.toRawUTF8(), none, length, limits);
}

XmlNestingCheck::Result XmlNestingCheck::checkAndCut (char* text, size_t& length, const Limits& limits)
{
    Cutter cutter (text);
    return scan (text, cutter, length, limits);
}
