/*
 * Turns the bytes of a service reply into text, and that text into JSON values. textOf and
 * validUtf8 repair byte runs that are not UTF-8. read sorts a text into empty, page, json or
 * unreadable, and only a text that begins like JSON and passes JsonGuard::check reaches the
 * Parser. The Parser walks the text's UTF-8 bytes with a single cursor, going down from value into
 * object, array, string, word and number. Each of these moves the cursor past what it consumed and
 * returns a juce::Result that names the first problem. Strings go through unescape and integers
 * through isIdNumber, which the header also offers to other readers so that they keep the same
 * rules.
 */
#include "service/JsonReply.h"

#include "documents/JsonGuard.h"
#include "service/AppLog.h"
#include "service/HexDigits.h"

#include <charconv>
#include <limits>
#include <system_error>
#include <string>

namespace
{
    // This is appended once for each replaced sequence. Its three bytes are why the sizing pass in
    // validUtf8 counts 3 for each invalid sequence.
    constexpr const char* replacementCharacter = "\xef\xbf\xbd";

    /** The length of the valid UTF-8 sequence at the start of bytes, or 0
        when it starts with none (a NUL counts as none); invalidLength then
        receives how many bytes make its longest start of a sequence that
        could be valid (at least one), which one replacement stands for. */
    size_t validSequenceLength (const unsigned char* bytes, size_t available, size_t& invalidLength)
    {
        const auto first = bytes[0];
        invalidLength = 1;

        if (first < 0x80)
            return first == 0 ? 0 : 1;

        size_t length = 0;
        unsigned char low = 0x80, high = 0xbf;

        // The first byte chooses the length, and for some values it narrows the range allowed for
        // the second byte only. After 0xe0 the second byte must be at least 0xa0, which excludes
        // overlong forms. After 0xed it must be at most 0x9f, which excludes surrogates. After
        // 0xf0 it must be at least 0x90, and after 0xf4 at most 0x8f, which keeps the character at
        // or below U+10FFFF. The first bytes 0x80 to 0xc1 and 0xf5 upward reach the else and
        // return 0.
        if (first >= 0xc2 && first <= 0xdf)       length = 2;
        else if (first == 0xe0)                   { length = 3; low = 0xa0; }
        else if (first >= 0xe1 && first <= 0xef)  { length = 3; high = first == 0xed ? 0x9f : 0xbf; }
        else if (first == 0xf0)                   { length = 4; low = 0x90; }
        else if (first >= 0xf1 && first <= 0xf3)  length = 4;
        else if (first == 0xf4)                   { length = 4; high = 0x8f; }
        else                                      return 0;

        // Each continuation byte that fits extends invalidLength. For 0xe0 0xa0 0x41 the loop
        // accepts 0xa0 (invalidLength 2) and stops at 0x41, so both bytes together count as one
        // replacement. The caller then reads 0x41 again as ASCII. The check i >= available turns a
        // sequence cut off at the end of the buffer into an invalid one.
        for (size_t i = 1; i < length; ++i)
        {
            if (i >= available || bytes[i] < (i == 1 ? low : 0x80) || bytes[i] > (i == 1 ? high : 0xbf))
                return 0;

            invalidLength = i + 1;
        }

        return length;
    }

    /** The length of the run of valid UTF-8 at the start of bytes. */
    size_t validRun (const unsigned char* bytes, size_t size, size_t& invalidLength)
    {
        size_t end = 0;
        // invalidLength stays 0 when the run reaches size. After a break it holds at least 1, and
        // the caller relies on that to step past the bad bytes.
        invalidLength = 0;

        // The unsigned subtraction below maps 0x01 to 0x7f onto 0 to 0x7e and wraps 0 around to a
        // huge value. So one comparison passes plain ASCII, while a NUL, like any byte from 0x80
        // up, goes on to validSequenceLength, which rejects it.
        while (end < size)
        {
            // Most of a reply is ASCII.
            if (bytes[end] - 1u < 0x7fu)
            {
                ++end;
                continue;
            }

            const auto length = validSequenceLength (bytes + end, size - end, invalidLength);

            if (length == 0)
                break;

            end += length;
        }

        return end;
    }

