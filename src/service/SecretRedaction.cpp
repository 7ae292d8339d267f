#include "service/SecretRedaction.h"

#include "service/HexDigits.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <map>
#include <string>
#include <unordered_set>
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

    //==============================================================================
    /** The lower-case form of a letter, the same in every locale: GLib's
        Unicode tables, not the C library's, which know only ASCII in the
        "C" locale and may change with a call to setlocale. */
    juce::juce_wchar lowerCase (juce::juce_wchar c)
    {
        if (c < 0x80)
            return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;

        return (juce::juce_wchar) g_unichar_tolower ((gunichar) c);
    }

    /** The length of the valid UTF-8 character at bytes, and the character; 0 when invalid. */
    size_t readUtf8Character (const char* bytes, size_t size, juce::juce_wchar& c)
    {
        const auto lead = (unsigned char) bytes[0];
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;

        if (length == 0 || length > size)
            return 0;

        for (size_t i = 1; i < length; ++i)
            if (((unsigned char) bytes[i] & 0xc0) != 0x80)
                return 0;

        c = juce::CharPointer_UTF8 (bytes).getAndAdvance();
        return length;
    }

    /** The named character references of HTML 4, by name. */
    struct NamedEntity
    {
        const char* name;
        juce::juce_wchar value;
    };

    constexpr NamedEntity namedEntities[] = {
        #include "service/HtmlEntities.inc"
    };

    /** The character of an HTML entity's name; 0 for a name HTML 4 does not know. */
    juce::juce_wchar namedEntityValue (std::string_view name)
    {
        const auto* end = std::end (namedEntities);
        const auto* found = std::lower_bound (std::begin (namedEntities), end, name,
                                              [] (const NamedEntity& e, std::string_view n) { return std::string_view (e.name) < n; });

        return found != end && std::string_view (found->name) == name ? found->value : 0;
    }

    /** The longest escape: a surrogate pair of JSON escapes, four
        percent-encoded bytes, or an HTML entity ("&#x10FFFF;", "&thetasym;"). */
    constexpr size_t longestCharacter = 12;

    /** The most bytes that one character of a text takes as the redaction
        compares it: a letter and its accents apart, in lower case. */
    constexpr size_t longestFolded = 16;

    bool isValidCharacter (juce::juce_wchar c) noexcept
    {
        return c > 0 && c <= 0x10ffff && (c < 0xd800 || c >= 0xe000);
    }

    /** When an escape starts at index of text (a JSON escape: "\u002d",
        "\/", "\n"; a percent-encoded character: "%2D", "%C3%A9"; an HTML
        character reference: "&#78;", "&#x4e;", "&quot;"), the character it
        stands for and its length; 0 when none starts there. A percent-encoded
        byte that begins no character of UTF-8 gives that byte, as
        byteOnly says. */
    size_t escapeAt (const char* text, size_t size, size_t index, juce::juce_wchar& c, bool& byteOnly)
    {
        const auto* at = text + index;
        const auto rest = size - index;
        byteOnly = false;

        if (at[0] == '%' && rest >= 3 && HexDigits::valueOf (at[1]) >= 0 && HexDigits::valueOf (at[2]) >= 0)
        {
            const auto lead = (unsigned char) ((HexDigits::valueOf (at[1]) << 4) | HexDigits::valueOf (at[2]));
            c = lead;

            if (lead < 0x80)
                return 3;

            // A character beyond ASCII is encoded byte by byte.
            const size_t following = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
            char encoded[4] = { (char) lead };
            size_t count = 1;

            while (count <= following && rest >= 3 * (count + 1) && at[3 * count] == '%'
                   && HexDigits::valueOf (at[3 * count + 1]) >= 0 && HexDigits::valueOf (at[3 * count + 2]) >= 0)
            {
                encoded[count] = (char) ((HexDigits::valueOf (at[3 * count + 1]) << 4) | HexDigits::valueOf (at[3 * count + 2]));
                ++count;
            }

            if (following > 0 && count == following + 1 && readUtf8Character (encoded, count, c) == count)
                return 3 * count;

            c = lead;
            byteOnly = true;
            return 3;
        }

        if (at[0] == '\\' && rest >= 2)
        {
            switch (at[1])
            {
                case '"':  c = '"';  return 2;
                case '\\': c = '\\'; return 2;
                case '/':  c = '/';  return 2;
                case 'b':  c = '\b'; return 2;
                case 'f':  c = '\f'; return 2;
                case 'n':  c = '\n'; return 2;
                case 'r':  c = '\r'; return 2;
                case 't':  c = '\t'; return 2;
                default:   break;
            }

            const auto unit = at[1] == 'u' ? HexDigits::fourAt (at + 2, at + rest) : -1;
            const auto low = (unit >= 0xd800 && unit < 0xdc00 && rest >= 12 && at[6] == '\\' && at[7] == 'u')
                                 ? HexDigits::fourAt (at + 8, at + rest) : -1;

            if (low >= 0xdc00 && low < 0xe000)
            {
                c = (juce::juce_wchar) (0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00));
                return 12;
            }

            if (unit >= 0 && (unit < 0xd800 || unit >= 0xe000))
            {
                c = (juce::juce_wchar) unit;
                return 6;
            }

            return 0;
        }

        if (at[0] == '&' && rest >= 3)
        {
            const auto limit = std::min (rest, longestCharacter);

            if (at[1] == '#')
            {
                const bool hex = at[2] == 'x' || at[2] == 'X';
                size_t i = hex ? 3 : 2;
                const auto first = i;
                juce::juce_wchar value = 0;

                for (; i < limit && i < first + (hex ? 6 : 7); ++i)
                {
                    const auto digit = hex ? HexDigits::valueOf (at[i]) : (at[i] >= '0' && at[i] <= '9' ? at[i] - '0' : -1);

                    if (digit < 0)
                        break;

                    value = value * (hex ? 16 : 10) + (juce::juce_wchar) digit;
                }

                if (i == first || ! isValidCharacter (value))
                    return 0;

                // The semicolon may be left out, as browsers allow.
                c = value;
                return i < limit && at[i] == ';' ? i + 1 : i;
            }

            for (size_t i = 1; i < limit; ++i)
            {
                if (at[i] == ';')
                {
                    c = i > 1 ? namedEntityValue ({ at + 1, i - 1 }) : 0;
                    return c != 0 ? i + 1 : 0;
                }

                if (! juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) (unsigned char) at[i]))
                    return 0;
            }
        }

        return 0;
    }

    /** One character of a text as the redaction compares it: the bytes of
        what it stands for, letters apart from their accents and in lower
        case, "+" as a space (as a form's body writes one), and how many bytes
        of the text it takes. Read with escapes, an escape (escapeAt) is one
        character. */
    struct Character
    {
        size_t length = 1;
        size_t size = 0;
        unsigned char bytes[longestFolded] {};

        bool isBackslash() const noexcept { return size == 1 && bytes[0] == '\\'; }
    };

    unsigned char foldedAscii (unsigned char c) noexcept
    {
        return (c >= 'A' && c <= 'Z') ? (unsigned char) (c + ('a' - 'A')) : c == '+' ? (unsigned char) ' ' : c;
    }

    /** A character apart from its accents (every normal form of it gives the
        same letters and marks) and in lower case. */
    Character folded (juce::juce_wchar c, size_t length)
    {
        Character character;
        character.length = length;

        if (c < 0x80)
        {
            character.size = 1;
            character.bytes[0] = foldedAscii ((unsigned char) c);
            return character;
        }

        // A text beyond ASCII repeats its few letters: the last of each
        // kind is remembered, per thread, so most are looked up once.
        struct Remembered
        {
            juce::juce_wchar c = 0;
            Character folded;
        };

        thread_local std::array<Remembered, 256> remembered;
        auto& slot = remembered[(size_t) (c & 0xff)];

        if (slot.c == c)
        {
            auto known = slot.folded;
            known.length = length;
            return known;
        }

        gunichar parts[G_UNICHAR_MAX_DECOMPOSITION_LENGTH];
        const auto count = g_unichar_fully_decompose ((gunichar) c, TRUE, parts, G_UNICHAR_MAX_DECOMPOSITION_LENGTH);

        for (gsize i = 0; i < count; ++i)
        {
            const auto part = parts[i] < 0x80 ? (juce::juce_wchar) foldedAscii ((unsigned char) parts[i]) : lowerCase ((juce::juce_wchar) parts[i]);
            const auto bytes = juce::CharPointer_UTF8::getBytesRequiredFor (part);

            // A decomposition longer than this is cut alike in secret and text.
            if (character.size + bytes > longestFolded)
                break;

            juce::CharPointer_UTF8 (reinterpret_cast<char*> (character.bytes + character.size)).write (part);
            character.size += bytes;
        }

        slot = { c, character };
        return character;
    }

    Character asItIs (unsigned char byte, size_t length)
    {
        Character character;
        character.length = length;
        character.size = 1;
        character.bytes[0] = foldedAscii (byte);
        return character;
    }

    /** The character that starts at index of text: as it is written, or with
        decode, what the escape that starts there stands for. */
    Character characterAt (const char* text, size_t size, size_t index, bool decode)
    {
        const auto* at = text + index;
        const auto rest = size - index;
        const auto first = (unsigned char) at[0];

        // Most of a text is plain ASCII.
        if (first < 0x80 && ! (decode && (first == '%' || first == '\\' || first == '&')))
            return asItIs (first, 1);

        if (decode)
        {
            juce::juce_wchar c = 0;
            bool byteOnly = false;

            if (const auto length = escapeAt (text, size, index, c, byteOnly); length > 0)
                return byteOnly ? asItIs ((unsigned char) c, length) : folded (c, length);
        }

        juce::juce_wchar c = 0;

        if (const auto length = readUtf8Character (at, rest, c); length > 0)
            return folded (c, length);

        // A byte that begins no valid character stands for itself.
        return asItIs ((unsigned char) at[0], 1);
    }

    /** The text with every escape that starts where the reading from its
        start finds one replaced by what it stands for (one level of escapes);
        startOf receives, for each byte of the result and one past its end,
        the index in text of the character it was read from. True when any
        escape was read. */
    bool decodedOnce (const char* text, size_t size, std::string& decoded, std::vector<std::uint32_t>& startOf)
    {
        decoded.clear();
        decoded.reserve (size);
        startOf.clear();
        startOf.reserve (size + 1);
        bool changed = false;

        for (size_t i = 0; i < size;)
        {
            juce::juce_wchar c = 0;
            bool byteOnly = false;
            auto length = (text[i] == '%' || text[i] == '\\' || text[i] == '&') ? escapeAt (text, size, i, c, byteOnly) : 0;

            if (length > 0)
            {
                changed = true;

                // A byte alone is no text: it stands for no character of a secret.
                if (byteOnly)
                    c = 0xfffd;

                char bytes[8] = {};
                const auto count = juce::CharPointer_UTF8::getBytesRequiredFor (c);
                juce::CharPointer_UTF8 (bytes).write (c);
                decoded.append (bytes, count);
                startOf.insert (startOf.end(), count, (std::uint32_t) i);
            }
            else
            {
                length = 1;

                while (i + length < size && ((unsigned char) text[i + length] & 0xc0) == 0x80)
                    ++length;

                decoded.append (text + i, length);
                startOf.insert (startOf.end(), length, (std::uint32_t) i);
            }

            i += length;
        }

        startOf.push_back ((std::uint32_t) size);
        return changed;
    }

    /** A text as the redaction compares it, read from its start: with decode,
        every escape read as what it stands for; in any case, every letter in
        lower case. */
    std::string canonicalOf (const juce::String& text, bool decode)
    {
        const auto* bytes = text.toRawUTF8();
        const auto size = text.getNumBytesAsUTF8();
        std::string canonical;
        canonical.reserve (size);

        for (size_t i = 0; i < size;)
        {
            const auto c = characterAt (bytes, size, i, decode);
            canonical.append (reinterpret_cast<const char*> (c.bytes), c.size);
            i += c.length;
        }

        return canonical;
    }

    /** How many levels of escapes the redaction undoes at most: each level is
        a pass over the text, and a text escaped this many times over is no
        echo of a reply but a text made to hide something. */
    constexpr int maximumLevels = 8;

    /** The text and each level of it with its escapes undone (decodedOnce),
        until nothing changes or maximumLevels. */
    std::vector<std::string> levelsOf (const std::string& text)
    {
        std::vector<std::string> levels { text };
        std::vector<std::uint32_t> startOf;

        if (text.find_first_of ("%\\&") == std::string::npos)
            return levels;

        for (int level = 1; level < maximumLevels; ++level)
        {
            std::string decoded;

            if (! decodedOnce (levels.back().data(), levels.back().size(), decoded, startOf))
                break;

            levels.push_back (std::move (decoded));
        }

        return levels;
    }

    /** A Base64 form shorter than this is no form of a secret that stands
        among other text: so short a run of letters is found in any text. */
    constexpr int shortestEmbeddedBase64 = 8;

    /** The Base64 forms of bytes (standard, then URL-safe): as a whole text,
        with and without padding; and, when the bytes stand among other text,
        at each of the three places they may start in a group of three bytes,
        the letters that they alone decide. */
    juce::StringArray base64FormsOf (const std::string& bytes)
    {
        juce::StringArray forms;
        const auto size = bytes.size();

        for (size_t before = 0; before < 3; ++before)
        {
            const auto padded = std::string (before, '\0') + bytes;
            const auto encoded = juce::Base64::toBase64 (padded.data(), padded.size());

            // The letters that hold bits of the bytes before, or after, are
            // not the secret's alone.
            const int first = before == 0 ? 0 : before == 1 ? 2 : 3;
            const int decided = (int) ((8 * (before + size)) / 6);
            const auto whole = encoded.substring (first);
            const auto inner = encoded.substring (first, decided);

            if (before == 0)
            {
                forms.add (whole);
                forms.add (whole.trimCharactersAtEnd ("="));
            }

            if (inner.length() >= shortestEmbeddedBase64)
            {
                forms.add (inner);

                // Ending the encoded text, the last letters are decided too.
                if (before > 0)
                {
                    forms.add (whole);
                    forms.add (whole.trimCharactersAtEnd ("="));
                }
            }
        }

        juce::StringArray both (forms);

        for (const auto& form : forms)
            both.add (form.replaceCharacter ('+', '-').replaceCharacter ('/', '_'));

        return both;
    }

    /** The ways a secret may be written in a logged text, as the redaction
        compares them: the secret and its Base64 forms (base64FormsOf, of its
        UTF-8 as it is and in its composed and decomposed normal forms), each
        read at every level of its own escapes, in any letter case, accents
        apart. A text is read with and without its escapes, level after
        level, so no escaped or encoded form needs a form of its own. */
    std::vector<std::string> writtenForms (const juce::String& secret)
    {
        if (secret.isEmpty())
            return {};

        juce::StringArray texts { secret };

        const auto utf8 = secret.toStdString();
        std::vector<std::string> variants { utf8 };

        // Text in ASCII has one normal form.
        for (const auto mode : { G_NORMALIZE_NFC, G_NORMALIZE_NFD })
        {
            if (secret.getNumBytesAsUTF8() == (size_t) secret.length())
                break;

            if (auto* normal = g_utf8_normalize (utf8.data(), (gssize) utf8.size(), mode))
            {
                variants.push_back (normal);
                g_free (normal);
            }
        }

        std::sort (variants.begin(), variants.end());
        variants.erase (std::unique (variants.begin(), variants.end()), variants.end());

        for (const auto& variant : variants)
            texts.addArray (base64FormsOf (variant));

        texts.removeDuplicates (false);
        std::vector<std::string> forms;

        for (const auto& text : texts)
        {
            // A text with escapes of its own ("%41") reads as what they stand
            // for where it is written as it is, at each level.
            for (const auto& level : levelsOf (text.toStdString()))
                forms.push_back (canonicalOf (juce::String::fromUTF8 (level.data(), (int) level.size()), false));
        }

        std::sort (forms.begin(), forms.end());
        forms.erase (std::unique (forms.begin(), forms.end()), forms.end());
        forms.erase (std::remove (forms.begin(), forms.end(), std::string()), forms.end());
        return forms;
    }

    /** True when a secret ends in what may begin an escape, which the text
        after it may complete: a backslash, a percent sign or an ampersand
        among its last characters. */
    bool mayRunOn (const juce::String& secret)
    {
        return secret.getLastCharacters ((int) longestCharacter).containsAnyOf ("\\%&");
    }

    /** A polynomial hash of bytes, the first byte of the lowest weight, so
        that the hash of a text grows from its end one character at a time. */
    std::uint64_t fingerprintOf (const void* data, size_t size, std::uint64_t base)
    {
        const auto* bytes = static_cast<const unsigned char*> (data);
        std::uint64_t hash = 0, weight = 1;

        for (size_t i = 0; i < size; ++i)
        {
            hash += ((std::uint64_t) bytes[i] + 1) * weight;
            weight *= base;
        }

        return hash;
    }

    //==============================================================================
    /** Aho-Corasick's automaton over the written forms, each reversed: run over
        a text from its end, its state at a place gives the longest form that
        starts there. */
    struct FormAutomaton
    {
        // Each node's children in one list of edges, so that a node costs no
        // allocation of its own: there may be millions.
        struct Node
        {
            int firstEdge = -1;
            int failure = 0;
            int longest = 0;   // the longest form that ends here, through failures too
        };

        struct Edge
        {
            unsigned char byte;
            int child;
            int next;
        };

        explicit FormAutomaton (const std::unordered_set<std::string>& forms)
        {
            size_t bytes = 0;

            for (const auto& form : forms)
                bytes += form.size();

            nodes.reserve (bytes + 1);
            edges.reserve (bytes);
            nodes.emplace_back();

            for (const auto& form : forms)
            {
                int node = 0;

                for (auto it = form.rbegin(); it != form.rend(); ++it)
                {
                    auto next = child (node, (unsigned char) *it);

                    if (next < 0)
                    {
                        next = (int) nodes.size();
                        nodes.emplace_back();
                        edges.push_back ({ (unsigned char) *it, next, nodes[(size_t) node].firstEdge });
                        nodes[(size_t) node].firstEdge = (int) edges.size() - 1;

                        if (node == 0)
                            rootChildren[(unsigned char) *it] = next;
                    }

                    node = next;
                }

                nodes[(size_t) node].longest = std::max (nodes[(size_t) node].longest, (int) form.size());
                longestForm = std::max (longestForm, form.size());
            }

            // Failures breadth first, so that a node's failure is done before its children's.
            std::vector<int> queue;
            queue.reserve (nodes.size());

            for (auto e = nodes[0].firstEdge; e >= 0; e = edges[(size_t) e].next)
                queue.push_back (edges[(size_t) e].child);

            for (size_t head = 0; head < queue.size(); ++head)
            {
                const auto node = queue[head];

                for (auto e = nodes[(size_t) node].firstEdge; e >= 0; e = edges[(size_t) e].next)
                {
                    const auto byte = edges[(size_t) e].byte;
                    const auto next = edges[(size_t) e].child;
                    auto fallback = nodes[(size_t) node].failure;

                    while (fallback != 0 && child (fallback, byte) < 0)
                        fallback = nodes[(size_t) fallback].failure;

                    const auto target = child (fallback, byte);
                    auto& n = nodes[(size_t) next];
                    n.failure = (target >= 0 && target != next) ? target : 0;
                    n.longest = std::max (n.longest, nodes[(size_t) n.failure].longest);
                    queue.push_back (next);
                }
            }
        }

        int child (int node, unsigned char byte) const
        {
            // Most searches fall back to the root, which has the most children.
            if (node == 0)
                return rootChildren[byte];

            for (auto e = nodes[(size_t) node].firstEdge; e >= 0; e = edges[(size_t) e].next)
                if (edges[(size_t) e].byte == byte)
                    return edges[(size_t) e].child;

            return -1;
        }

        /** The state after reading one more byte (towards the text's start). */
        int step (int node, unsigned char byte) const
        {
            auto next = child (node, byte);

            while (next < 0 && node != 0)
            {
                node = nodes[(size_t) node].failure;
                next = child (node, byte);
            }

            return std::max (next, 0);
        }

        /** The length of the longest form that starts where the state was reached; 0 for none. */
        size_t longestAt (int node) const noexcept
        {
            return (size_t) nodes[(size_t) node].longest;
        }

        std::vector<Node> nodes;
        std::vector<Edge> edges;
        std::array<int, 256> rootChildren = makeEmptyRow();
        size_t longestForm = 0;

        static std::array<int, 256> makeEmptyRow()
        {
            std::array<int, 256> row;
            row.fill (-1);
            return row;
        }
    };

    using Fingerprints = std::map<size_t, std::unordered_set<std::uint64_t>>;

    //==============================================================================
    /** Finds where the written forms of secrets start in a text, and the end
        of the longest one at each place.

        A form may start anywhere, whatever stands before it. Read with
        escapes, the text has no single reading: in "\fuzz", a reader that
        starts at the backslash sees a form feed, and one that starts a byte
        later sees "fuzz". So every place is read as a reader starting there
        reads on. Such a reading joins the reading from the text's start (the
        main one) where their characters end together, at most a character
        later; only in a run of backslashes do two readings go side by side
        until it ends.

        The text is scanned once from its end. Each place takes what it needs
        from the place where its character ends, at most longestCharacter bytes
        on, and the main reading keeps its last characters in a ring a few
        times as long as the longest form. A place costs a few steps, at most
        a walk as long as the longest form (one that starts in a run of
        backslashes), and the memory is bounded by the forms, whatever the
        text. */
    class FormScan
    {
    public:
        FormScan (const std::string& textToScan, const FormAutomaton* formAutomaton,
                  const Fingerprints& formFingerprints, std::uint64_t hashBase)
            : text (textToScan.data()),
              size (textToScan.size()),
              automaton (formAutomaton),
              base (hashBase),
              remembered (1024)
        {
            if (! formFingerprints.empty())
                longest = std::max (longest, formFingerprints.rbegin()->first);

            powers.assign (longest + longestFolded + 1, 1);
            backslashes.assign (longest + 1, 0);

            for (size_t i = 1; i < powers.size(); ++i)
                powers[i] = powers[i - 1] * base;

            for (size_t i = 1; i < backslashes.size(); ++i)
                backslashes[i] = backslashes[i - 1] + ((std::uint64_t) '\\' + 1) * powers[i - 1];

            // A side reading joins the main one at most about as far on as
            // the form it holds is long: four times that is ample.
            size_t ringSize = 64;

            while (ringSize < 4 * longest + 64)
                ringSize *= 2;

            ring.resize (ringSize);
            ringMask = ringSize - 1;

            // Most places match no fingerprint: a bit of the hash rules them out.
            for (const auto& [length, hashes] : formFingerprints)
            {
                if (length > 0)
                    fingerprintsByLength.push_back ({ length, &hashes });

                for (const auto hash : hashes)
                    fingerprintFilter[filterBit (hash) / 64] |= (std::uint64_t) 1 << (filterBit (hash) % 64);
            }
        }

        /** The most bytes of a text that a form may take as it is written:
            a folded character may be far shorter than the escape it stands
            for ("&#x00041;" for "a"). */
        size_t reach() const noexcept
        {
            return longestCharacter * longest + longestCharacter;
        }

        /** For every place of the part [from, to) of the text, raises ends to
            the end of the longest form found there, when the part is read as
            it is or, with decode, with its escapes read; the part is read as
            if it were the whole text. from and to begin characters. */
        void scan (bool decode, std::vector<std::uint32_t>& ends, size_t from, size_t to)
        {
            size = to;

            // The places where the reading from the part's start begins a character.
            std::vector<std::uint8_t> main (to - from + 1, 0);

            for (size_t i = from; i < to; i += characterAt (text, size, i, decode).length)
                main[i - from] = 1;

            main[to - from] = 1;

            frontier = 0;
            ring[0] = { 0, (std::uint32_t) to };
            places[to % places.size()] = Place {};

            for (size_t i = to; i-- > from;)
            {
                const auto c = characterAt (text, size, i, decode);
                const auto& next = places[(i + c.length) % places.size()];

                // Its slot held a place more than a character on, which no place before needs.
                auto& here = places[i % places.size()];
                here = Place {};
                here.main = main[i - from] != 0;
                here.state = advance (next.state, c, here.main);

                if (here.main)
                {
                    pushMain (c, i);
                    here.decoded = frontier;
                }
                else
                {
                    const auto hash = fingerprintOf (c.bytes, c.size, base);
                    here.sideLength = (std::uint32_t) c.size + (next.main ? 0 : next.sideLength);
                    here.sideHash = hash + (next.main ? 0 : powers[c.size] * next.sideHash);
                    here.joinsAt = next.main ? next.decoded : next.joinsAt;
                    here.backslashes = c.isBackslash() ? 1 + (next.main ? 0 : next.backslashes) : 0;


                    if (c.isBackslash())
                    {
                        const auto sameAfter = ! next.main && next.backslashes > 0 && next.backslashLength == c.length;
                        here.backslashLength = (std::uint8_t) c.length;
                        here.evenBackslashes = 1 + (sameAfter ? next.evenBackslashes : 0);
                    }
                }

                // No form starts or ends inside a character as written.
                if (startsCharacter (i))
                {
                    const auto end = longestEnd (here, i, decode);

                    if (end > ends[i] && startsCharacter (end))
                        ends[i] = (std::uint32_t) end;
                }
            }
        }

    private:
        /** What the scan knows of a place, as a reader starting there reads on. */
        struct Place
        {
            int state = 0;
            bool main = true;
            std::uint32_t decoded = 0;       // main: the bytes read from here to the end
            std::uint32_t sideLength = 0;    // side: the bytes read until the main reading is joined
            std::uint64_t sideHash = 0;      // their fingerprint
            std::uint32_t joinsAt = 0;       // the main place joined, by its decoded bytes to the end
            std::uint32_t backslashes = 0;   // side: the backslashes read from here, before anything else
            std::uint8_t backslashLength = 0;  // the bytes that the first of them takes
            std::uint32_t evenBackslashes = 0; // how many of them in a row take as many
        };

        /** A main character, by its decoded bytes to the end: the fingerprint
            of those bytes, and the place where it starts (noPlace for a byte
            inside a character). */
        struct Read
        {
            std::uint64_t hash = 0;
            std::uint32_t place = 0;
        };

        static constexpr std::uint32_t noPlace = 0xffffffff;

        bool startsCharacter (size_t index) const noexcept
        {
            return index >= size || ((unsigned char) text[index] & 0xc0) != 0x80;
        }

        int advance (int state, const Character& c, bool main)
        {
            if (automaton == nullptr)
                return 0;

            for (auto k = c.size; k-- > 0;)
                state = main ? automaton->step (state, c.bytes[k]) : stepRemembered (state, c.bytes[k]);

            return state;
        }

        /** The main reading's steps are linear in the text, as the automaton
            is made for; the side readings each start again from a main state,
            whose fallbacks are remembered so that repeated escapes cost one. */
        int stepRemembered (int node, unsigned char byte)
        {
            if (node == 0)
                return automaton->step (node, byte);

            auto& slot = remembered[((size_t) node * 257 + byte) % remembered.size()];

            if (slot.node != node || slot.byte != byte)
                slot = { node, byte, automaton->step (node, byte) };

            return slot.result;
        }

        void pushMain (const Character& c, size_t place)
        {
            for (auto k = c.size; k-- > 0;)
            {
                const auto& before = ring[frontier & ringMask];
                ++frontier;
                ring[frontier & ringMask] = { ((std::uint64_t) c.bytes[k] + 1) + base * before.hash,
                                                 k == 0 ? (std::uint32_t) place : noPlace };
            }
        }

        bool inRing (size_t decoded) const noexcept
        {
            return decoded <= frontier && frontier - decoded < ring.size();
        }

        /** The fingerprint of the first length bytes that the main reading
            reads from its place at decoded bytes to the end. */
        std::uint64_t mainWindow (size_t decoded, size_t length) const
        {
            return ring[decoded & ringMask].hash - powers[length] * ring[(decoded - length) & ringMask].hash;
        }

        /** The place after reading length bytes from index, character by
            character, and their fingerprint; false when no character ends there. */
        bool walk (size_t index, size_t length, bool decode, std::uint64_t& hash, size_t& end) const
        {
            hash = 0;
            std::uint64_t weight = 1;
            size_t read = 0;

            while (read < length && index < size)
            {
                const auto c = characterAt (text, size, index, decode);

                if (read + c.size > length)
                    return false;

                for (size_t k = 0; k < c.size; ++k)
                {
                    hash += ((std::uint64_t) c.bytes[k] + 1) * weight;
                    weight *= base;
                }

                read += c.size;
                index += c.length;
            }

            end = index;
            return read == length;
        }

        /** True when fewer than length bytes are read from a place to the text's end. */
        static bool endsBefore (const Place& here, size_t length) noexcept
        {
            return length > (here.main ? (size_t) here.decoded : (size_t) here.sideLength + here.joinsAt);
        }

        /** Where the main reading joined from a place is length bytes on, or false. */
        bool joinedWindow (const Place& here, size_t length, size_t& decoded, size_t& rest) const
        {
            if (here.main)
            {
                decoded = here.decoded;
                rest = length;
            }
            else
            {
                if (length < here.sideLength)
                    return false;

                decoded = here.joinsAt;
                rest = length - here.sideLength;
            }

            return rest <= decoded && inRing (decoded) && inRing (decoded - rest);
        }

        /** The fingerprint of the first length bytes read from a place. */
        bool windowHash (const Place& here, size_t index, size_t length, bool decode, std::uint64_t& hash) const
        {
            size_t decoded = 0, rest = 0, end = 0;

            if (endsBefore (here, length))
                return false;

            if (! here.main && length <= here.backslashes)
            {
                hash = backslashes[length];
                return true;
            }

            if (joinedWindow (here, length, decoded, rest))
            {
                hash = mainWindow (decoded, rest);

                if (! here.main)
                    hash = here.sideHash + powers[here.sideLength] * hash;

                return true;
            }

            return walk (index, length, decode, hash, end);
        }

        /** The place after length bytes read from a place; 0 when no character ends there. */
        size_t endAfter (const Place& here, size_t index, size_t length, bool decode) const
        {
            size_t decoded = 0, rest = 0, end = 0;
            std::uint64_t hash = 0;

            if (endsBefore (here, length))
                return 0;

            // In a long run of backslashes, a side reading reads them in pairs.
            if (! here.main && length <= here.evenBackslashes)
                return index + length * here.backslashLength;

            if (joinedWindow (here, length, decoded, rest))
            {
                const auto place = ring[(decoded - rest) & ringMask].place;
                return place == noPlace ? 0 : place;
            }

            return walk (index, length, decode, hash, end) ? end : 0;
        }

        /** The end of the longest form that starts at a place; 0 for none. */
        size_t longestEnd (const Place& here, size_t index, bool decode) const
        {
            size_t end = 0;

            if (automaton != nullptr)
                if (const auto length = automaton->longestAt (here.state); length > 0)
                    end = endAfter (here, index, length, decode);

            // Most places are main ones, whose windows the ring holds.
            if (here.main)
            {
                for (const auto& [length, hashes] : fingerprintsByLength)
                {
                    if (length > here.decoded)
                        break;

                    const auto hash = mainWindow (here.decoded, length);

                    if (mayBeFingerprint (hash) && hashes->count (hash) != 0)
                        if (const auto place = ring[(here.decoded - length) & ringMask].place; place != noPlace)
                            end = std::max (end, (size_t) place);
                }

                return end;
            }

            for (const auto& [length, hashes] : fingerprintsByLength)
            {
                std::uint64_t hash = 0;

                if (windowHash (here, index, length, decode, hash) && mayBeFingerprint (hash) && hashes->count (hash) != 0)
                    end = std::max (end, endAfter (here, index, length, decode));
            }

            return end;
        }

        static size_t filterBit (std::uint64_t hash) noexcept
        {
            return (size_t) (hash >> 48);
        }

        bool mayBeFingerprint (std::uint64_t hash) const noexcept
        {
            return (fingerprintFilter[filterBit (hash) / 64] >> (filterBit (hash) % 64)) & 1;
        }

        struct Remembered
        {
            int node = -1;
            int byte = -1;
            int result = 0;
        };

        const char* const text;
        size_t size;   // the end of the part being scanned
        const FormAutomaton* const automaton;
        size_t longest = automaton != nullptr ? automaton->longestForm : 0;
        const std::uint64_t base;
        std::vector<std::pair<size_t, const std::unordered_set<std::uint64_t>*>> fingerprintsByLength;

        std::vector<std::uint64_t> powers, backslashes;
        std::vector<Read> ring;
        size_t ringMask = 0;
        size_t frontier = 0;
        std::vector<std::uint64_t> fingerprintFilter = std::vector<std::uint64_t> ((size_t) 1 << 10);
        std::array<Place, 16> places;
        std::vector<Remembered> remembered;
    };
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
    // Written into one stream, so that a reply of many secrets costs no more
    // than its length.
    juce::MemoryOutputStream result ((size_t) json.getNumBytesAsUTF8());
    auto copiedUpTo = json.getCharPointer();

    forEachSecretValue (json, [&] (Pointer valueStart, Pointer valueEnd)
    {
        result.write (copiedUpTo.getAddress(), (size_t) (valueStart.getAddress() - copiedUpTo.getAddress()));
        result << "\"" << placeholder() << "\"";
        copiedUpTo = valueEnd;
    });

    // The rest as bytes: JUCE measures a text that starts at a pointer by
    // its characters, and copies it by its bytes.
    const auto* end = json.toRawUTF8() + json.getNumBytesAsUTF8();
    result.write (copiedUpTo.getAddress(), (size_t) (end - copiedUpTo.getAddress()));
    return result.toUTF8();
}

