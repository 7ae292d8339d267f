/*
 * Exercises a pass over raw XML text that sorts it into acceptable, malformed, or over one of four
 * limits, and the file reader that refuses documents on that verdict before JUCE's parser reads
 * them. The check tests call XmlNestingCheck::check directly with small limits given as a brace
 * list, so each limit is reached with a few characters. Judging by which case trips which result,
 * the list holds nesting depth, element count, attributes on one element and different names, in
 * that order. The reader tests go through XmlFileReader::parse with its own limits and compare the
 * error text it writes out.
 */
#include "documents/XmlFileReader.h"
#include "documents/XmlNestingCheck.h"

#include <gtest/gtest.h>

namespace
{
    // Builds depth opening tags followed by as many closing tags, so nested (3) gives
    // "<a><a><a></a></a></a>" and the document is exactly depth levels deep; open may carry
    // attributes while close stays the plain end tag.
    juce::String nested (int depth, const juce::String& open = "<a>", const juce::String& close = "</a>")
    {
        return juce::String::repeatedString (open, depth) + juce::String::repeatedString (close, depth);
    }
}

// The depth limit is 8 and the other three limits are 1000, so only depth and well-formedness
// decide these cases. Markup inside quotes, comments and CDATA must not count. The two "hidden"
// cases hold nine <a> tags that are never closed, yet they must report tooDeep rather than
// malformed, so the depth limit is reported before the missing end tags. Text after the root is
// accepted, but every entity must be complete, and a processing instruction inside the root is
// malformed.
TEST (XmlNestingCheck, CountsDepthTheWayTheParserReadsIt)
{
    using Result = XmlNestingCheck::Result;

    struct Case { const char* name; juce::String text; Result expected; };
    const Case cases[] = {
        { "plain document", "<?xml version=\"1.0\"?>\n<!-- c --><Root a=\"1\" b='2'><Child>t &amp; &#233; &#x1F3B8; &name;</Child><Empty/></Root>", Result::acceptable },
        { "markup inside quotes, comments and CDATA",
          "<r a=\"</r><r>\" b='/>'><!-- </r> <r> --><![CDATA[</r><r>]]><x/></r>", Result::acceptable },
        { "processing instructions around the root", "<?a?><!-- c --><?b </r> ?><r/>", Result::acceptable },
        { "processing instruction inside the root", "<r><?pi?><x/></r>", Result::malformed },
        { "at the limit", nested (8), Result::acceptable },
        { "one past the limit", nested (9), Result::tooDeep },
        { "siblings do not add up", "<r>" + juce::String::repeatedString ("<a><b/></a>", 100) + "</r>", Result::acceptable },
        { "closing tags hidden in comments", juce::String::repeatedString ("<a><!--</a>-->", 9), Result::tooDeep },
        { "closing tags hidden in attributes", juce::String::repeatedString ("<a x=\"</a>\">", 9), Result::tooDeep },
        { "trailing text after the document", "<r/>anything & < goes", Result::acceptable },
        { "empty", "", Result::malformed },
        { "text before the root", "hello <r/>", Result::malformed },
        { "space after the bracket", "< r></r>", Result::malformed },
        { "unquoted attribute", "<r a=1></r>", Result::malformed },
        { "stray quote in a tag", "<r \"<a><a>\"></r>", Result::malformed },
        { "unterminated comment", "<r><!-- </r>", Result::malformed },
        { "unterminated CDATA", "<r><![CDATA[ </r>", Result::malformed },
        { "entity hiding markup", "<r>&<a><a>;</r>", Result::malformed },
        { "entity running past a quote", "<r a=\"&x\"><a><a>;\"></r>", Result::malformed },
        { "bad character reference", "<r>&#1<a>;</r>", Result::malformed },
        { "long character reference", "<r>&#x123456789;</r>", Result::malformed },
        { "bare ampersand", "<r>AT&T</r>", Result::malformed },
        { "declaration in content", "<r><!ELEMENT x></r>", Result::malformed },
    };

    for (const auto& c : cases)
    {
        // Labels any failure with the case name, since one EXPECT line serves every case.
        SCOPED_TRACE (c.name);
        EXPECT_EQ (XmlNestingCheck::check (c.text, { 8, 1000, 1000, 1000 }), c.expected);
    }
}

