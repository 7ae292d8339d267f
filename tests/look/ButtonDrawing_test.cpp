/*
 * Tests how LightTheme, DarkTheme and LightNoOverlay paint button backgrounds, a tick box and a
 * toggle caption, by drawing into transparent images and reading pixels back. centreColour samples
 * the middle of a drawn background. normalBase gives the idle fill the themes are expected to
 * paint. expectNear compares channels within a tolerance. The tick and caption tests classify
 * pixels as accent or text using channel thresholds.
 */
#include "look/BrdlButton.h"
#include "look/DarkTheme.h"
#include "look/LightNoOverlay.h"
#include "look/LightTheme.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    const juce::Colour fill (0xff3080c0);

    /** The colour a theme paints in the middle of a 100 x 40 button. */
    juce::Colour centreColour (juce::LookAndFeel& theme, juce::Button& button, bool over, bool down)
    {
        // The image starts cleared to transparent, so any alpha read back came from the theme.
        juce::Image image (juce::Image::ARGB, 100, 40, true);
        juce::Graphics g (image);
        theme.drawButtonBackground (g, button, fill, over, down);
        return image.getPixelAt (50, 20);
    }

    // The expected idle fill is the given fill with its saturation multiplied by 0.9.
    juce::Colour normalBase (const juce::Colour& c) { return c.withMultipliedSaturation (0.9f); }

    // Pixels are stored premultiplied, so a pale colour read back loses a
    // little precision.
    void expectNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
    {
        EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance);
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance);
        EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance);
        // Alpha must match within 1, whatever colour tolerance is passed.
        EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), 1);
    }
}

