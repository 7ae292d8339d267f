#pragma once

#include <juce_core/juce_core.h>

/** Checks a JSON text from outside (a reply of the service, the JSON inside a
    RIN file) for what JUCE's parser cannot take, before the parser sees it.

    That parser recurses once per level of nesting, so deep nesting would
    exhaust the stack; it reads the digits of a number, and of its exponent,
    into fixed-size integers without a check, so a long number would
    overflow; it builds an object for every value, so a short text of many
    small values would fill memory far beyond its own size; and it pools
    every property name in one sorted array and finds each property of an
    object by a linear search, so many different names would take hours.

    A count of values is no bound that fits: a label's catalogue holds
    millions of them. Instead the scan adds up what the parser will allocate
    for each value and refuses a text that would take more than a fixed
    multiple of its own size, so what a reply may cost grows with the reply,
    and the reply's size is capped where it is read.

    A text that does not begin like JSON is not guarded: no parser reads it
    beyond its first character, and an error page (whose "request-id" looks
    like a number to the scan) must stay the page it is.

    The scan follows the parser's lexical rules (strings in double or single
    quotes with their escapes, numbers, the words true, false and null), so a
    text that passes can never nest deeper, hold a longer number, more values
    or more names for the parser than the scan counted. Everything the service
    and our files hold passes with a wide margin. */
struct JsonGuard
{
    /** Our replies nest a handful of levels. */
    static constexpr int maximumDepth = 64;

    /** JUCE reads up to 18 digits into its 64-bit integer safely. */
    static constexpr int maximumDigits = 18;

    /** JUCE reads an exponent into an int. */
    static constexpr int maximumExponentDigits = 9;

    /** What the parser may allocate, as a multiple of the text's size. The
        texts of the service take about four times their size: a property
        with a short text costs some 70 bytes for some 16 of text. Long runs
        of empty objects, arrays, strings or bare numbers cost 18 to 33 times
        theirs, and are refused. */
    static constexpr int maximumMemoryFactor = 16;

    /** Memory that any text may take whatever its size, so that a short reply
        is never refused for the overhead of its few objects. */
    static constexpr juce::int64 memoryAllowance = 1024 * 1024;

    /** The bytes that the parser allocates for one value beyond the text it
        holds: its slot in the object or array that holds it (a name and a
        juce::var, with the room that the array grows by)... */
    static constexpr int slotCost = 36;

    /** ...and the object or list itself, or a string's heap block. */
    static constexpr int containerCost = 64;
    static constexpr int stringCost = 32;


    /** Different property names in one text; a reply uses about a hundred. */
    static constexpr int maximumNames = 1000;

    /** How numbers are held against the text. JUCE's parser needs their
        digits within maximumDigits and maximumExponentDigits; the service's
        replies are read by a parser that keeps every number as its text, so
        their numbers may be of any length. */
    enum class Numbers
    {
        asJuceReadsThem,
        anyLength
    };

    /** The memory that the parser would take for the text, by the costs above;
        what check() holds against the limit. */
    static juce::int64 estimatedMemory (const juce::String& jsonText, Numbers numbers = Numbers::asJuceReadsThem);

    /** True when the first character other than white space opens an object
        or an array: the text is meant as JSON. Anything else (an error page of
        a server, a word) is no JSON, which no parser is asked to read. */
    static bool beginsLikeJson (const juce::String& text);

    /** Ok when the parser may read the text, or when the text is not meant as
        JSON at all (see beginsLikeJson): only JSON is guarded. Otherwise a
        failure whose message says why not, as a sentence that starts with "it". */
    static juce::Result check (const juce::String& jsonText, Numbers numbers = Numbers::asJuceReadsThem);
};