    //==============================================================================
    void appendUtf8 (std::string& out, juce::juce_wchar c)
    {
        // Eight zeroed bytes leave room for the longest UTF-8 form of any juce_wchar.
        // getBytesRequiredFor gives the exact count, so only the encoded bytes are appended.
        char bytes[8] = {};
        const auto size = juce::CharPointer_UTF8 (bytes).getBytesRequiredFor (c);
        juce::CharPointer_UTF8 (bytes).write (c);
        out.append (bytes, size);
    }

    //==============================================================================
    /** A strict reader of JSON (RFC 8259) into juce::var, for texts that
        JsonGuard has let through: within its depth, memory and names. */
    class Parser
    {
    public:
        // The text must outlive the parser, because p and end point into its UTF-8 buffer. Every
        // member moves p forward, and none moves it back.
        explicit Parser (const juce::String& text)
            : p (text.toRawUTF8()), end (p + text.getNumBytesAsUTF8())
        {
        }

        /** The whole text's value, or a failure saying why it is no JSON. */
        juce::Result parse (juce::var& result)
        {
            skipSpace();
            const auto read = value (result, 0);

            if (read.failed())
                return read;

            // White space after the value is allowed, but anything else, such as a second object,
            // fails the parse.
            skipSpace();
            return p == end ? juce::Result::ok() : juce::Result::fail ("it holds more after its end");
        }

    private:
        static juce::Result cut()                    { return juce::Result::fail ("it ends before its end"); }
        static juce::Result notJson (const char* w)  { return juce::Result::fail (juce::String ("it is no JSON: ") + w); }

        void skipSpace() noexcept
        {
            while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'))
                ++p;
        }

        juce::Result value (juce::var& result, int depth)
        {
            if (p == end)
                return cut();

            switch (*p)
            {
                // Depth counts containers: the outermost object or array is depth 1, and each
                // nested one adds 1. array and object compare it against JsonGuard::maximumDepth.
                case '{': return object (result, depth + 1);
                case '[': return array (result, depth + 1);
                case '"':
                {
                    juce::String text;
                    const auto read = string (text);
                    // On a failed unescape, result receives an empty string, but the failed Result
                    // still ends the whole parse.
                    result = text;
                    return read;
                }
                case 't': return word ("true", true, result);
                case 'f': return word ("false", false, result);
                case 'n': return word ("null", {}, result);
                default:  break;
            }

            if (*p == '-' || (*p >= '0' && *p <= '9'))
                return number (result);

            return notJson ("a value is none that JSON knows (NaN, Infinity or another word)");
        }

        juce::Result word (const char* text, const juce::var& meaning, juce::var& result)
        {
            const std::string_view expected (text);
            // written is never longer than expected. A text that stops partway, such as "tr" at
            // its end, matches a prefix of the word and reports a cut, while "trap" fails as not
            // JSON. The end of the word is not checked here: "truex" reads as true and leaves "x"
            // behind, and the caller then fails on the "x".
            const std::string_view written (p, juce::jmin (expected.size(), (size_t) (end - p)));

            if (written != expected)
                return expected.substr (0, written.size()) == written ? cut() : notJson ("a value is no word that JSON knows");

            const auto length = expected.size();

            p += length;
            result = meaning;
            return juce::Result::ok();
        }

        juce::Result number (juce::var& result)
        {
            const auto* start = p;

            const auto digits = [this]
            {
                const auto* first = p;

                while (p < end && *p >= '0' && *p <= '9')
                    ++p;

                return p > first;
            };

            if (*p == '-')
                ++p;

            if (p == end)
                return cut();

            // A leading 0 takes only itself. A digit right after it is caught further down, so
            // "012" fails while "0.12" and "0e1" are read.
            if (*p == '0')
                ++p;
            else if (! digits())
                return notJson ("a minus sign stands before no number (as in -Infinity)");

            // integer stays true only when there is no fraction and no exponent. So "10" may
            // become an id, while "10.0" and "1e1" become doubles.
            bool integer = true;

            if (p < end && *p == '.')
            {
                ++p;
                integer = false;

                // A point at the very end of the text counts as a cut reply. A point followed by
                // another character counts as not JSON.
                if (! digits())
                    return p == end ? cut() : notJson ("a number has a point without digits after it");
            }

            if (p < end && (*p == 'e' || *p == 'E'))
            {
                ++p;
                integer = false;

                if (p < end && (*p == '+' || *p == '-'))
                    ++p;

                if (! digits())
                    return p == end ? cut() : notJson ("a number has an exponent without digits");
            }

            if (p < end && *p >= '0' && *p <= '9')
                return notJson ("a number begins with a zero");

            const std::string_view token (start, (size_t) (p - start));
            result = numberValue (token, integer);
            return juce::Result::ok();
        }

