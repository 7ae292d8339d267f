/*
 * Checks that the light theme maps fonts to the embedded faces by drawing text into images and
 * counting the pixels that differ from reference renderings. Each test first proves that a
 * reference differs from the system fallback face by more than a threshold, so a zero count later
 * shows that the theme really substituted the face. Helpers render raw text, a whole component, or
 * a label under a given look. A scoped guard installs a default look for the length of a test and
 * sets it back to null when it is destroyed.
 */
#include "look/BrdlColourButton.h"
#include "look/EmbeddedFonts.h"
#include "look/LightTheme.h"

#include <gtest/gtest.h>

namespace
{
    const juce::String sample = "Prepare Credits 2026";

    // Draws the sample in black on a white 360 by 40 RGB image, so two calls with the same face
    // give pixel-identical images.
    juce::Image renderText (const juce::Font& font)
    {
        juce::Image image (juce::Image::RGB, 360, 40, true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (font);
        g.drawText (sample, image.getBounds(), juce::Justification::centredLeft, false);
        return image;
    }

    juce::Image renderComponent (juce::Component& component)
    {
        // The image is sized from the component's bounds, so callers must set bounds first; with a
        // zero size the comparison would count nothing.
        juce::Image image (juce::Image::RGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        // Passing false keeps the component's own alpha level applied while it paints over the
        // white fill.
        component.paintEntireComponent (g, false);
        return image;
    }

    // Loops over the size of a only, so both images are expected to have the same size.
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        int count = 0;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;

        return count;
    }

    /** What the platform draws for a font when nothing maps its name: the
        face that FreeType's font list finds. Built from the face itself, so
        the renderer's glyph cache, which knows fonts by name, keeps it apart
        from the mapped face. */
    juce::Font systemFallbackFont (float height)
    {
        return juce::Font (juce::Font::getDefaultTypefaceForFont (juce::Font (height))).withHeight (height);
    }

    /** Makes a theme the default look for the test's duration. */
    struct ScopedDefaultLook
    {
        // Making the theme the default is what lets fonts drawn outside any component pick up its
        // faces; the destructor sets the default back to null so later tests start from the
        // framework's own look.
        explicit ScopedDefaultLook (juce::LookAndFeel* look) { juce::LookAndFeel::setDefaultLookAndFeel (look); }
        ~ScopedDefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }
    };

    juce::Image renderLabel (juce::LookAndFeel& look, const juce::Font* font)
    {
        // The colours and the empty border are fixed so that the only difference between two
        // renders is the font face.
        juce::Label label ("Title", sample);
        label.setLookAndFeel (&look);
        label.setBounds (0, 0, 360, 40);
        label.setColour (juce::Label::backgroundColourId, juce::Colours::white);
        label.setColour (juce::Label::textColourId, juce::Colours::black);
        label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
        label.setBorderSize ({});

        // With null, the look's own label font decides the face; otherwise the given font is
        // forced, which gives a reference to compare against.
        if (font != nullptr)
            label.setFont (*font);

        auto image = renderComponent (label);
        // The look is detached before the label is destroyed, so the label never points at a look
        // that is gone.
        label.setLookAndFeel (nullptr);
        return image;
    }
}

TEST (ThemeFonts, PlainFontsDrawInMontserratOnceTheThemeIsTheDefaultLook)
{
    const auto systemFallback = renderText (systemFallbackFont (20.0f));
    const auto embedded = renderText (getMontserratRegularFont().withHeight (20.0f));
    // Requiring more than 100 differing pixels guards against a system whose fallback looks the
    // same as the embedded face, where the later checks would prove nothing.
    ASSERT_GT (differingPixels (systemFallback, embedded), 100) << "the system face must differ for this test to mean anything";

    LightTheme theme;
    // Must stay alive through the cases below, because renderText draws outside any component and
    // relies on the default look.
    ScopedDefaultLook scoped (&theme);

    struct Case { const char* name; juce::Font font; juce::Font face; };

    // Each case pairs a font as a caller would write it with the embedded face it should resolve
    // to: a bare height, a Montserrat family with a style, and the DIN family by its name.
    const Case cases[] = {
        { "height only",           juce::Font (20.0f),                                       getMontserratRegularFont().withHeight (20.0f) },
        { "named Montserrat bold", juce::Font ("Montserrat", "Bold", 20.0f),                 getMontserratBoldFont().withHeight (20.0f) },
        { "named SemiBold",        juce::Font ("Montserrat", "SemiBold", 20.0f),             getMontserratSemiBoldFont().withHeight (20.0f) },
        { "DIN name",              juce::Font ("Alte DIN 1451 Mittelschrift gepraegt", 20.0f, juce::Font::plain), getAlteDinFont().withHeight (20.0f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto drawn = renderText (c.font);
        // Zero differing pixels means the mapped face is drawn exactly; the second check makes
        // sure it is not the fallback face.
        EXPECT_EQ (differingPixels (drawn, renderText (c.face)), 0);
        EXPECT_GT (differingPixels (drawn, systemFallback), 100);
    }
}

TEST (ThemeFonts, LabelsAndColourButtonsDrawInTheEmbeddedFaces)
{
    LightTheme theme;
    juce::LookAndFeel_V4 plain;

    const auto semiBold = getMontserratSemiBoldFont().withHeight (20.0f);
    const auto system = systemFallbackFont (20.0f);

    // No font is set, so this shows the theme's default label face, which must match Montserrat
    // SemiBold at 20.
    const auto themed = renderLabel (theme, nullptr);
    EXPECT_EQ (differingPixels (themed, renderLabel (plain, &semiBold)), 0);
    EXPECT_GT (differingPixels (themed, renderLabel (plain, &system)), 100);

    // The button's caption face comes from the theme's text-button font, which the subclass below
    // overrides to compare against.
    BrdlColourButton button ("Export PDF", juce::Colour (0xff29abe2), false, juce::Colours::white);
    button.setBounds (0, 0, 200, 40);
    button.setLookAndFeel (&theme);
    const auto dinCaption = renderComponent (button);

    // The same button drawn by a theme that gives every button Montserrat.
    struct MontserratButtons : public LightTheme
    {
        juce::Font getTextButtonFont (juce::TextButton&, int) override { return getMontserratRegularFont().withHeight (20.0f); }
    } montserrat;

    button.setLookAndFeel (&montserrat);
    const auto montserratCaption = renderComponent (button);
    button.setLookAndFeel (nullptr);

    // The threshold is lower than for the sample because the caption text is shorter; any clear
    // difference shows that the themed button does not use Montserrat regular.
    EXPECT_GT (differingPixels (dinCaption, montserratCaption), 50);
}

TEST (ThemeFonts, ArialDrawsInABoldFaceEvenWhereTheSystemHasNoArial)
{
    // The loaded-file list numbers its rows in bold Arial 12.
    const auto installed = juce::Font::findAllTypefaceNames();

    // Without any of these families installed there is no bold face to find, so the test is
    // skipped instead of failing.
    if (! installed.contains ("Arial") && ! installed.contains ("Liberation Sans") && ! installed.contains ("Nimbus Sans"))
        GTEST_SKIP() << "no Arial nor a face with its metrics is installed";

    LightTheme theme;
    const auto face = theme.getTypefaceForFont (juce::Font ("Arial", 12.0f, juce::Font::bold));

    ASSERT_NE (face, nullptr);
    EXPECT_TRUE (face->getName().isNotEmpty());
    // The style string is printed on failure to show which face was picked.
    EXPECT_TRUE (face->getStyle().containsIgnoreCase ("Bold")) << face->getStyle();
}
