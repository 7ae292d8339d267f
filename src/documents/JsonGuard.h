#pragma once

#include <juce_core/juce_core.h>

/** Checks a JSON text from outside (a reply of the service, the JSON inside a
    RIN file) for what JUCE's parser cannot take, before the parser sees it.

    That parser recurses once per level of nesting, so deep nesting would
    exhaust the stack; it reads the digits of a number, and of its exponent,
    into fixed-size integers without a check, so a long number would
    overflow; it builds an object for every value, and the readers of the
    entry list a record for every element, so a short text of many small
    values would fill memory; and it pools every property name in one sorted
    array and finds each property of an object by a linear search, so many
    different names would take hours.

    The scan follows the parser's lexical rules (strings in double or single
    quotes with their escapes, numbers, the words true, false and null), so a
    text that passes can never nest deeper, hold a longer number, more values,
    longer lists or more names for the parser than the scan counted.
    Everything the service and our files hold passes with a wide margin. */
struct JsonGuard
{
    /** Our replies nest a handful of levels. */
    static constexpr int maximumDepth = 64;

    /** JUCE reads up to 18 digits into its 64-bit integer safely. */
    static constexpr int maximumDigits = 18;

    /** JUCE reads an exponent into an int. */
    static constexpr int maximumExponentDigits = 9;

    /** A recording of the entry list, with its credits and releases, holds
        a few hundred values; JUCE's objects for this many take about 80 MB. */
    static constexpr int maximumValues = 1000000;

    /** Far more entries than any user has published; each element of a list
        may become a record of about a kilobyte. */
    static constexpr int maximumElements = 100000;

    /** Different property names in one text; a reply uses about a hundred. */
    static constexpr int maximumNames = 1000;

    /** Ok when JUCE's parser may read the text; otherwise a failure whose
        message says why not, as a sentence that starts with "it". */
    static juce::Result check (const juce::String& jsonText);
};