// The inputs go far past the limit, from a million open tags to 300000 closed pairs, so a parser
// that recursed once per level would exhaust the stack; parse must instead return null with the
// depth message. The last two checks pin the boundary: exactly maxNestingDepth levels parse, and
// one more does not.
TEST (XmlNestingCheck, DeeplyNestedFilesAreRefusedWithoutExhaustingTheStack)
{
    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        { "open tags only", juce::String::repeatedString ("<a>", 1000000) },
        { "closed tags", nested (300000) },
        { "with attributes", nested (300000, "<a b=\"c\">") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String error;
        EXPECT_EQ (XmlFileReader::parse (c.text, &error), nullptr);
        EXPECT_EQ (error, "Its elements are nested too deeply.");
    }

    EXPECT_NE (XmlFileReader::parse (nested (XmlFileReader::maxNestingDepth)), nullptr);
    EXPECT_EQ (XmlFileReader::parse (nested (XmlFileReader::maxNestingDepth + 1)), nullptr);
}

TEST (XmlNestingCheck, ProcessingInstructionsFollowedByTextNoLongerHangTheParser)
{
    // JUCE's parser rolls back over the instruction to read the text, and
    // skips it again, for ever. Found by the fuzzer.
    const char* texts[] = {
        "<r><?pi?>text</r>",
        "<r>a<?xml version=\"1.0\"?>\r\n\r\na L\na",
        "<r><!-- c --><?pi?>text</r>",
    };

    // Each text puts character data after a processing instruction within the root, which the
    // check rejects as malformed, as it does "<r><?pi?><x/></r>"; parse must return null with the
    // well-formedness message.
    for (const auto* text : texts)
    {
        SCOPED_TRACE (text);
        juce::String error;
        EXPECT_EQ (XmlFileReader::parse (text, &error), nullptr);
        EXPECT_EQ (error, "It is not a well-formed XML document.");
    }
}

// With an element limit of 4 the root counts: "<r><a/><b></b><c x=\"1\"/></r>" holds r, a, b and c
// and passes, while a fifth element fails. Tags inside comments and CDATA are not elements, so the
// third case still counts only r, a, b and c.
TEST (XmlNestingCheck, CountsEveryElementUpToTheLimit)
{
    struct Case { const char* name; const char* text; XmlNestingCheck::Result expected; };
    const Case cases[] = {
        { "four elements",          "<r><a/><b></b><c x=\"1\"/></r>", XmlNestingCheck::Result::acceptable },
        { "five elements",          "<r><a/><b></b><c/><d/></r>", XmlNestingCheck::Result::tooManyElements },
        { "comments and text",      "<r><!-- <a/> --><![CDATA[<b/>]]>t<a/><b/><c/></r>", XmlNestingCheck::Result::acceptable },
        { "an empty root",          "<r/>", XmlNestingCheck::Result::acceptable },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (XmlNestingCheck::check (c.text, { 8, 4, 1000, 1000 }), c.expected);
    }
}

