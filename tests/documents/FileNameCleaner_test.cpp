#include "documents/FileNameCleaner.h"

#include <gtest/gtest.h>

TEST (FileNameCleaner, LeavesOneNameWithoutSeparatorsOrControlCharacters)
{
    struct Case { const char* name; juce::String text, cleaned, replacement = "_"; };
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