juce::StringArray SecretRedaction::secretValuesIn (const juce::String& json)
{
    juce::StringArray values;
    std::unordered_set<std::string> seen;

    forEachSecretValue (json, [&] (Pointer valueStart, Pointer valueEnd)
    {
        // Tokens are strings; a null or a number is redacted where it stands.
        if (*valueStart == '"')
        {
            const auto value = decodedString (valueStart, valueEnd);

            if (value.isNotEmpty() && seen.insert (value.toStdString()).second)
                values.add (value);
        }
    });

    return values;
}

juce::String SecretRedaction::redactValues (const juce::String& text, const juce::StringArray& secrets)
{
    Set set;

    for (const auto& secret : secrets)
        set.add (secret);

    return set.redact (text);
}

//==============================================================================
struct SecretRedaction::Set::Automaton : public FormAutomaton
{
    using FormAutomaton::FormAutomaton;
};

SecretRedaction::Set::Set()
    : hashBase ((juce::Random::getSystemRandom().nextInt64() | 1) | ((std::uint64_t) 1 << 40))
{
}

SecretRedaction::Set::~Set() = default;

bool SecretRedaction::Set::add (const juce::String& secret)
{
    bool added = false;
    auto written = writtenForms (secret);
    noteFirstBytes (written);

    for (auto& form : written)
        added = forms.insert (std::move (form)).second || added;

    if (added)
    {
        automaton = nullptr;
        keptMayRunOn = keptMayRunOn || mayRunOn (secret);
    }

    return added;
}

