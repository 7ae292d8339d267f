/*
 * Tests the light theme's document window title bar: the image buttons it makes for close,
 * minimise and maximise, how it lays them out, how the maximise button changes its images with its
 * toggle state, and how the bar itself is painted. Buttons are inspected through their normal,
 * over and down images rather than by drawing them. A window that is never shown is passed as the
 * owner for the layout and painting calls.
 */
#include "look/LightTheme.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    // Picks the image that a state would show; down takes precedence over hover.
    juce::Image imageOf (juce::ImageButton& button, bool over, bool down)
    {
        if (down)
            return button.getDownImage();

        return over ? button.getOverImage() : button.getNormalImage();
    }

    // Looks for any bright and nearly grey pixel, which counts as part of the white glyph; the
    // thresholds let anti-aliased edges count as well.
    bool hasWhiteGlyph (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.6f && image.getPixelAt (x, y).getSaturation() < 0.2f)
                    return true;

        return false;
    }

    struct TestWindow : public juce::DocumentWindow
    {
        // The final false keeps the window off the desktop, so no native window is created.
        TestWindow() : juce::DocumentWindow ("Vellum Publisher", juce::Colours::white, juce::DocumentWindow::allButtons, false) {}
    };
}

TEST (TitleBar, CreatesImageButtonsForTheThreeKindsAndAnEmptyOneOtherwise)
{
    LightTheme theme;

    struct Case { const char* name; int type; juce::uint32 overGround; };

    // Close has its own hover ground colour; minimise and maximise share one.
    const Case cases[] = {
        { "close",    juce::DocumentWindow::closeButton,    0xffff0000 },
        { "minimise", juce::DocumentWindow::minimiseButton, 0xff3a3a3a },
        { "maximise", juce::DocumentWindow::maximiseButton, 0xff3a3a3a },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<juce::Button> button (theme.createDocumentWindowButton (c.type));
        auto* imageButton = dynamic_cast<juce::ImageButton*> (button.get());

        ASSERT_NE (imageButton, nullptr);
        EXPECT_TRUE (imageButton->getName().isEmpty());

        for (bool over : { false, true })
        {
            const auto image = imageOf (*imageButton, over, false);
            EXPECT_EQ (image.getWidth(), 45);
            EXPECT_EQ (image.getHeight(), 29);
            EXPECT_TRUE (hasWhiteGlyph (image));
            // Pixel (1, 1) lies in the corner, away from the glyph, so it shows the ground: opaque
            // black when normal and the case's colour when hovered.
            EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), over ? c.overGround : 0xff000000u);
        }

        // For the down image only the width and the glyph are checked; its ground colour is not
        // pinned.
        const auto down = imageOf (*imageButton, false, true);
        EXPECT_EQ (down.getWidth(), 45);
        EXPECT_TRUE (hasWhiteGlyph (down));
    }

    // Any other type code still yields an image button, but one whose normal image is not valid.
    std::unique_ptr<juce::Button> other (theme.createDocumentWindowButton (99));
    auto* otherImageButton = dynamic_cast<juce::ImageButton*> (other.get());
    ASSERT_NE (otherImageButton, nullptr);
    EXPECT_FALSE (otherImageButton->getNormalImage().isValid());
}

TEST (TitleBar, ButtonsAre45WideFromTheRightCloseFirstOrFromTheLeft)
{
    LightTheme theme;
    TestWindow window;
    juce::TextButton minimise, maximise, close;

    // Worked: the bar spans x 10 to 410 and the 45-wide buttons are packed from the right, close
    // at 410 - 45 = 365, then maximise at 320 and minimise at 275.
    theme.positionDocumentWindowButtons (window, 10, 0, 400, 29, &minimise, &maximise, &close, false);
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (365, 0, 45, 29));
    EXPECT_EQ (maximise.getBounds(), juce::Rectangle<int> (320, 0, 45, 29));
    EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (275, 0, 45, 29));

    // With the left-side flag true the order becomes close, minimise, maximise from x = 10, at 10,
    // 55 and 100.
    theme.positionDocumentWindowButtons (window, 10, 0, 400, 29, &minimise, &maximise, &close, true);
    EXPECT_EQ (close.getBounds(), juce::Rectangle<int> (10, 0, 45, 29));
    EXPECT_EQ (minimise.getBounds(), juce::Rectangle<int> (55, 0, 45, 29));
    EXPECT_EQ (maximise.getBounds(), juce::Rectangle<int> (100, 0, 45, 29));
}

TEST (TitleBar, AFullScreenWindowShowsTheRestoreImagesAndLeavingBringsMaximiseBack)
{
    LightTheme theme;
    TestWindow window;
    std::unique_ptr<juce::Button> maximise (theme.createDocumentWindowButton (juce::DocumentWindow::maximiseButton));
    // A reference dynamic_cast throws if the theme made anything other than an image button.
    auto& imageButton = dynamic_cast<juce::ImageButton&> (*maximise);

    auto normalPixels = [&imageButton]
    {
        juce::Array<juce::uint32> pixels;
        const auto image = imageButton.getNormalImage();

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                pixels.add (image.getPixelAt (x, y).getARGB());

        return pixels;
    };

    // Captured before any toggle, so this is the maximise glyph.
    const auto maximiseImage = normalPixels();

    maximise->setToggleState (true, juce::dontSendNotification);
    // Layout runs after the toggle so the theme sees the full-screen state when it sets the
    // images.
    theme.positionDocumentWindowButtons (window, 0, 0, 400, 29, nullptr, maximise.get(), nullptr, false);
    const auto restoreImage = normalPixels();
    EXPECT_NE (restoreImage, maximiseImage);
    // While the window is in the restored state, the down image must match the normal image at
    // (20, 12).
    EXPECT_EQ (imageButton.getDownImage().getPixelAt (20, 12), imageButton.getNormalImage().getPixelAt (20, 12));

    maximise->setToggleState (false, juce::dontSendNotification);
    theme.positionDocumentWindowButtons (window, 0, 0, 400, 29, nullptr, maximise.get(), nullptr, false);
    // Leaving full screen must bring back the maximise image pixel for pixel.
    EXPECT_EQ (normalPixels(), maximiseImage);
}

TEST (TitleBar, BarIsBlackWithTheNameAndNothingWhenEmpty)
{
    LightTheme theme;
    TestWindow window;

    juce::Image image (juce::Image::ARGB, 400, 29, true);
    {
        juce::Graphics g (image);
        // A zero height and then a zero width must each leave the transparent image untouched.
        theme.drawDocumentWindowTitleBar (window, g, 0, 29, 0, 300, nullptr, true);
        theme.drawDocumentWindowTitleBar (window, g, 400, 0, 0, 300, nullptr, true);
    }
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0) << "a zero-sized bar draws nothing";

    {
        juce::Graphics g (image);
        // The title area is 300 wide from x 0, so x 350 lies in the bar beyond the title and must
        // be opaque black.
        theme.drawDocumentWindowTitleBar (window, g, 400, 29, 0, 300, nullptr, true);
    }

    EXPECT_EQ (image.getPixelAt (350, 2).getARGB(), 0xff000000u);

    int litPixels = 0;

    // Only bright pixels inside the 300-wide title area are counted; more than 30 means some of
    // the name's glyphs were drawn.
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 300; ++x)
            litPixels += image.getPixelAt (x, y).getBrightness() > 0.5f ? 1 : 0;

    EXPECT_GT (litPixels, 30) << "the name is drawn in a light colour on the black bar";
}
