/*
 * Tests JsonGuard::check, which screens text before JUCE's JSON parser reads it and returns a
 * juce::Result whose error message is the reason given. The helpers build large inputs as strings.
 * repeated and arrayOf concatenate through a MemoryOutputStream, nested makes balanced brackets,
 * and catalogue builds a service-shaped list of recordings. The cases pin down four limits:
 * nesting depth, number length, distinct names and memory against the text's size. They also show
 * that the guard does not judge whether text is JSON at all.
 */
#include "documents/JsonGuard.h"

#include <gtest/gtest.h>

namespace
{
    juce::String repeated (const juce::String& text, int times)
    {
        juce::MemoryOutputStream out;

        // A count of zero or less leaves the stream empty and gives an empty string.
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

        // A comma goes before every element but the first, so a count of 0 gives "[]" and the
        // result is valid JSON whenever each element is.
        for (int i = 0; i < count; ++i)
            out << (i > 0 ? "," : "") << element (i);

        out << "]";
        return out.toString();
    }

    juce::String nested (int depth)
    {
        return repeated ("[", depth) + repeated ("]", depth);
    }

    /** A label's list of published entries in the shape the service sends:
        every recording with its texts, flags, credits and a release. */
    juce::String catalogue (int recordings, int creditsEach)
    {
        const auto text = [] (const char* key, const juce::String& value)
        {
            return "\"" + juce::String (key) + "\":\"" + value + "\"";
        };

        // Each recording carries the 25 text fields below plus id, hashid, four flags and
        // created_at. Its credits array holds creditsEach objects of 14 text fields, and every ten
        // recordings share one album because the album number is r / 10.
        return arrayOf (recordings, [&] (int r)
        {
            juce::StringArray fields;

            for (auto* key : { "artist_name", "title", "isrc", "iswc", "source_format", "source_samplerate", "source_bitdepth",
                               "mix_format", "mix_samplerate", "mix_bitdepth", "contains_samples", "genre", "moods", "grid",
                               "record_label", "is_explicit", "key_signature", "time_signature", "tempo", "date_mastered",
                               "original_artist", "emails", "public_notes", "private_notes", "verification_type" })
                fields.add (text (key, juce::String (key) + " of recording " + juce::String (r)));

            fields.add ("\"id\":" + juce::String (r + 1));
            fields.add (text ("hashid", "h" + juce::String (r)));
            fields.add ("\"is_searchable\":1,\"is_public\":1,\"is_locked\":0,\"is_viewable\":1");
            fields.add (text ("created_at", "2026-12-13 10:00:00"));

            fields.add ("\"professionals\":" + arrayOf (creditsEach, [&] (int c)
            {
                juce::StringArray party;

                for (auto* key : { "name", "isni", "address1", "address2", "city", "state", "post_code", "country",
                                   "rights_organization", "email", "ipi_cae", "publisher", "birth_date", "participation_date" })
                    party.add (text (key, juce::String (key) + " " + juce::String (c)));

                return "{" + party.joinIntoString (",") + "}";
            }));

            fields.add ("\"equipment\":[{\"name\":\"Neumann U 87\"}]");
            fields.add ("\"albums\":[{" + text ("album_title", "Album " + juce::String (r / 10)) + "," + text ("artist_name", "Label Artist")
                        + ",\"id\":" + juce::String (r / 10 + 1) + "," + text ("hashid", "a" + juce::String (r / 10))
                        + ",\"is_searchable\":1,\"is_viewable\":1}]");

            return "{" + fields.joinIntoString (",") + "}";
        });
    }
}