        /** An integer as an integer while one holds it, and as its own digits
            beyond; any other number as a double, which keeps it from being
            taken for an id. */
        static juce::var numberValue (std::string_view token, bool integer)
        {
            // A token of 18 characters holds at most 18 digits, one fewer than the int64 limit
            // has, so stoll cannot overflow. "123" becomes the int 123, "3000000000" becomes an
            // int64, and a 20-digit id stays the string of its digits.
            if (integer && JsonReply::isIdNumber (token))
            {
                if (token.size() <= 18)
                {
                    const auto value = std::stoll (std::string (token));

                    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
                        return (int) value;

                    return (juce::int64) value;
                }

                return juce::String::fromUTF8 (token.data(), (int) token.size());
            }

            // Read as C reads it, in any locale; one that no double holds
            // (1e400) is held at the nearest the double can.
            double value = 0;
            // from_chars needs no terminator and reads exactly the token's range.
            const auto read = std::from_chars (token.data(), token.data() + token.size(), value);

            if (read.ec == std::errc::result_out_of_range)
            {
                // On overflow, a minus sign after the exponent marker means the number is tiny.
                // "1e-400" becomes 0.0 and "1e400" becomes the largest double. A leading minus
                // negates either result.
                const auto exponent = token.find_first_of ("eE");
                const auto tiny = exponent != std::string_view::npos && token.find ('-', exponent) != std::string_view::npos;
                const auto negative = token.front() == '-';
                value = tiny ? 0.0 : std::numeric_limits<double>::max();
                return negative ? -value : value;
            }

            return value;
        }

        juce::Result string (juce::String& text)
        {
            // content starts just after the opening quote. The loop only looks for the closing
            // quote, stepping over the character after each backslash so that an escaped quote
            // does not end the string.
            const auto* content = ++p;

            while (p < end && *p != '"')
            {
                // A backslash as the last byte leaves p at end, and the check below reports that
                // as a cut.
                if (*p == '\\' && ++p == end)
                    break;

                ++p;
            }

            if (p >= end)
                return cut();

            const auto size = (size_t) (p - content);
            ++p;

            // size excludes both quotes. unescape checks the escapes that the scan above only
            // stepped over.
            if (! JsonReply::unescape (content, size, text))
                return notJson ("a string holds an escape that JSON does not know");

            return juce::Result::ok();
        }

        juce::Result array (juce::var& result, int depth)
        {
            if (depth > JsonGuard::maximumDepth)
                return juce::Result::fail ("it is nested more than " + juce::String (JsonGuard::maximumDepth) + " levels deep");

            ++p;
            juce::Array<juce::var> elements;
            skipSpace();

            // An empty list is handled before the loop because the loop demands a value first.
            // After a comma the loop also demands a value, so a trailing comma, as in "[1,]",
            // fails inside value.
            if (p < end && *p == ']')
            {
                ++p;
                result = elements;
                return juce::Result::ok();
            }

            for (;;)
            {
                juce::var element;

                if (const auto read = value (element, depth); read.failed())
                    return read;

                elements.add (std::move (element));
                skipSpace();

                if (p == end)
                    return cut();

                if (*p == ']')
                    break;

                if (*p != ',')
                    return notJson ("a list holds something else than a comma between its values");

                ++p;
                skipSpace();
            }

            ++p;
            result = std::move (elements);
            return juce::Result::ok();
        }

        juce::Result object (juce::var& result, int depth)
        {
            if (depth > JsonGuard::maximumDepth)
                return juce::Result::fail ("it is nested more than " + juce::String (JsonGuard::maximumDepth) + " levels deep");

            ++p;
            // result holds the object from the start, and members are set through the pointer. The
            // var keeps the object alive through its reference count.
            auto* properties = new juce::DynamicObject();
            result = juce::var (properties);
            skipSpace();

            if (p < end && *p == '}')
            {
                ++p;
                return juce::Result::ok();
            }

            for (;;)
            {
                // At this point p sits after "{" or after a comma. So a trailing comma, as in
                // {"a":1,}, fails here on the "}".
                if (p == end)
                    return cut();

                if (*p != '"')
                    return notJson ("an object holds a name that is not in double quotes");

                juce::String name;

                if (const auto read = string (name); read.failed())
                    return read;

                skipSpace();

                if (p == end)
                    return cut();

                if (*p != ':')
                    return notJson ("an object holds a name without a colon after it");

                ++p;
                skipSpace();

                juce::var member;

                if (const auto read = value (member, depth); read.failed())
                    return read;

                // An empty name names nothing a reader asks for; a later
                // duplicate wins, as it does in JUCE's own parser.
                if (name.isNotEmpty())
                    properties->setProperty (juce::Identifier (name), std::move (member));

                skipSpace();

                if (p == end)
                    return cut();

                if (*p == '}')
                    break;

                if (*p != ',')
                    return notJson ("an object holds something else than a comma between its members");

                ++p;
                skipSpace();
            }

            ++p;
            return juce::Result::ok();
        }