bool SecretRedaction::Set::addUnkept (const juce::String& secret)
{
    if (secret.isEmpty())
        return false;

    const auto secretHash = fingerprintOf (secret.toRawUTF8(), secret.getNumBytesAsUTF8(), hashBase);

    if (! secretFingerprints.insert (secretHash).second)
        return false;

    const auto written = writtenForms (secret);
    noteFirstBytes (written);

    for (const auto& form : written)
        formFingerprints[form.size()].insert (fingerprintOf (form.data(), form.size(), hashBase));

    unkeptMayRunOn = unkeptMayRunOn || mayRunOn (secret);
    return true;
}

bool SecretRedaction::Set::addAll (const Found& found)
{
    bool added = false;

    for (const auto& secret : found.kept)
        added = add (secret) || added;

    for (const auto& secret : found.unkept)
        added = addUnkept (secret) || added;

    return added;
}

bool SecretRedaction::Set::isEmpty() const noexcept
{
    return forms.empty() && formFingerprints.empty();
}

void SecretRedaction::Set::clear()
{
    forgetKept();
    secretFingerprints.clear();
    formFingerprints.clear();
    firstBytes.reset();
    unkeptMayRunOn = false;
}

void SecretRedaction::Set::forgetKept()
{
    forms.clear();
    automaton = nullptr;
    keptFingerprints.clear();
    keptMayRunOn = false;
}

