#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>

/** How every reply of the service is read, whichever reader takes it: the
    request layer's text, the juce::var of most replies and the entry list's
    own reader (EntryListReader) share these rules.

    - Bytes are UTF-8. Each sequence that is no UTF-8 (a stray byte, an
      overlong form, a surrogate, a NUL) reads as U+FFFD, the replacement
      character, and costs only the string it stands in.
    - In a JSON string, a surrogate pair of "\u" escapes is its one character;
      a lone surrogate, and "\u0000", read as U+FFFD: a string is never cut
      short, and never holds what is no character.
    - An id is what the reply wrote as a JSON string, or as an integer, kept as
      its own text (digits of any length). true, false, -0, a fraction or an
      exponent is no id.
    - A reply that does not begin like JSON ("{" or "[") is a page (an error
      page of a server in front of the service): it is no JSON reply, and is
      reported by its status. One that begins like JSON but is none (NaN, a
      reply cut short, one that JsonGuard refuses) could not be read. */
struct JsonReply
{
    /** The text of a reply's bytes, as described above: always whole UTF-8. */
    static juce::String textOf (const void* data, size_t size);

    /** The same bytes with each sequence that is no UTF-8, and each NUL,
        replaced by U+FFFD, the longest start of a sequence that could be valid
        standing for one replacement, as the Unicode standard recommends;
        extraCapacity more bytes are reserved. */
    static std::string validUtf8 (const char* data, size_t size, size_t extraCapacity = 0);

    /** What a reply's text turned out to be. */
    enum class Kind
    {
        empty,        /**< No text at all. */
        page,         /**< Text that does not begin like JSON. */
        json,         /**< A JSON object or array, read into value. */
        unreadable    /**< Begins like JSON, but is none, or is refused. */
    };

    struct Reading
    {
        Kind kind = Kind::empty;
        juce::var value;        /**< The object or array read; void otherwise. */
        juce::String problem;   /**< Why an unreadable reply could not be read, as a sentence that starts with "it". */

        bool isUnreadable() const noexcept { return kind == Kind::unreadable; }
        bool isPage() const noexcept { return kind == Kind::page; }

        /** What the user reads of a reply that is no answer of the service,
            given the HTTP status it came with; empty for JSON and for no
            reply. Neither case is mended by trying again, so neither says so. */
        juce::String describe (int status) const;
    };

    /** Reads a reply's text. An unreadable one is noted in the request log
        with its reason. */
    static Reading read (const juce::String& replyText);

    /** The value of a reply; void for anything but a JSON object or array. */
    static juce::var parse (const juce::String& replyText);

    /** The same, failing (with the reason) only for a reply that begins like
        JSON but could not be read: its caller counts that request as failed. */
    static juce::Result parse (const juce::String& replyText, juce::var& result);

    //==============================================================================
    /** The text of a JSON string's content (between its quotes, escapes as
        written), as the rules above read it; false when it holds an escape
        that JSON does not know. */
    static bool unescape (const char* content, size_t size, juce::String& text);

    /** True for a number written as an integer that is an id: an optional
        minus and digits without a leading zero, and not "-0". */
    static bool isIdNumber (std::string_view token) noexcept;

    /** The id under name in object: its text when the reply wrote a string
        or an integer; empty when it wrote anything else or nothing. */
    static juce::String idOf (const juce::var& object, const juce::String& name);

    /** A text read as a decimal integer: leading white space, an optional
        sign, then digits up to the first other character; 0 when there are no
        digits. Values beyond the range of int are held at its limits. */
    static int decimal (const juce::String& text);
};
