#include "reports/WinAnsiText.h"

#include <gtest/gtest.h>

TEST (WinAnsiText, ConvertsToTheBytesOfTheDeclaredEncoding)
{
    struct Case { const char* name; juce::String text; std::string expected; };

    const Case cases[] =
    {
        { "ascii passes unchanged",   "Name: (A&B) \\ ~", "Name: (A&B) \\ ~" },
        { "latin-1 letters",          juce::CharPointer_UTF8 ("Beyonc\xc3\xa9 Sigur R\xc3\xb3s"), "Beyonc\xe9 Sigur R\xf3s" },
        { "euro and dashes",          juce::CharPointer_UTF8 ("\xe2\x82\xac \xe2\x80\x93 \xe2\x80\x94"), "\x80 \x96 \x97" },
        { "curly quotes",             juce::CharPointer_UTF8 ("\xe2\x80\x98x\xe2\x80\x99 \xe2\x80\x9cy\xe2\x80\x9d"), "\x91x\x92 \x93y\x94" },
        { "characters it lacks",      juce::CharPointer_UTF8 ("\xe6\x97\xa5\xf0\x9f\x8e\xb5\xc4\x81"), "???" },
        { "empty",                    {}, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (toWinAnsi (c.text), c.expected);
    }
}
