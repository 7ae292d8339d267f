#include "service/SecretRedaction.h"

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

    /** The UTF-8 bytes of a text percent-encoded as a URL path or query
        writes them: letters, digits and "-._~" kept. */
    std::string percentEncoded (const std::string& bytes, bool upperHex)
    {
        const char* digits = upperHex ? "0123456789ABCDEF" : "0123456789abcdef";
        std::string out;

        for (const auto byte : bytes)
        {
            const auto c = (unsigned char) byte;

            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '-' || c == '.' || c == '_' || c == '~')
            {
                out += (char) c;
            }
            else
            {
                out += '%';
                out += digits[c >> 4];
                out += digits[c & 15];
            }
        }

        return out;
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

            // Letters, digits and "-._~" read the same in every form below.
            if (text.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~"))
                continue;

            for (const bool upperHex : { true, false })
                forms.push_back (percentEncoded (text.toStdString(), upperHex));

            for (const bool asciiOnly : { false, true })
                for (const bool escapeSlash : { false, true })
                    for (const bool upperHex : { false, true })
                        forms.push_back (jsonEscaped (text, asciiOnly, escapeSlash, upperHex));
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
    forms.clear();
    secretFingerprints.clear();
    formFingerprints.clear();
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

    const auto* bytes = utf8.data();
    const auto size = utf8.size();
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
    // is never searched again; a form of valid UTF-8 matches only at a
    // character.
    const auto replacement = placeholder().toStdString();
    std::string out;
    out.reserve (size);

    for (size_t i = 0; i < size;)
    {
        if (longest[i] > 0)
        {
            out += replacement;
            i += (size_t) longest[i];
        }
        else
        {
            out += bytes[i++];
        }
    }

    return out;
}
