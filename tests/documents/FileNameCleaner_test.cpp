/*
 * Checks the static helpers that turn outside text into file names. clean swaps or drops path
 * separators and control characters. cleanName does the same, falls back on empty names and
 * replaces a leading run of dots. fitName trims a base so that base plus ending fits a byte limit,
 * and fileName joins a prefix, a cleaned title and an ending. Each test runs a table of cases
 * under SCOPED_TRACE, so a failing row is named in the output.
 */
#include "documents/FileNameCleaner.h"

#include <gtest/gtest.h>

TEST (FileNameCleaner, LeavesOneNameWithoutSeparatorsOrControlCharacters)
{
    // replacement defaults to an underscore. Only the last case passes an empty one, and that
    // drops the characters instead of swapping them.
    struct Case { const char* name; juce::String text, cleaned, replacement = "_"; };
    // Each unwanted character becomes exactly one replacement: in the controls row, tab, newline,
    // CR, 0x7f and 0x85 give five underscores, two of them side by side before the e. Colons,
    // quotes, tildes, angle brackets, question marks and non-ASCII letters pass through unchanged.
    const Case cases[] = {
        { "plain",            "3-Song",                        "3-Song" },
        { "parent folders",   "../../etc/passwd",              ".._.._etc_passwd" },
        { "backslashes",      "a\\b",                          "a_b" },
        { "controls",         juce::String ("a\tb\nc\rd") + juce::String::charToString (0x7f) + juce::String::charToString (0x85) + "e",
                                                               "a_b_c_d__e" },
        { "letters kept",     juce::String::fromUTF8 ("Caf\xc3\xa9: \"Live\" ~ <1>?"),
                                                               juce::String::fromUTF8 ("Caf\xc3\xa9: \"Live\" ~ <1>?") },
        { "dropped",          juce::String ("../up\\a\tb") + juce::String::charToString (0x85), "..upab", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (FileNameCleaner::clean (c.text, c.replacement), c.cleaned);
    }
}

TEST (FileNameCleaner, NamesFromOutsideTextAreNeverHiddenAndNeverEmpty)
{
    struct Case { const char* name; juce::String text, cleaned; };
    // Only a leading run of dots is replaced: ".._.._tmp" becomes "___.._tmp", so its first two
    // dots are swapped and the later ones kept. Inner and trailing dots survive, as "a..b." shows,
    // and empty text or text of only spaces gives the fallback "Report".
    const Case cases[] = {
        { "plain",          "Ada Lane - Night Drive",  "Ada Lane - Night Drive" },
        { "empty",          "",                        "Report" },
        { "only spaces",    "   ",                     "Report" },
        { "leading dots",   ".._.._tmp_evil: Part_2",  "___.._tmp_evil: Part_2" },
        { "one dot",        ".hidden",                 "_hidden" },
        { "dots inside",    "a..b.",                   "a..b." },
        { "parent folder",  "..",                      "__" },
        { "separator",      "/",                       "_" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (FileNameCleaner::cleanName (c.text, "Report"), c.cleaned);
    }
}

TEST (FileNameCleaner, LongNamesAreCutOnACharacterBoundaryToWhatAFileSystemTakesWithTheEndingKept)
{
    const auto e = juce::String::fromUTF8 ("\xc3\xa9");            // 2 bytes
    const auto note = juce::String::fromUTF8 ("\xf0\x9d\x84\x9e"); // 4 bytes

    struct Case { const char* name; juce::String base, ending, expected; };
    // The rows fit a 255-byte limit: 251 "a" plus ".pdf" is 255 and stays, while 252 loses one.
    // With 2-byte é, 126 of them plus 4 would be 256, so 125 remain (254 bytes). With 4-byte
    // characters 62 remain (252 bytes), since 63 would reach 256. The ending is never cut: 246 + 9
    // bytes of " (12).pdf" is 255.
    const Case cases[] = {
        { "short names stay",          "Ada Lane - Night Drive", ".pdf", "Ada Lane - Night Drive.pdf" },
        { "exactly the limit",         juce::String::repeatedString ("a", 251), ".pdf", juce::String::repeatedString ("a", 251) + ".pdf" },
        { "one byte over",             juce::String::repeatedString ("a", 252), ".pdf", juce::String::repeatedString ("a", 251) + ".pdf" },
        { "two-byte letters",          juce::String::repeatedString (e, 200), ".pdf", juce::String::repeatedString (e, 125) + ".pdf" },
        { "four-byte characters",      juce::String::repeatedString (note, 100), ".rin", juce::String::repeatedString (note, 62) + ".rin" },
        { "a numbered ending is kept", juce::String::repeatedString ("b", 300), " (12).pdf", juce::String::repeatedString ("b", 246) + " (12).pdf" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto fitted = FileNameCleaner::fitName (c.base, c.ending);
        EXPECT_EQ (fitted, c.expected);
        // The bound is in UTF-8 bytes, not characters, which is why the multi-byte rows keep fewer
        // characters than the one-byte ones.
        EXPECT_LE ((int) fitted.getNumBytesAsUTF8(), FileNameCleaner::maximumNameBytes);
    }
}

TEST (FileNameCleaner, AHugeTextGivesANameOfAtMostTheLimitBuiltFromItsStart)
{
    // Five million characters, as a RIN file's title may hold; the name is
    // made from as much of its start as fits, cleaned as any name is.
    const auto huge = "/Intro\t" + juce::String::repeatedString ("x", 5000000);

    // cleanName bounds its result itself: five million characters give a name of exactly the
    // limit, with the leading slash and the tab each turned into one underscore.
    const auto name = FileNameCleaner::cleanName (huge, "Report");
    EXPECT_EQ ((int) name.getNumBytesAsUTF8(), FileNameCleaner::maximumNameBytes);
    EXPECT_TRUE (name.startsWith ("_Intro_xxx"));

    // fileName keeps the prefix and the ending whole and cuts only the cleaned middle, so the name
    // still ends in ".rin".
    const auto albumName = FileNameCleaner::fileName ("01 - ", huge, ".rin");
    EXPECT_EQ ((int) albumName.getNumBytesAsUTF8(), FileNameCleaner::maximumNameBytes);
    EXPECT_TRUE (albumName.startsWith ("01 - _Intro_xxx"));
    EXPECT_TRUE (albumName.endsWith ("x.rin"));

    // The third argument caps the result in characters. Without it nothing is cut, and since each
    // replaced character takes exactly one place, the length equals the input's.
    EXPECT_EQ (FileNameCleaner::clean (huge, "_", 10), "_Intro_xxx");
    EXPECT_EQ (FileNameCleaner::clean (huge).length(), huge.length());
}
