#include "documents/JsonGuard.h"

#include <gtest/gtest.h>

namespace
{
    juce::String repeated (const juce::String& text, int times)
    {
        juce::MemoryOutputStream out;

        for (int i = 0; i < times; ++i)
            out << text;

        return out.toString();
    }

    /** An array of count elements made by element (index). */
    template <typename Element>
    juce::String arrayOf (int count, Element element)
    {
        juce::MemoryOutputStream out;
        out << "[";

        for (int i = 0; i < count; ++i)
            out << (i > 0 ? "," : "") << element (i);

        out << "]";
        return out.toString();
    }

    juce::String nested (int depth)
    {
        return repeated ("[", depth) + repeated ("]", depth);
    }
}

TEST (JsonGuard, PassesWhatTheServiceAndOurFilesHold)
{
    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        { "empty text", "" },
        { "login reply", R"({"response_code":200,"response_message":"OK","token":"abc","user":{"id":17,"first_name":"Ada"}})" },
        { "entry list", R"([{"id":1,"hashid":"x","albums":[{"album_title":"Roads","track_number":3}],"professionals":[]}])" },
        { "numbers of every form", "[0, -1, 123456789012345678, -123456789012345678, 0.30000000000000004, 1.7976931348623157e+308, 5e-324, -2.5E9, - 7]" },
        { "words", "[true, false, null]" },
        { "digits, brackets and quotes inside strings", R"(["99999999999999999999999", "[[[[[[", "it's", 'single "quoted" [['])" },
        { "escaped quotes", R"({"a\"b":"c\\", "d":"\u00e9\"1234567890123456789012"})" },
        { "64 levels", nested (JsonGuard::maximumDepth) },
        { "nearly as many values as allowed", arrayOf (JsonGuard::maximumValues / JsonGuard::maximumElements,
                                                [] (int) { return arrayOf (JsonGuard::maximumElements - 2, [] (int) { return "0"; }); }) },
        { "as long a list as allowed", arrayOf (JsonGuard::maximumElements, [] (int) { return "{}"; }) },
        { "as many names as allowed", "{" + arrayOf (JsonGuard::maximumNames, [] (int i) { return "\"k" + juce::String (i) + "\":1"; }).substring (1).dropLastCharacters (1) + "}" },
        { "the same names over and over", arrayOf (100000, [] (int i) { return "{\"k" + juce::String (i % 10) + "\":1}"; }) },
        { "not JSON at all", "<html><body>Bad gateway</body></html>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = JsonGuard::check (c.text);
        EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    }
}

TEST (JsonGuard, RefusesWhatJuceCannotParseSafely)
{
    struct Case { const char* name; juce::String text; const char* reason; };
    const Case cases[] = {
        { "60,000 nested arrays", repeated ("[", 60000), "it is nested more than 64 levels deep" },
        { "65 levels of objects and arrays", repeated ("{\"a\":[", 33), "it is nested more than 64 levels deep" },
        { "29-digit number", "{\"n\":12345678901234567890123456789}", "it holds a number too long to read" },
        { "19-digit negative number", "[-1234567890123456789]", "it holds a number too long to read" },
        { "minus before a letter and digits", "[-x99999999999999999]", "it holds a number too long to read" },
        { "minus before a character outside ASCII", juce::String::fromUTF8 ("[-\xf4\x8f\xbf\xbf" "9999999999999]"), "it holds a number too long to read" },
        { "exponent of ten digits", "[1e1000000000]", "it holds a number too long to read" },
        { "fraction of 19 digits", "[0.1234567890123456789]", "it holds a number too long to read" },
        { "2,000,000 empty objects", arrayOf (2000000, [] (int) { return "{}"; }), "it holds a list of more than 100000 elements" },
        { "one element too many", arrayOf (JsonGuard::maximumElements + 1, [] (int) { return "0"; }), "it holds a list of more than 100000 elements" },
        { "values beyond the limit in shorter lists",
          arrayOf (11, [] (int) { return arrayOf (JsonGuard::maximumElements - 1, [] (int i) { return i % 2 == 0 ? "\"\"" : "null"; }); }),
          "it holds more than 1000000 values" },
        { "one name too many", "{" + arrayOf (JsonGuard::maximumNames + 1, [] (int i) { return "\"k" + juce::String (i) + "\":1"; }).substring (1).dropLastCharacters (1) + "}", "it holds more than 1000 different names" },
        { "names spread over objects", arrayOf (5000, [] (int i) { return "{\"k" + juce::String (i) + "\":1}"; }), "it holds more than 1000 different names" },
        { "names before white space outside ASCII", arrayOf (5000, [] (int i) { return "{\"k" + juce::String (i) + "\"" + juce::String::fromUTF8 ("\xe3\x80\x80") + ":1}"; }), "it holds more than 1000 different names" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = JsonGuard::check (c.text);
        ASSERT_TRUE (result.failed());

        EXPECT_EQ (result.getErrorMessage(), c.reason);
    }
}