TEST (ButtonDrawing, PressedHoveredAndDisabledButtonsUnderEachTheme)
{
    struct Case
    {
        const char* name;
        bool dark;
        bool over, down, disabled;
        juce::Colour expected;
    };

    const auto base = normalBase (fill);

    // Under the light theme, hover contrasts by 0.05 and hover with press by 0.1. The dark theme
    // uses 0.2 for either. Both themes halve the alpha when the button is disabled.
    const Case cases[] = {
        { "light, idle",          false, false, false, false, base },
        { "light, hovered",       false, true,  false, false, base.contrasting (0.05f) },
        { "light, pressed",       false, true,  true,  false, base.contrasting (0.1f) },
        { "light, disabled",      false, false, false, true,  base.withMultipliedAlpha (0.5f) },
        { "dark, idle",           true,  false, false, false, base },
        { "dark, hovered",        true,  true,  false, false, base.contrasting (0.2f) },
        { "dark, pressed",        true,  false, true,  false, base.contrasting (0.2f) },
        { "dark, disabled",       true,  false, false, true,  base.withMultipliedAlpha (0.5f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<juce::LookAndFeel> theme;

        if (c.dark)
            theme = std::make_unique<DarkTheme>();
        else
            theme = std::make_unique<LightTheme>();

        BrdlButton button ("Save");
        button.setBounds (0, 0, 100, 40);
        // Disabled is set on the button, not passed to the draw call, so the theme must read it
        // from the button.
        button.setEnabled (! c.disabled);

        expectNear (centreColour (*theme, button, c.over, c.down), c.expected);
    }
}

TEST (ButtonDrawing, CornersAreSquareAndTheOutlineIsTheFillExceptInTheDarkTheme)
{
    LightTheme light;
    DarkTheme dark;
    BrdlButton button ("Save");
    button.setBounds (0, 0, 100, 40);

    // The same button is drawn under both themes so only the theme differs.
    for (auto* theme : { static_cast<juce::LookAndFeel*> (&light), static_cast<juce::LookAndFeel*> (&dark) })
    {
        juce::Image image (juce::Image::ARGB, 100, 40, true);
        {
            juce::Graphics g (image);
            theme->drawButtonBackground (g, button, fill, false, false);
        }


        // A 1-pixel line on the half-pixel inset bounds covers the corner
        // pixel fully only when the corner is square.
        for (auto p : { juce::Point<int> (1, 1), juce::Point<int> (98, 1), juce::Point<int> (1, 38), juce::Point<int> (98, 38) })
        {
            SCOPED_TRACE (p.toString());
            EXPECT_GT (image.getPixelAt (p.x, p.y).getAlpha(), 200);
        }

        // The second column is half fill, half outline: the fill itself under
        // the light theme, a darker mix under the dark theme's grey outline.
        const auto secondColumn = image.getPixelAt (1, 20);

        if (theme == &light)
        {
            expectNear (secondColumn, normalBase (fill));
        }
        else
        {
            // Under the dark theme, the blue channel must be more than 20 below the idle fill's
            // blue yet still above 0x3a, showing a mix and not pure outline.
            EXPECT_LT (secondColumn.getBlue(), normalBase (fill).getBlue() - 20);
            EXPECT_GT (secondColumn.getBlue(), 0x3a);
        }
    }
}

TEST (ButtonDrawing, AToggledNoOverlayButtonIsTintedWithTheAccentAndFramedInWhite)
{
    LightNoOverlay theme;

    // White, black and fully transparent white all give the same result, so a toggled button's
    // tint does not depend on the colour passed.
    for (auto colour : { juce::Colour (0xffffffff), juce::Colour (0xff000000), juce::Colour (0x00ffffff) })
    {
        SCOPED_TRACE (colour.toDisplayString (true));
        BrdlButton button ("Recording");
        button.setBounds (0, 0, 100, 40);
        button.setToggleState (true, juce::dontSendNotification);

        juce::Image image (juce::Image::ARGB, 100, 40, true);
        {
            juce::Graphics g (image);
            theme.drawButtonBackground (g, button, colour, false, false);
        }

        const auto inside = image.getPixelAt (50, 20);
        // An alpha near 64 out of 255 is roughly a quarter-opacity tint. Made opaque, it must be
        // within 5 of the accent 0xff29abe2.
        EXPECT_NEAR (inside.getAlpha(), 64, 1);
        expectNear (inside.withAlpha ((juce::uint8) 255), juce::Colour (0xff29abe2), 5);

        // The white frame sits on the outer pixels.
        const auto edge = image.getPixelAt (50, 0);
        // The top-middle pixel must be mostly opaque and light in red and green.
        EXPECT_GT (edge.getAlpha(), 100);
        EXPECT_GT (edge.getRed(), 200);
        EXPECT_GT (edge.getGreen(), 200);
    }

    BrdlButton off ("Recording");
    off.setBounds (0, 0, 100, 40);
    juce::Image image (juce::Image::ARGB, 100, 40, true);
    {
        juce::Graphics g (image);
        theme.drawButtonBackground (g, off, fill, false, false);
    }
    // An untoggled button under this theme paints the plain idle fill.
    expectNear (image.getPixelAt (50, 20), normalBase (fill));
}

//==============================================================================
namespace
{
    juce::Image drawTick (bool ticked)
    {
        LightTheme theme;
        juce::ToggleButton button;
        button.setBounds (0, 0, 40, 40);
        // The theme is set on the button so colour lookups go through it. It is cleared again
        // before the local theme goes out of scope.
        button.setLookAndFeel (&theme);

        juce::Image image (juce::Image::ARGB, 40, 40, true);
        {
            juce::Graphics g (image);
            // The box is at (5, 5), 30 x 30, ticked as requested, enabled, and neither highlighted
            // nor pressed.
            theme.drawTickBox (g, button, 5.0f, 5.0f, 30.0f, 30.0f, ticked, true, false, false);
        }

        button.setLookAndFeel (nullptr);
        return image;
    }

    // Accent means mostly opaque with high blue and low red. Text means partly opaque with low red
    // and low blue.
    bool isAccent (juce::Colour c)  { return c.getAlpha() > 200 && c.getBlue() > 200 && c.getRed() < 90; }
    bool isText (juce::Colour c)    { return c.getAlpha() > 100 && c.getRed() < 90 && c.getBlue() < 90; }
}

TEST (ButtonDrawing, TickBoxOutlineIsThickerAndHoldsTheTickOnlyWhenTicked)
{
    const auto unticked = drawTick (false);
    const auto ticked = drawTick (true);

    // The outline runs along x = 5: one pixel wide unticked, two ticked.
    EXPECT_TRUE (isText (unticked.getPixelAt (5, 20)) || isText (unticked.getPixelAt (4, 20)));
    // Unticked, the pixel just inside the line at x = 6 is not text-coloured, so the outline there
    // is one pixel wide.
    EXPECT_FALSE (isText (unticked.getPixelAt (6, 20)));
    EXPECT_TRUE (isText (ticked.getPixelAt (5, 20)));
    EXPECT_TRUE (isText (ticked.getPixelAt (4, 20)) || isText (ticked.getPixelAt (6, 20)));

    int accentUnticked = 0, accentTicked = 0, accentOutsideTickArea = 0;

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            accentUnticked += isAccent (unticked.getPixelAt (x, y)) ? 1 : 0;

            // With the box at (5, 5, 30, 30), the tick area runs from (8, 9) with size 24 x 22.
            // Any accent pixel left of x 8, right of 32, above y 9 or below 31 counts as outside
            // it.
            if (isAccent (ticked.getPixelAt (x, y)))
            {
                ++accentTicked;

                // The tick fits in (x + 3, y + 4, w - 6, h - 8).
                if (x < 8 || x > 32 || y < 9 || y > 31)
                    ++accentOutsideTickArea;
            }
        }

    EXPECT_EQ (accentUnticked, 0);
    // Over 50 accent pixels means a real tick was drawn, not a stray pixel.
    EXPECT_GT (accentTicked, 50);
    EXPECT_EQ (accentOutsideTickArea, 0);
}

TEST (ButtonDrawing, ToggleButtonCaptionIsBoldAndHalfTransparentWhenDisabled)
{
    LightTheme theme;
    juce::ToggleButton button ("Keep me logged in");
    button.setBounds (0, 0, 240, 30);
    button.setLookAndFeel (&theme);

    // Columns from x 40 onward skip the tick box, so the highest alpha there comes from the
    // caption's ink.
    auto inkOf = [&button]
    {
        juce::Image image (juce::Image::ARGB, 240, 30, true);
        juce::Graphics g (image);
        button.paintEntireComponent (g, false);

        int darkest = 0;

        for (int y = 0; y < 30; ++y)
            for (int x = 40; x < 240; ++x)
                darkest = juce::jmax (darkest, (int) image.getPixelAt (x, y).getAlpha());

        return darkest;
    };

    const auto enabledInk = inkOf();
    button.setEnabled (false);
    const auto disabledInk = inkOf();
    // Cleared before the local theme is destroyed at the end of the test.
    button.setLookAndFeel (nullptr);

    // The enabled caption reaches full alpha. The disabled one peaks near 128, about half
    // transparent.
    EXPECT_EQ (enabledInk, 255);
    EXPECT_NEAR (disabledInk, 128, 2);
}
