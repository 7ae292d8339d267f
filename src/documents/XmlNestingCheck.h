#pragma once

#include <juce_core/juce_core.h>

/** Measures how deeply the elements of an XML text nest, before JUCE's parser
    sees it. That parser, and the destructor and text getters of the tree it
    builds, recurse once per level, so a small file of nothing but opening tags
    would exhaust the stack.

    The scan follows the lexical rules of JUCE's parser (comments, processing
    instructions, CDATA, quoted attribute values, references) and refuses
    anything that it cannot follow exactly, so a text that passes can never
    nest deeper for the parser than the scan counted. It also refuses
    processing instructions inside the document element, on which the parser
    can loop for ever. Other well-formed documents pass unless they nest too
    deeply, hold too many elements, an element with too many attributes, or
    too many different names.

    The names matter because JUCE keeps every element and attribute name in
    one process-wide sorted array, which grows by insertion: a file of some
    hundred thousand different names takes minutes to parse. */
struct XmlNestingCheck
{
    enum class Result
    {
        acceptable,
        tooDeep,
        tooManyElements,
        tooManyAttributes,
        tooManyNames,
        malformed
    };

    struct Limits
    {
        int depth;
        int elements;
        int attributesOfOneElement;
        int differentNames;          // element and attribute names together
    };

    /** Scans the text up to the end of its document element, counting its
        elements as it goes. */
    static Result check (const juce::String& text, const Limits& limits);

    /** The same scan of a NUL-terminated UTF-8 text that may be changed: when
        it is acceptable, the white space that stands alone between two tags
        has been cut out of it in place and length holds its new length. The
        parser builds the same tree from it with less to read, which is most
        of the cost of reading an indented file. */
    static Result checkAndCut (char* text, size_t& length, const Limits& limits);
};
