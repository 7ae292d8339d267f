#pragma once

#include <juce_core/juce_core.h>

/** How the service's replies are parsed and how a number held in a reply's
    text is read. The text of one property is getStringProperty's
    (ServiceReplies.h). */
struct JsonReply
{
    /** The parsed reply; a text that is no JSON gives a void value, whose
        properties all read as empty text. */
    static juce::var parse (const juce::String& replyText);

    /** A text read as a decimal integer: leading white space, an optional
        sign, then digits up to the first other character; 0 when there are no
        digits. Values beyond the range of int are held at its limits. */
    static int decimal (const juce::String& text);
};

/** Parses reply text into result as JsonReply::parse does. */
inline void parseJsonReply (const juce::String& replyText, juce::var& result)
{
    result = JsonReply::parse (replyText);
}