void SecretRedaction::Set::noteFirstBytes (const std::vector<std::string>& newForms)
{
    for (const auto& form : newForms)
        if (! form.empty())
            firstBytes.set ((unsigned char) form[0]);
}

juce::String SecretRedaction::Set::redact (const juce::String& text) const
{
    if (isEmpty())
        return text;

    const auto result = redact (std::string (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    return juce::String::fromUTF8 (result.data(), (int) result.size());
}

std::string SecretRedaction::Set::redact (const std::string& utf8) const
{
    if (isEmpty() || utf8.empty())
        return utf8;

    if (automaton == nullptr && ! forms.empty())
    {
        automaton = std::make_unique<Automaton> (forms);
        keptFingerprints.clear();
    }

    // For each place of the text, the end of the longest form found there (0: none).
    std::vector<std::uint32_t> ends (utf8.size(), 0);
    scanLevels (utf8, ends);
    FormScan scan (utf8, automaton.get(), formFingerprints, hashBase);

    // A form may stand with any of its characters escaped, or as it is.
    // Read with its escapes from every place, the text shows a form as it
    // is too, unless the form ends in what the text after it completes into
    // an escape ("abc\\" before "n"). Read as it is, the text differs only
    // where an escape starts: for such a form, the parts of the text within
    // a form's reach of an escape are read so too.
    scan.scan (true, ends, 0, utf8.size());

    if (! keptMayRunOn && ! unkeptMayRunOn)
        return replaced (utf8, ends);

    const auto reach = scan.reach();
    const auto characterStart = [&] (size_t index)
    {
        while (index > 0 && index < utf8.size() && ((unsigned char) utf8[index] & 0xc0) == 0x80)
            --index;

        return std::min (index, utf8.size());
    };

    for (auto escape = utf8.find_first_of ("%\\&"); escape != std::string::npos;)
    {
        const auto from = characterStart (escape > reach ? escape - reach : 0);
        auto to = escape;

        // Escapes within reach of each other share a part.
        for (auto next = escape; next != std::string::npos && next <= to + reach; next = utf8.find_first_of ("%\\&", next + 1))
            to = next;

        const auto partEnd = to + reach + 1 < utf8.size() ? characterStart (to + reach + 1) : utf8.size();
        scan.scan (false, ends, from, partEnd);
        escape = partEnd < utf8.size() ? utf8.find_first_of ("%\\&", partEnd) : std::string::npos;
    }

    return replaced (utf8, ends);
}

size_t SecretRedaction::Set::longestFormAtStart (const std::string& window) const
{
    // Made when first needed: most texts have no escape below which to look.
    if (keptFingerprints.empty())
        for (const auto& form : forms)
            keptFingerprints[form.size()].insert (fingerprintOf (form.data(), form.size(), hashBase));

    size_t longestLength = 0;

    for (const auto* prints : std::array<const Fingerprints*, 2> { &keptFingerprints, &formFingerprints })
        if (! prints->empty())
            longestLength = std::max (longestLength, prints->rbegin()->first);

    // Each level below the window's own, read from its start: the bytes as
    // the redaction compares them, their fingerprint at every length a form
    // has, and where in the window each character ends.
    std::vector<std::uint32_t> toWindow, startOf, composed;
    std::string level, next;
    size_t end = 0;

    if (! decodedOnce (window.data(), window.size(), level, toWindow))
        return 0;

    for (int depth = 1; depth < maximumLevels; ++depth)
    {
        std::uint64_t hash = 0, weight = 1;
        size_t read = 0;

        for (size_t i = 0; i < level.size() && read < longestLength;)
        {
            const auto c = characterAt (level.data(), level.size(), i, false);

            for (size_t k = 0; k < c.size; ++k)
            {
                hash += ((std::uint64_t) c.bytes[k] + 1) * weight;
                weight *= hashBase;
            }

            read += c.size;
            i += c.length;

            for (const auto* prints : std::array<const Fingerprints*, 2> { &keptFingerprints, &formFingerprints })
                if (const auto found = prints->find (read); found != prints->end() && found->second.count (hash) != 0)
                    end = std::max (end, (size_t) toWindow[i]);
        }

        if (! decodedOnce (level.data(), level.size(), next, startOf))
            break;

        composed.resize (next.size() + 1);

        for (size_t j = 0; j < composed.size(); ++j)
            composed[j] = toWindow[startOf[j]];

        toWindow.swap (composed);
        level.swap (next);
    }

    return end;
}

void SecretRedaction::Set::scanAfterIntroducers (const std::string& text, const std::vector<std::uint32_t>* rawOf,
                                                 const std::string& next, const std::vector<std::uint32_t>& startOf,
                                                 std::vector<std::uint32_t>& ends) const
{
    size_t longestLength = forms.empty() ? 0 : automaton->longestForm;

    if (! formFingerprints.empty())
        longestLength = std::max (longestLength, formFingerprints.rbegin()->first);

    // Far enough for a form escaped at every level below: a character is
    // at most an escape of longestCharacter bytes at the next level.
    const auto windowBytes = longestCharacter * longestLength + longestCharacter;
    const auto raw = [rawOf] (size_t index) { return rawOf != nullptr ? (*rawOf)[index] : (std::uint32_t) index; };

    std::string window;
    std::vector<std::uint32_t> windowSource;

    for (size_t p = 0; p < next.size();)
    {
        const auto q = startOf[p];
        auto after = p + 1;

        while (after < next.size() && startOf[after] == q)
            ++after;

        const auto length = (size_t) startOf[after] - q;
        p = after;

        // An escape: a reader that starts on its second character reads
        // that character as it is, whatever it was read as from before.
        if (length < 2)
            continue;

        const auto second = (unsigned char) text[q + 1];

        if (second == '\\' || second == '%' || second == '&' || ! firstBytes.test (foldedAscii (second)))
            continue;

        const auto mainBytes = std::min (windowBytes, next.size() - after);

        // Only an escape below the first level can hide what that reader
        // reads: the scan of this level read it one level deep already.
        if (std::string_view (next.data() + after, mainBytes).find_first_of ("\\%&") == std::string_view::npos)
            continue;

        window.assign (text, q + 1, length - 1);
        window.append (next, after, mainBytes);
        windowSource.clear();

        for (size_t i = q + 1; i < q + length; ++i)
            windowSource.push_back ((std::uint32_t) i);

        for (size_t i = after; i <= after + mainBytes; ++i)
            windowSource.push_back (startOf[i]);

        if (const auto end = longestFormAtStart (window); end > 0)
        {
            const auto rawStart = raw (q + 1);
            ends[rawStart] = std::max (ends[rawStart], raw (windowSource[end]));
        }
    }
}

void SecretRedaction::Set::scanLevels (const std::string& utf8, std::vector<std::uint32_t>& ends) const
{
    // The scan of a text reads it as written and with one level of escapes
    // undone. A text escaped again (a JSON text inside a JSON string, a
    // percent-encoded "%2541") is undone level by level, each level scanned
    // as the text is, every place of it a place where a form may start; what
    // is found is replaced in the text as it was logged, from the escape its
    // first character was read from to the end of its last.
    std::string level, next;
    std::vector<std::uint32_t> rawOf, startOf;

    if (! decodedOnce (utf8.data(), utf8.size(), level, rawOf))
        return;

    scanAfterIntroducers (utf8, nullptr, level, rawOf, ends);

    for (int depth = 1; depth < maximumLevels; ++depth)
    {
        // A level without escapes of its own was read whole by the scan of
        // the level before it.
        if (! decodedOnce (level.data(), level.size(), next, startOf))
            return;

        scanAfterIntroducers (level, &rawOf, next, startOf, ends);

        std::vector<std::uint32_t> levelEnds (level.size(), 0);
        FormScan scan (level, automaton.get(), formFingerprints, hashBase);
        scan.scan (true, levelEnds, 0, level.size());

        for (size_t i = 0; i < level.size(); ++i)
            if (levelEnds[i] > i)
                ends[rawOf[i]] = std::max (ends[rawOf[i]], rawOf[levelEnds[i]]);

        std::vector<std::uint32_t> composed (next.size() + 1);

        for (size_t j = 0; j < composed.size(); ++j)
            composed[j] = rawOf[startOf[j]];

        rawOf.swap (composed);
        level.swap (next);
    }
}

std::string SecretRedaction::Set::replaced (const std::string& utf8, const std::vector<std::uint32_t>& ends)
{
    // Left to right, the longest form at each place, so that a placeholder
    // is never searched again.
    const auto replacement = placeholder().toStdString();
    std::string out;
    out.reserve (utf8.size());
    size_t copied = 0;

    for (size_t i = 0; i < utf8.size();)
    {
        if (ends[i] > i)
        {
            out.append (utf8, copied, i - copied);
            out += replacement;
            copied = i = ends[i];
        }
        else
        {
            ++i;
        }
    }

    out.append (utf8, copied, std::string::npos);
    return out;
}
