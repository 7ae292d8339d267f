#pragma once

#include <juce_core/juce_core.h>

/** How the service's replies are parsed and how a number held in a reply's
    text is read. The text of one property is getStringProperty's
    (ServiceReplies.h). */
struct JsonReply
{
    /** The text of a reply's bytes, as JUCE reads a stream's text (UTF-8, or
        Windows-1252 when they are no UTF-8), except that a sequence that
        JUCE takes for UTF-8 though it is none, an overlong form ("\xc0\x80"
        for NUL) or a surrogate, reads as U+FFFD, the replacement character:
        JUCE's own String functions measure such a character otherwise than
        they copy it, and write past the end of a string. */
    static juce::String textOf (const void* data, size_t size);

    /** The parsed reply; a text that is no JSON gives a void value, whose
        properties all read as empty text. A reply that JUCE's parser cannot
        take safely (see JsonGuard) is not parsed: it gives a void value too,
        and the request log says why it was refused. */
    static juce::var parse (const juce::String& replyText);

    /** The same, failing only for a reply that was refused; its caller counts
        that request as failed. */
    static juce::Result parse (const juce::String& replyText, juce::var& result);

    /** A text read as a decimal integer: leading white space, an optional
        sign, then digits up to the first other character; 0 when there are no
        digits. Values beyond the range of int are held at its limits. */
    static int decimal (const juce::String& text);
};
