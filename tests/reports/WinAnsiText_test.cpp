/*
 * Tests the WinAnsi text helpers. toWinAnsi turns a juce::String into the bytes of that encoding
 * after composing accents. unprintableCharacters and charactersPrintedAsSpaces name the characters
 * that come out as question marks or as spaces. composedText performs the composition that the
 * other helpers rely on.
 */
#include "reports/WinAnsiText.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <algorithm>

TEST (WinAnsiText, ConvertsToTheBytesOfTheDeclaredEncoding)
{
    struct Case { const char* name; juce::String text; std::string expected; };

    // Expected values are raw WinAnsi bytes. A character outside the encoding becomes one '?', and
    // any other control character also becomes '?'. A tab, line feed or carriage return becomes
    // one space each, so a CR LF pair gives two spaces.
    const Case cases[] =
    {
        { "ascii passes unchanged",   "Name: (A&B) \\ ~", "Name: (A&B) \\ ~" },
        { "latin-1 letters",          juce::CharPointer_UTF8 ("Beyonc\xc3\xa9 Sigur R\xc3\xb3s"), "Beyonc\xe9 Sigur R\xf3s" },
        { "euro and dashes",          juce::CharPointer_UTF8 ("\xe2\x82\xac \xe2\x80\x93 \xe2\x80\x94"), "\x80 \x96 \x97" },
        { "curly quotes",             juce::CharPointer_UTF8 ("\xe2\x80\x98x\xe2\x80\x99 \xe2\x80\x9cy\xe2\x80\x9d"), "\x91x\x92 \x93y\x94" },
        { "characters it lacks",      juce::CharPointer_UTF8 ("\xe6\x97\xa5\xf0\x9f\x8e\xb5\xc4\x81"), "???" },
        { "accents composed first",   juce::CharPointer_UTF8 ("Cafe\xcc\x81 A\xcc\x8a S\xcc\x8c"), "Caf\xe9 \xc5 \x8a" },
        { "a composed letter it lacks", juce::CharPointer_UTF8 ("Ko\xcc\x84ji"), "K?ji" },
        { "tabs and line breaks",     "a\tb\nc\r\nd", "a b c  d" },
        { "other control characters", juce::String ("a") + juce::String::charToString (1) + "b" + juce::String::charToString (0x7f), "a?b?" },
        { "empty",                    {}, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // toWinAnsi returns a std::string, so the comparison is byte for byte.
        EXPECT_EQ (toWinAnsi (c.text), c.expected);
    }
}

TEST (WinAnsiText, UnprintableCharactersAreThoseThatBecomeQuestionMarksEachOnce)
{
    struct Case { const char* name; const char* text; const char* missing; };
    // Each expected list names an unprintable character once, in the order it first appears, and
    // names a decomposed letter by its composed form.
    const Case cases[] = {
        { "ASCII and a real question mark",  "Why? Because.",                                      "" },
        { "Latin-1 and the encoding's extras", "Caf\xc3\xa9 \xe2\x80\x94 \xe2\x82\xac \xc5\x92",          "" },
        { "letters outside the encoding",    "K\xc5\x8dji \xc5\x8c \xc5\x8d",                          "\xc5\x8d\xc5\x8c" },
        { "CJK and emoji",                   "\xe6\x97\xa5\xf0\x9f\x8e\xb5\xe6\x97\xa5",                  "\xe6\x97\xa5\xf0\x9f\x8e\xb5" },
        { "a control character of Latin-1", "a\xc2\x85" "b",                                       "\xc2\x85" },
        { "a decomposed letter, named composed", "Ko\xcc\x84ji o\xcc\x84",                           "\xc5\x8d" },
        { "a decomposed letter the fonts have", "Cafe\xcc\x81",                                      "" },
        { "an ASCII control character",      "a\x01" "b\x7f",                                        "\x01\x7f" },
        { "tabs and line breaks are spaces", "a\tb\nc",                                              "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto text = juce::String::fromUTF8 (c.text);
        EXPECT_EQ (unprintableCharacters (text), juce::String::fromUTF8 (c.missing));

        // Exactly these characters print as "?".
        const auto missing = juce::String::fromUTF8 (c.missing);
        const auto bytes = toWinAnsi (text);
        std::ptrdiff_t marks = 0;

        // Counting over the composed text makes a letter with a combining mark count once. A real
        // '?' in the text is counted too, because it also prints as '?'.
        for (auto ch : composedText (text))
            if (ch == '?' || missing.containsChar (ch))
                ++marks;

        // std::count over the bytes yields a ptrdiff_t, which is why marks has that type.
        EXPECT_EQ (std::count (bytes.begin(), bytes.end(), '?'), marks);
    }
}

TEST (WinAnsiText, TabsAndLineBreaksAreNamedAsPrintedAsSpacesEachOnce)
{
    struct Case { const char* name; juce::String text; juce::String spaced; };
    // The result lists each character printed as a space once, in first-appearance order:
    // "a\r\nb\nc\r\n\t" gives "\r\n\t", and other control characters are not listed.
    const Case cases[] = {
        { "none",                     "Night Drive",          "" },
        { "a tab",                    "12\tHarbour Road",     "\t" },
        { "line breaks of two kinds", "a\r\nb\nc\r\n\t",      "\r\n\t" },
        { "other controls are not",   "a\x01" "b",             "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (charactersPrintedAsSpaces (c.text), c.spaced);
    }
}

TEST (WinAnsiText, ALongTextIsComposedAsAWholeWouldBe)
{
    // Pieces of several scripts, each with letters that compose across what
    // would be a cut anywhere: decomposed Latin letters, Hangul jamo, Greek
    // with two marks, and Han characters.
    const auto piece = juce::String::fromUTF8 ("Cafe\xcc\x81 \xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8 "
                                               "\xce\xb1\xcc\x93\xcc\x81 \xe6\x97\xa5\xe6\x9c\xac e\xcc\x81");
    // 3000 copies make a text long enough that composing it in pieces would cut through one of the
    // sequences in the piece.
    const auto text = juce::String::repeatedString (piece, 3000);

    // GLib's NFC normalization of the whole text in one call is the reference. The -1 means the
    // input ends at its NUL, and the result must be freed with g_free.
    auto* whole = g_utf8_normalize (text.toRawUTF8(), -1, G_NORMALIZE_NFC);
    ASSERT_NE (whole, nullptr);
    const auto expected = juce::String::fromUTF8 (whole);
    g_free (whole);

    EXPECT_EQ (composedText (text), expected);
    // This pins the composed form of the first piece independently of GLib, so the test does not
    // rest on the reference alone.
    EXPECT_TRUE (composedText (text).startsWith (juce::String::fromUTF8 ("Caf\xc3\xa9 \xea\xb0\x81 ")));
}