TEST (XmlNestingCheck, BoundsTheAttributesOfEachElementAndTheDifferentNames)
{
    using Result = XmlNestingCheck::Result;

    // At most three attributes on one element and six different names.
    struct Case { const char* name; const char* text; Result expected; };
    // Names are counted over elements and attributes together, case-sensitively, each distinct
    // name once: "seven names" holds r, a, x, b, y, c and d, and "letter case" holds r, a, A, b,
    // B, c and C. Attributes are counted per element, and duplicates still count, so four a="" on
    // one element is too many, while three on each of three siblings passes. Words in text,
    // comments, CDATA and a processing instruction add no names, so the last case holds only r and
    // a.
    const Case cases[] = {
        { "three attributes",                  "<r a=\"\" b=\"\" c=\"\"/>", Result::acceptable },
        { "four attributes",                   "<r a=\"\" b=\"\" c=\"\" d=\"\"/>", Result::tooManyAttributes },
        { "four of one name",                  "<r a=\"\" a=\"\" a=\"\" a=\"\"/>", Result::tooManyAttributes },
        { "on an inner element",               "<r><x a=\"\" b=\"\" c=\"\" d=\"\"></x></r>", Result::tooManyAttributes },
        { "siblings do not add up",            "<r a='' b='' c=''><a a='' b='' c=''/><b a='' b='' c=''/></r>", Result::acceptable },
        { "six names",                         "<r><a x=\"1\"/><b y=\"2\"></b><c/></r>", Result::acceptable },
        { "seven names",                       "<r><a x=\"1\"/><b y=\"2\"></b><c/><d/></r>", Result::tooManyNames },
        { "seventh name in an attribute",      "<r><a x=\"1\"/><b y=\"2\"></b><c z=\"3\"/></r>", Result::tooManyNames },
        { "repeated names count once",         "<r><a x='1' y='2'/><a x='1' y='2'/><a y='2'/><b/><b/></r>", Result::acceptable },
        { "an element and an attribute alike", "<a a='1'><b b='2'><c c='3'/><d/><e/><f/></b></a>", Result::acceptable },
        { "letter case tells names apart",     "<r><a/><A/><b/><B/><c/><C/></r>", Result::tooManyNames },
        { "long names with one beginning",     "<r><LongSharedBeginning1/><LongSharedBeginning2/><LongSharedBeginning1 LongSharedBeginning2=''/>"
                                               "<LongSharedBeginning3/><LongSharedBeginning4/><LongSharedBeginning5/></r>", Result::acceptable },
        { "names in end tags, text and comments", "<r><a>b c d e f g</a><!-- <h i='j'/> --><![CDATA[<k/>]]></r  ><?x y?>", Result::acceptable },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (XmlNestingCheck::check (c.text, { 8, 1000, 3, 6 }), c.expected);
    }
}

TEST (XmlNestingCheck, ManyDifferentNamesAreRefusedBeforeTheParserFreezes)
{
    // JUCE keeps each name in one sorted array for the whole process: each of
    // these took over half a minute to parse.
    auto build = [] (const char* start, const char* each, const char* end)
    {
        // Writes start, then 200000 copies of each with "#" replaced by the copy's index, then
        // end; for example "<r><t0/><t1/>...</r>" holds 200000 different element names.
        juce::MemoryOutputStream text;
        text << start;

        for (int i = 0; i < 200000; ++i)
            text << juce::String (each).replace ("#", juce::String (i));

        text << end;
        return text.toString();
    };

    struct Case { const char* name; juce::String text; juce::String reason; };
    // The expected messages quote the reader's own limits, so they match whatever values those
    // limits hold.
    const juce::String tooManyAttributes ("An element holds more than " + juce::String (XmlFileReader::maxAttributesOfOneElement) + " attributes.");
    const juce::String tooManyNames ("It holds more than " + juce::String (XmlFileReader::maxDifferentNames) + " different element and attribute names.");

    const Case cases[] = {
        { "one element, a different attribute each", build ("<r", " z#=\"\"", "/>"),            tooManyAttributes },
        { "a different element each",               build ("<r>", "<t#/>", "</r>"),              tooManyNames },
        { "an element each, a different attribute", build ("<r>", "<t z#=\"\"/>", "</r>"),      tooManyNames },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String error;
        EXPECT_EQ (XmlFileReader::parse (c.text, &error), nullptr);
        EXPECT_EQ (error, c.reason);
    }

    // At the limits, JUCE reads them.
    juce::MemoryOutputStream widest, mostNames;
    widest << "<r";
    for (int i = 0; i < XmlFileReader::maxAttributesOfOneElement; ++i)
        widest << " a" << i << "=\"" << i << "\"";
    widest << "/>";

    // The root's name "r" is one of the different names, so the loop starts at 1 and adds
    // maxDifferentNames - 1 children, which reaches the limit exactly; the final check confirms
    // that every child was read.
    mostNames << "<r>";
    for (int i = 1; i < XmlFileReader::maxDifferentNames; ++i)
        mostNames << "<n" << i << "/>";
    mostNames << "</r>";

    const auto wide = XmlFileReader::parse (widest.toString());
    ASSERT_NE (wide, nullptr);
    // Every attribute must survive parsing, so the widest element is read in full and not merely
    // let through.
    EXPECT_EQ (wide->getNumAttributes(), XmlFileReader::maxAttributesOfOneElement);

    const auto named = XmlFileReader::parse (mostNames.toString());
    ASSERT_NE (named, nullptr);
    EXPECT_EQ (named->getNumChildElements(), XmlFileReader::maxDifferentNames - 1);
}