TEST (JsonGuard, PassesWhatTheServiceAndOurFilesHold)
{
    struct Case { const char* name; juce::String text; };
    // Numbers of up to 18 digits pass, as do a minus followed by a space, three-digit exponents
    // and a 17-digit fraction. Digits, brackets and quotes inside double- or single-quoted strings
    // are skipped, and an escaped quote does not end a string, so the 22 digits after it in the
    // last row count as text. HTML passes too, since only cost is judged, not syntax.
    const Case cases[] = {
        { "empty text", "" },
        { "login reply", R"({"response_code":200,"response_message":"OK","token":"abc","user":{"id":17,"first_name":"Ada"}})" },
        { "entry list", R"([{"id":1,"hashid":"x","albums":[{"album_title":"Roads","track_number":3}],"professionals":[]}])" },
        { "numbers of every form", "[0, -1, 123456789012345678, -123456789012345678, 0.30000000000000004, 1.7976931348623157e+308, 5e-324, -2.5E9, - 7]" },
        { "words", "[true, false, null]" },
        { "digits, brackets and quotes inside strings", R"(["99999999999999999999999", "[[[[[[", "it's", 'single "quoted" [['])" },
        { "escaped quotes", R"({"a\"b":"c\\", "d":"\u00e9\"1234567890123456789012"})" },
        { "64 levels", nested (JsonGuard::maximumDepth) },
        { "a list of 200,000 small entries", arrayOf (200000, [] (int i) { return "{\"id\":" + juce::String (i) + ",\"hashid\":\"x\"}"; }) },
        { "a few empty objects", "[{},{},[],[[]],\"\",0]" },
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
    // reason is the exact message the guard returns, compared whole, so rewording a message breaks
    // these rows.
    struct Case { const char* name; juce::String text; const char* reason; };
    // Depth counts objects and arrays together and is refused once it passes 64, even with nothing
    // ever closed: 33 copies of {"a":[ open 66 levels. Numbers are refused from 19 digits, for
    // integers and fractions alike, and so is a ten-digit exponent. A minus followed by a letter
    // or a non-ASCII character and then digits is also refused as a long number, unlike the
    // minus-space-digit row that passed above.
    const Case cases[] = {
        { "60,000 nested arrays", repeated ("[", 60000), "it is nested more than 64 levels deep" },
        { "65 levels of objects and arrays", repeated ("{\"a\":[", 33), "it is nested more than 64 levels deep" },
        { "29-digit number", "{\"n\":12345678901234567890123456789}", "it holds a number too long to read" },
        { "19-digit negative number", "[-1234567890123456789]", "it holds a number too long to read" },
        { "minus before a letter and digits", "[-x99999999999999999]", "it holds a number too long to read" },
        { "minus before a character outside ASCII", juce::String::fromUTF8 ("[-\xf4\x8f\xbf\xbf" "9999999999999]"), "it holds a number too long to read" },
        { "exponent of ten digits", "[1e1000000000]", "it holds a number too long to read" },
        { "fraction of 19 digits", "[0.1234567890123456789]", "it holds a number too long to read" },
        { "2,000,000 empty objects", arrayOf (2000000, [] (int) { return "{}"; }), "it would take more than 16 times its size in memory to read" },
        { "empty objects in 40 lists", arrayOf (40, [] (int) { return arrayOf (50000, [] (int) { return "{}"; }); }), "it would take more than 16 times its size in memory to read" },
        { "2,000,000 empty lists", arrayOf (2000000, [] (int) { return "[]"; }), "it would take more than 16 times its size in memory to read" },
        { "2,000,000 empty strings", arrayOf (2000000, [] (int) { return "\"\""; }), "it would take more than 16 times its size in memory to read" },
        { "2,000,000 one-digit numbers", arrayOf (2000000, [] (int) { return "0"; }), "it would take more than 16 times its size in memory to read" },
        { "one name too many", "{" + arrayOf (JsonGuard::maximumNames + 1, [] (int i) { return "\"k" + juce::String (i) + "\":1"; }).substring (1).dropLastCharacters (1) + "}", "it holds more than 1000 different names" },
        { "names spread over objects", arrayOf (5000, [] (int i) { return "{\"k" + juce::String (i) + "\":1}"; }), "it holds more than 1000 different names" },
        { "names before white space outside ASCII", arrayOf (5000, [] (int i) { return "{\"k" + juce::String (i) + "\"" + juce::String::fromUTF8 ("\xe3\x80\x80") + ":1}"; }), "it holds more than 1000 different names" },
    };

    // Two million empty values of any kind fail, in one list or spread over 40, while 200,000
    // entries with content passed above. Names are counted as distinct across the whole text:
    // 100,000 objects reusing ten names passed, yet 5000 objects with one new name each fail, even
    // with non-ASCII white space before the colon.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = JsonGuard::check (c.text);
        // ASSERT stops the row on a pass, so no message is read from an ok result.
        ASSERT_TRUE (result.failed());

        EXPECT_EQ (result.getErrorMessage(), c.reason);
    }
}

TEST (JsonGuard, PassesALabelsWholeCatalogue)
{
    // 3,000 recordings of 20 credits: more values than the count that once
    // refused such a list allowed.
    const auto text = catalogue (3000, 20);
    // The size check keeps the test meaningful: a catalogue under 20 MiB would not show that a
    // large, dense list passes.
    ASSERT_GT (text.getNumBytesAsUTF8(), (size_t) 20 * 1024 * 1024);

    // Besides passing, the catalogue's estimatedMemory is checked below to stay under 6 times its
    // byte size, well inside the 16 times named in the refusals.
    const auto result = JsonGuard::check (text);
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();

    // What JUCE's parser takes for it stays a small multiple of its size.
    EXPECT_LT (JsonGuard::estimatedMemory (text), (juce::int64) 6 * (juce::int64) text.getNumBytesAsUTF8());
}

TEST (JsonGuard, MemoryLimitGrowsWithTheText)
{
    // The same kind of value passes or fails by what it costs against its
    // own size, however many of them there are.
    for (const auto count : { 1000, 100000, 1000000 })
    {
        SCOPED_TRACE (count);
        EXPECT_TRUE (JsonGuard::check (arrayOf (count, [] (int) { return "{\"title\":\"Roads\"}"; })).wasOk());
        // Only the 1000-element list of empty objects passes; at 100,000 and 1,000,000 the same {}
        // fail, while {"title":"Roads"} passes at every count. So a short text of cheap values
        // gets through where longer ones of the same values do not.
        EXPECT_EQ (JsonGuard::check (arrayOf (count, [] (int) { return "{}"; })).wasOk(), count == 1000);
    }
}