        const char* p;
        const char* const end;
    };

    /** True when the first character other than white space opens a JSON
        object or array. */
    bool beginsLikeJson (const juce::String& text)
    {
        return JsonGuard::beginsLikeJson (text);
    }
}

//==============================================================================
std::string JsonReply::validUtf8 (const char* data, size_t size, size_t extraCapacity)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (data);

    // Both passes walk the same runs of valid bytes and invalid sequences:
    // the first sizes the block, the second fills it.
    const auto walk = [&] (auto&& takeValid, auto&& takeInvalid)
    {
        // validRun stops at the first invalid sequence. So each step takes one valid run and then,
        // unless that run reached the end, one replacement for invalidLength bytes. invalidLength
        // is at least 1, so i always moves on.
        for (size_t i = 0; i < size;)
        {
            size_t invalidLength = 0;
            const auto run = validRun (bytes + i, size - i, invalidLength);

            if (run > 0)
                takeValid (i, run);

            i += run;

            if (i < size)
            {
                takeInvalid();
                i += invalidLength;
            }
        }
    };

    size_t repairedSize = 0;
    // Example: the bytes 0x41 0xe0 0xa0 0x41 give two valid runs of one byte each, plus one
    // replacement for the two middle bytes, so repairedSize is 1 + 3 + 1 = 5.
    walk ([&] (size_t, size_t length) { repairedSize += length; }, [&] { repairedSize += 3; });

    std::string repaired;
    repaired.reserve (repairedSize + extraCapacity);
    walk ([&] (size_t start, size_t length) { repaired.append (data + start, length); },
          [&] { repaired.append (replacementCharacter, 3); });
    return repaired;
}

juce::String JsonReply::textOf (const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    size_t invalidLength = 0;

    // Most replies are whole UTF-8 already, and are taken as they are.
    if (validRun (reinterpret_cast<const unsigned char*> (bytes), size, invalidLength) == size)
        return juce::String::fromUTF8 (bytes, (int) size);

    // validUtf8 scans the bytes again from the start. The first scan above only decided that a
    // repair is needed.
    const auto repaired = validUtf8 (bytes, size);
    return juce::String::fromUTF8 (repaired.data(), (int) repaired.size());
}

//==============================================================================
juce::String JsonReply::Reading::describe (int status) const
{
    switch (kind)
    {
        case Kind::page:       return "The service answered with the status " + juce::String (status) + ", and not with a reply of its own.";
        case Kind::unreadable: return "The service's reply could not be read.";
        case Kind::empty:
        case Kind::json:       break;
    }

    return {};
}

JsonReply::Reading JsonReply::read (const juce::String& replyText)
{
    Reading reading;

    // An empty text stays Kind::empty, with a void value and no log entry.
    if (replyText.isEmpty())
        return reading;

    // The order matters. The page test runs first, so a page is never logged as refused. The guard
    // runs before the Parser, which counts on the limits the guard has already checked.
    if (! beginsLikeJson (replyText))
    {
        reading.kind = Kind::page;
        return reading;
    }

    // The reason is both logged and kept in problem, and parse passes problem on as its failed
    // Result.
    if (const auto guard = JsonGuard::check (replyText, JsonGuard::Numbers::anyLength); guard.failed())
    {
        AppLog::getInstance().appendApiEntry ("*** The reply was refused: " + guard.getErrorMessage() + ".\n");
        reading.kind = Kind::unreadable;
        reading.problem = guard.getErrorMessage();
        return reading;
    }

    juce::var value;

    if (const auto parsed = Parser (replyText).parse (value); parsed.failed())
    {
        AppLog::getInstance().appendApiEntry ("*** The reply could not be read: " + parsed.getErrorMessage() + ".\n");
        reading.kind = Kind::unreadable;
        reading.problem = parsed.getErrorMessage();
        return reading;
    }

    reading.kind = Kind::json;
    reading.value = std::move (value);
    return reading;
}

