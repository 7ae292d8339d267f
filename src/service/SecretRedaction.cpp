#include "service/SecretRedaction.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <unordered_set>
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

    //==============================================================================
    /** A text as the redaction compares it: every JSON escape ("\u002d",
        "\/", "\n" ...) and every percent-encoded byte ("%2D") read as the
        character it stands for, and every letter in lower case. Each byte
        remembers where the character it belongs to starts in the text, so
        that a match is replaced in the text as it was written. */
    struct Canonical
    {
        std::string bytes;
        std::vector<std::uint32_t> origin;

        /** True when the byte at index begins a character (or is the end). */
        bool startsCharacter (size_t index) const noexcept
        {
            return index == 0 || index >= bytes.size() || origin[index] != origin[index - 1];
        }
    };

    int hexValue (char c) noexcept
    {
        return juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) c);
    }

    /** The value of four hexadecimal digits at text, or -1. */
    int fourHexDigits (const char* text) noexcept
    {
        int value = 0;

        for (int i = 0; i < 4; ++i)
        {
            const auto digit = hexValue (text[i]);

            if (digit < 0)
                return -1;

            value = (value << 4) | digit;
        }

        return value;
    }

    void appendUtf8 (std::string& out, juce::juce_wchar c)
    {
        char bytes[8] = {};
        const auto size = juce::CharPointer_UTF8::getBytesRequiredFor (c);
        juce::CharPointer_UTF8 (bytes).write (c);
        out.append (bytes, size);
    }

    /** The bytes that the escapes of text stand for, each with the place of
        the escape (or byte) it came from. With decode false, every byte
        stands for itself. */
    void readEscapes (const char* text, size_t size, bool decode, std::string& bytes, std::vector<std::uint32_t>* origin)
    {
        bytes.reserve (size);

        if (origin != nullptr)
            origin->reserve (size);

        const auto emit = [&] (const std::string& decoded, size_t from)
        {
            bytes += decoded;

            if (origin != nullptr)
                origin->insert (origin->end(), decoded.size(), (std::uint32_t) from);
        };

        const auto emitByte = [&] (char byte, size_t from)
        {
            bytes += byte;

            if (origin != nullptr)
                origin->push_back ((std::uint32_t) from);
        };

        for (size_t i = 0; i < size;)
        {
            const auto rest = size - i;

            if (decode && text[i] == '%' && rest >= 3 && hexValue (text[i + 1]) >= 0 && hexValue (text[i + 2]) >= 0)
            {
                emitByte ((char) ((hexValue (text[i + 1]) << 4) | hexValue (text[i + 2])), i);
                i += 3;
                continue;
            }

            if (decode && text[i] == '\\' && rest >= 2)
            {
                static const std::string shortEscapes = "\"\\/bfnrt", shortValues = "\"\\/\b\f\n\r\t";

                if (const auto found = shortEscapes.find (text[i + 1]); found != std::string::npos)
                {
                    emitByte (shortValues[found], i);
                    i += 2;
                    continue;
                }

                const auto unit = (text[i + 1] == 'u' && rest >= 6) ? fourHexDigits (text + i + 2) : -1;
                const auto low = (unit >= 0xd800 && unit < 0xdc00 && rest >= 12 && text[i + 6] == '\\' && text[i + 7] == 'u')
                                     ? fourHexDigits (text + i + 8) : -1;

                if (low >= 0xdc00 && low < 0xe000)
                {
                    std::string decoded;
                    appendUtf8 (decoded, (juce::juce_wchar) (0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00)));
                    emit (decoded, i);
                    i += 12;
                    continue;
                }

                if (unit >= 0 && (unit < 0xd800 || unit >= 0xe000))
                {
                    std::string decoded;
                    appendUtf8 (decoded, (juce::juce_wchar) unit);
                    emit (decoded, i);
                    i += 6;
                    continue;
                }
            }

            emitByte (text[i], i);
            ++i;
        }
    }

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

    /** The text as the redaction compares it (see Canonical); with decode
        false, letter case alone is folded. Without keepOrigin the places are
        left out: a written form needs none. */
    Canonical canonicalOf (const char* text, size_t size, bool decode, bool keepOrigin = true)
    {
        std::string decoded;
        std::vector<std::uint32_t> decodedOrigin;
        readEscapes (text, size, decode, decoded, keepOrigin ? &decodedOrigin : nullptr);

        Canonical canonical;
        canonical.bytes.reserve (decoded.size());

        if (keepOrigin)
            canonical.origin.reserve (decoded.size());

        for (size_t i = 0; i < decoded.size();)
        {
            juce::juce_wchar c = 0;
            const auto length = readUtf8Character (decoded.data() + i, decoded.size() - i, c);
            const auto before = canonical.bytes.size();

            // A byte that begins no valid character stands for itself.
            if (length == 0)
                canonical.bytes += decoded[i];
            else
                appendUtf8 (canonical.bytes, lowerCase (c));

            if (keepOrigin)
                canonical.origin.insert (canonical.origin.end(), canonical.bytes.size() - before, decodedOrigin[i]);

            i += juce::jmax ((size_t) 1, length);
        }

        return canonical;
    }

    /** The ways a secret may be written in a logged text, as the redaction
        compares them: the secret and its Base64 forms (standard and URL-safe,
        with or without padding), each as it is or as its escapes read, in any
        letter case. Escapes of any character in the text are read before the
        comparison, so no escaped or encoded form needs a form of its own. */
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
            // A text with escapes of its own ("%41") reads as what they stand
            // for where it is written as it is.
            for (const bool decode : { false, true })
                forms.push_back (canonicalOf (text.toRawUTF8(), text.getNumBytesAsUTF8(), decode, false).bytes);
        }

        std::sort (forms.begin(), forms.end());
        forms.erase (std::unique (forms.begin(), forms.end()), forms.end());
        forms.erase (std::remove (forms.begin(), forms.end(), std::string()), forms.end());
        return forms;
    }

    /** A polynomial hash of bytes, the same that a rolling window computes. */
    std::uint64_t fingerprintOf (const char* bytes, size_t size, std::uint64_t base)
    {
        std::uint64_t hash = 0;

        for (size_t i = 0; i < size; ++i)
            hash = hash * base + (unsigned char) bytes[i] + 1;

        return hash;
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

    result << juce::String (copiedUpTo);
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
/** Aho-Corasick's automaton over the written forms, each reversed: run over a
    text from its end, it finds at every place the longest form that starts
    there, in one pass over the text. */
struct SecretRedaction::Set::Automaton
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

    explicit Automaton (const std::unordered_set<std::string>& forms)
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

    /** For each place of the text, the length of the longest form starting there (0: none). */
    void findLongest (const char* bytes, size_t size, std::vector<int>& longest) const
    {
        int node = 0;

        for (size_t i = size; i-- > 0;)
        {
            const auto byte = (unsigned char) bytes[i];
            auto next = child (node, byte);

            while (next < 0 && node != 0)
            {
                node = nodes[(size_t) node].failure;
                next = child (node, byte);
            }

            node = std::max (next, 0);
            longest[i] = std::max (longest[i], nodes[(size_t) node].longest);
        }
    }

    std::vector<Node> nodes;
    std::vector<Edge> edges;
    std::array<int, 256> rootChildren = makeEmptyRow();

    static std::array<int, 256> makeEmptyRow()
    {
        std::array<int, 256> row;
        row.fill (-1);
        return row;
    }
};

