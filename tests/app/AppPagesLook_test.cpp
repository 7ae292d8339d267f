/*
 * Renders the login card, the header bar, the settings page and the rename box under LightTheme at
 * fixed sizes. Each test then checks single pixels against expected colours and counts the pixels
 * in chosen areas that pass a colour test. The login and settings tests also run under a
 * TemporaryHome. keepSnapshot writes a PNG only when VELLUM_SNAPSHOT_DIR is set and never affects
 * the outcome. The counts are lower bounds, so small shifts of text or anti-aliasing still pass.
 */
#include "app/Header.h"
#include "app/LoginContainer.h"
#include "app/OkCancelBoxWithEditor.h"
#include "app/SettingsContainer.h"

#include "AppTestHelpers.h"
#include "look/LightTheme.h"
#include "support/PixelSamples.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
    const juce::Colour white (0xffffffff);
    const juce::Colour pageGrey (0xffe9e9e9);
    const juce::Colour frameGrey (0xff777777);
    const juce::Colour headerGrey (0xff616161);
    const juce::Colour accent (0xff29abe2);
    const juce::Colour dark (0xff3a3a3a);

    // Visits every pixel of the area row by row and counts those that matches accepts; an area of
    // 10 by 5 tests 50 pixels.
    int pixelsOf (const juce::Image& image, juce::Rectangle<int> area, std::function<bool (juce::Colour)> matches)
    {
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += matches (image.getPixelAt (x, y)) ? 1 : 0;

        return count;
    }

    // Requires alpha ff, so a pixel with any transparency is not counted even when it is dark.
    bool isDarkText (juce::Colour c) { return c.getBrightness() < 0.4f && c.getAlpha() == 0xff; }
    // Strong blue with little red; the accent (red 29, blue e2) passes.
    bool isBlue (juce::Colour c)     { return c.getBlue() > 0xc0 && c.getRed() < 0x70; }
}

TEST (AppPagesLook, LoginCardOverTheDimmedWindow)
{
    ScopedDefaultTheme<LightTheme> defaultTheme;
    TemporaryHome home;

    // The card over a white window, as the user sees it.
    struct WhiteWindow final : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
    } window;

    // The view fills the whole 1000 by 700 window, so every sampled point below is in window
    // coordinates.
    window.setBounds (0, 0, 1000, 700);
    LoginContainer view (nullptr);
    window.addAndMakeVisible (view);
    view.setBounds (window.getLocalBounds());
    keepSnapshot (window, "login.png");

    const juce::Colour dimmed (0xff262626);   // white under black at opacity d9
    expectPixels (window, {
        { "dimmed window", { 20, 20 }, dimmed },
        { "dimmed beside the card", { 270, 350 }, dimmed },
        { "card", { 300, 580 }, white },
        { "rounded corner left dimmed", { 276, 101 }, dimmed },
        { "e-mail field", { 300, 330 }, juce::Colour (0xffd3d3d3) },
    });

    const auto image = window.createComponentSnapshot (window.getLocalBounds());
    EXPECT_GT (pixelsOf (image, { 335, 160, 330, 80 }, [] (juce::Colour c) { return c == accent; }), 500);
    EXPECT_GT (pixelsOf (image, { 295, 290, 200, 25 }, isDarkText), 20);
    // The area holds 100 by 50 = 5000 pixels; more than 3000 means over 60 percent of them must be
    // blue.
    EXPECT_GT (pixelsOf (image, { 605, 425, 100, 50 }, isBlue), 3000);
}

TEST (AppPagesLook, HeaderBarWithItsNameAndButtons)
{
    ScopedDefaultTheme<LightTheme> defaultTheme;
    Header header;
    // The bar is sampled at y 3 and y 62, near both edges of its 65-pixel height.
    header.setBounds (0, 0, 1000, 65);
    header.setPageHeading ("Prepare Credits");
    header.setFileName ("My Song");
    header.setUserName ("Ada Lovelace");
    keepSnapshot (header, "header.png");

    expectPixels (header, { { "bar", { 400, 3 }, headerGrey }, { "bar bottom", { 700, 62 }, headerGrey } });

    const auto image = header.createComponentSnapshot (header.getLocalBounds());
    // Brightness above 0.8 accepts white and near-white text or shapes on the grey bar.
    const auto isLight = [] (juce::Colour c) { return c.getBrightness() > 0.8f; };
    EXPECT_GT (pixelsOf (image, { 20, 15, 200, 35 }, isLight), 50);      // heading
    EXPECT_GT (pixelsOf (image, { 920, 12, 70, 40 }, isLight), 100);     // account picture
    // Looser than isBlue: red may reach 0x8f in place of 0x6f.
    EXPECT_GT (pixelsOf (image, { 700, 10, 210, 22 }, [] (juce::Colour c) { return c.getBlue() > 0xc0 && c.getRed() < 0x90; }), 20);
}

TEST (AppPagesLook, SettingsPageBoxesAndVersionLine)
{
    ScopedDefaultTheme<LightTheme> defaultTheme;
    TemporaryHome home;
    SettingsContainer page;
    page.setBounds (0, 0, 1000, 600);
    keepSnapshot (page, "settings.png");

    expectPixels (page, {
        { "page", { 20, 20 }, pageGrey },
        { "profiles box frame", { 50, 50 }, frameGrey },
        { "profiles box", { 600, 70 }, white },
        { "folder box frame", { 949, 300 }, frameGrey },
        { "folder box", { 900, 215 }, white },
    });

    const auto image = page.createComponentSnapshot (page.getLocalBounds());
    // Each area is 170 by 40 = 6800 pixels, so more than 4000 means about 59 percent blue.
    EXPECT_GT (pixelsOf (image, { 100, 110, 170, 40 }, isBlue), 4000);     // the two buttons
    EXPECT_GT (pixelsOf (image, { 280, 110, 170, 40 }, isBlue), 4000);
    EXPECT_GT (pixelsOf (image, { 100, 75, 150, 20 }, isDarkText), 30);  // "Role Profiles"
    // Looks through the full-width bottom 100 rows of the 600-pixel page.
    EXPECT_GT (pixelsOf (image, { 0, 500, 1000, 100 }, isDarkText), 200); // version line
}

TEST (AppPagesLook, RenameBoxFramedInDarkGrey)
{
    ScopedDefaultTheme<LightTheme> defaultTheme;
    OkCancelBoxWithEditor box;
    box.setBounds (0, 0, 400, 250);
    box.setText ("My Song");
    keepSnapshot (box, "rename.png");

    // x 1 and y 248 lie within two pixels of the left and bottom edges of the 400 by 250 box,
    // while 15,15 lies inside the frame.
    expectPixels (box, {
        { "frame", { 1, 125 }, dark },
        { "frame bottom", { 200, 248 }, dark },
        { "inside", { 15, 15 }, white },
    });
}