juce::var JsonReply::parse (const juce::String& replyText)
{
    // Any kind other than json yields a void var, because read sets value only after a successful
    // parse.
    return read (replyText).value;
}

juce::Result JsonReply::parse (const juce::String& replyText, juce::var& result)
{
    auto reading = read (replyText);
    result = std::move (reading.value);
    // An empty reply or a page returns ok with a void result; only an unreadable reply fails.
    return reading.isUnreadable() ? juce::Result::fail (reading.problem) : juce::Result::ok();
}

//==============================================================================
bool JsonReply::unescape (const char* content, size_t size, juce::String& text)
{
    const auto* p = content;
    const auto* const end = content + size;

    // Most strings hold no escape and no NUL: taken as they are.
    if (std::string_view (content, size).find_first_of (std::string_view ("\\\0", 2)) == std::string_view::npos)
    {
        text = juce::String::fromUTF8 (content, (int) size);
        return true;
    }

    std::string out;
    out.reserve (size);

    while (p < end)
    {
        const auto c = *p;

        if (c == 0)
        {
            out += replacementCharacter;
            ++p;
            continue;
        }

        if (c != '\\')
        {
            out += c;
            ++p;
            continue;
        }

        // A backslash with nothing after it is not an escape.
        if (++p == end)
            return false;

        switch (*p++)
        {
            case '"':  out += '"';  continue;
            case '\\': out += '\\'; continue;
            case '/':  out += '/';  continue;
            case 'b':  out += '\b'; continue;
            case 'f':  out += '\f'; continue;
            case 'n':  out += '\n'; continue;
            case 'r':  out += '\r'; continue;
            case 't':  out += '\t'; continue;
            case 'u':  break;
            default:   return false;
        }

        const auto unit = HexDigits::fourAt (p, end);

        if (unit < 0)
            return false;

        p += 4;

        if (unit >= 0xd800 && unit < 0xdc00 && end - p >= 6 && p[0] == '\\' && p[1] == 'u')
        {
            const auto low = HexDigits::fourAt (p + 2, end);

            if (low >= 0xdc00 && low < 0xe000)
            {
                appendUtf8 (out, (juce::juce_wchar) (0x10000 + ((unit - 0xd800) << 10) + (low - 0xdc00)));
                p += 6;
                continue;
            }
        }

        // A lone surrogate is no character, and a NUL would end the text.
        if (unit == 0 || (unit >= 0xd800 && unit < 0xe000))
            out += replacementCharacter;
        else
            appendUtf8 (out, (juce::juce_wchar) unit);
    }

    text = juce::String::fromUTF8 (out.data(), (int) out.size());
    return true;
}

bool JsonReply::isIdNumber (std::string_view token) noexcept
{
    // i skips a single leading minus. A lone "-" or an empty token then fails the next test.
    size_t i = token.empty() || token[0] != '-' ? 0 : 1;

    if (i >= token.size() || token[i] < '0' || token[i] > '9')
        return false;

    // "-0" names the entry 0, which the service never wrote so.
    if (token[i] == '0')
        return token.size() == 1;

    for (; i < token.size(); ++i)
        if (token[i] < '0' || token[i] > '9')
            return false;

    return true;
}

juce::String JsonReply::idOf (const juce::var& object, const juce::String& name)
{
    // Only strings and integers count as ids. A double from numberValue, a bool or a void value
    // gives an empty text, so "1.5" is never taken for an id.
    const auto value = object.getProperty (juce::Identifier (name), {});

    if (value.isString() || value.isInt() || value.isInt64())
        return value.toString();

    return {};
}

int JsonReply::decimal (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (! p.isEmpty() && p.isWhitespace())
        ++p;

    bool negative = false;

    // A sign with no digits after it, as in "-x", still gives 0.
    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    juce::int64 value = 0;
    // The limit is one past int's maximum, so "-2147483648" negates to exactly int's minimum while
    // "2147483648" is clamped down by jlimit. jmin stops value from growing past the limit, so
    // even a hundred digits cannot overflow int64.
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
