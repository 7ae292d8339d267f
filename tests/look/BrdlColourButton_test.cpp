/*
 * Tests BrdlColourButton, a text button built from a name, a fill colour, a dark-text flag and a
 * caption colour. The checks cover four things: the name becomes the caption and clicking leaves
 * it untoggled, which caption colour is chosen, how the pressed fill is derived from the colour's
 * saturation, and which pixels a full paint leaves on the outline and inside it. click comes from
 * the message-loop support header.
 */
#include "look/BrdlColourButton.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
    // Colours shared by the cases. darkText is the caption the dark-text flag is expected to
    // force.
    const juce::Colour accent (0xff29abe2);
    const juce::Colour white (0xffffffff);
    const juce::Colour darkText (0xff333434);
}

TEST (BrdlColourButton, ShowsItsNameAsTextAndDoesNotToggle)
{
    BrdlColourButton button ("Get New Version", accent, false, white);

    EXPECT_EQ (button.getName(), "Get New Version");
    EXPECT_EQ (button.getButtonText(), "Get New Version");
    EXPECT_FALSE (button.getClickingTogglesState());

    click (button);
    EXPECT_FALSE (button.getToggleState());
}

TEST (BrdlColourButton, CaptionIsDarkTextOrTheGivenColour)
{
    struct Case { const char* name; bool useDarkText; juce::Colour given; juce::Colour expected; };

    const Case cases[] = {
        { "dark text ignores white",       true,  white,                    darkText                 },
        { "dark text ignores red",         true,  juce::Colour (0xffff0000), darkText                },
        { "white caption",                 false, white,                    white                    },
        { "any other caption",             false, juce::Colour (0x80123456), juce::Colour (0x80123456) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // With the dark-text flag set, the given colour is ignored. Without it, the colour is used
        // unchanged, alpha included. In every case the fill is the accent and both text colour ids
        // agree.
        BrdlColourButton button ("Close", accent, c.useDarkText, c.given);

        EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), c.expected);
        EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId), c.expected);
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), accent);
    }
}

TEST (BrdlColourButton, PressedColourIsTheColourFourTimesAsSaturated)
{
    struct Case { const char* name; juce::Colour colour; };

    const Case cases[] = {
        { "accent blue",      juce::Colour (0xff29abe2) },
        { "pale sand",        juce::Colour (0xffe0d8d0) },
        { "grey",             juce::Colour (0xff616161) },
        { "white",            juce::Colour (0xffffffff) },
        { "half transparent", juce::Colour (0x80c0a0a0) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The pressed fill is the colour with its saturation multiplied by four and capped at 1,
        // keeping brightness, alpha and hue. For accent blue (41, 171, 226), saturation is (226 -
        // 41) / 226, about 0.82, so four times that caps at 1.0. For pale sand (224, 216, 208),
        // about 0.07 becomes about 0.29.
        BrdlColourButton button ("OK", c.colour, false, white);
        const auto on = button.findColour (juce::TextButton::buttonOnColourId);

        EXPECT_NEAR (on.getSaturation(), juce::jmin (1.0f, c.colour.getSaturation() * 4.0f), 0.01f);
        EXPECT_NEAR (on.getBrightness(), c.colour.getBrightness(), 0.01f);
        EXPECT_EQ (on.getAlpha(), c.colour.getAlpha());

        if (c.colour.getSaturation() > 0.0f)
        {
            EXPECT_NEAR (on.getHue(), c.colour.getHue(), 0.01f);
            EXPECT_GT (on.getSaturation(), c.colour.getSaturation());
        }
        else
        {
            // Grey and white have zero saturation, so multiplying it changes nothing and the
            // colour comes back exactly. Their hue means nothing, which is why the hue check sits
            // only in the other branch.
            EXPECT_EQ (on, c.colour);
        }
    }
}

TEST (BrdlColourButton, PaintsASquareOutlineInItsColourOverTheThemesBackground)
{
    // The default look rounds the background's corners, so the corner pixels
    // come from the outline alone.
    const juce::Colour colour (0xff29abe2);
    BrdlColourButton button ("Close", colour, false, white);
    // The eight sampled pixels lie on the outermost ring of these 120 x 40 bounds: the four
    // corners, the middles of the top and bottom, and the middles of the sides.
    button.setBounds (0, 0, 120, 40);

    juce::Image image (juce::Image::ARGB, 120, 40, true);
    {
        juce::Graphics g (image);
        button.paintEntireComponent (g, false);
    }

    const juce::Point<int> edgePixels[] = { { 0, 0 }, { 119, 0 }, { 0, 39 }, { 119, 39 }, { 60, 0 }, { 60, 39 }, { 0, 20 }, { 119, 20 } };

    for (auto p : edgePixels)
    {
        SCOPED_TRACE (p.toString());
        // An exact ARGB match means the outline is fully opaque and unblended at every sampled
        // edge pixel.
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), colour.getARGB());
    }

    // Inside the outline the theme paints the background, not transparency.
    EXPECT_EQ (image.getPixelAt (3, 20).getAlpha(), 255);
}