SecretRedaction::Set::Set()
    : hashBase ((juce::Random::getSystemRandom().nextInt64() | 1) | ((std::uint64_t) 1 << 40))
{
}

SecretRedaction::Set::~Set() = default;

bool SecretRedaction::Set::add (const juce::String& secret)
{
    bool added = false;

    for (auto& form : writtenForms (secret))
        added = forms.insert (std::move (form)).second || added;

    if (added)
        automaton = nullptr;

    return added;
}

bool SecretRedaction::Set::addUnkept (const juce::String& secret)
{
    if (secret.isEmpty())
        return false;

    const auto secretHash = fingerprintOf (secret.toRawUTF8(), secret.getNumBytesAsUTF8(), hashBase);

    if (! secretFingerprints.insert (secretHash).second)
        return false;

    for (const auto& form : writtenForms (secret))
        formFingerprints[form.size()].insert (fingerprintOf (form.data(), form.size(), hashBase));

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
}

void SecretRedaction::Set::forgetKept()
{
    forms.clear();
    automaton = nullptr;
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

    const auto text = canonicalOf (utf8.data(), utf8.size(), true);
    const auto* bytes = text.bytes.data();
    const auto size = text.bytes.size();
    std::vector<int> longest (size, 0);

    if (! forms.empty())
    {
        if (automaton == nullptr)
            automaton = std::make_unique<Automaton> (forms);

        automaton->findLongest (bytes, size, longest);
    }

    // One rolling window per length of a fingerprinted form: a password has
    // a handful of written lengths.
    for (const auto& [length, hashes] : formFingerprints)
    {
        if (length == 0 || length > size)
            continue;

        std::uint64_t power = 1;

        for (size_t i = 1; i < length; ++i)
            power *= hashBase;

        auto hash = fingerprintOf (bytes, length, hashBase);

        for (size_t start = 0;; ++start)
        {
            if (hashes.count (hash) != 0)
                longest[start] = std::max (longest[start], (int) length);

            if (start + length >= size)
                break;

            hash = (hash - ((unsigned char) bytes[start] + 1) * power) * hashBase + (unsigned char) bytes[start + length] + 1;
        }
    }

    // Left to right, the longest form at each place, so that a placeholder
    // is never searched again. A match covers whole characters of the text
    // as it was written, escapes included.
    const auto replacement = placeholder().toStdString();
    std::string out;
    out.reserve (utf8.size());
    size_t copied = 0;

    for (size_t i = 0; i < size;)
    {
        const auto end = i + (size_t) longest[i];

        if (longest[i] > 0 && text.startsCharacter (i) && text.startsCharacter (end))
        {
            const auto from = (size_t) text.origin[i];
            out.append (utf8, copied, from - copied);
            out += replacement;
            copied = end < size ? (size_t) text.origin[end] : utf8.size();
            i = end;
        }
        else
        {
            ++i;
        }
    }

    out.append (utf8, copied, std::string::npos);
    return out;
}
