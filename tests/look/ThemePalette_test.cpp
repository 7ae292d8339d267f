/*
 * Pins each palette accessor to an exact ARGB value, so a change to any theme colour fails here
 * with that colour's name in the trace.
 */
#include "look/ThemePalette.h"

#include <gtest/gtest.h>

TEST (ThemePalette, HoldsTheColoursOfTheLook)
{
    struct Case { const char* name; juce::Colour colour; juce::uint32 argb; };

    const Case cases[] = {
        { "white",           ThemePalette::white(),         0xffffffff },
        { "text",            ThemePalette::text(),          0xff333434 },
        { "accent",          ThemePalette::accent(),        0xff29abe2 },
        { "page grey",       ThemePalette::pageGrey(),      0xffe9e9e9 },
        { "frame grey",      ThemePalette::frameGrey(),     0xff777777 },
        { "header grey",     ThemePalette::headerGrey(),    0xff616161 },
        { "dark",            ThemePalette::dark(),          0xff3a3a3a },
        { "dark on",         ThemePalette::darkOn(),        0xff484848 },
        { "black",           ThemePalette::black(),         0xff000000 },
        { "off-white",       ThemePalette::offWhite(),      0xfff1f2f2 },
        { "dark label text", ThemePalette::darkLabelText(), 0xffeff0f1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Comparing the packed ARGB value checks alpha as well, so every colour must also be fully
        // opaque.
        EXPECT_EQ (c.colour.getARGB(), c.argb);
    }
}
