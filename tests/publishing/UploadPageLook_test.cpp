#include "publishing/UploadPageHarness.h"
#include "publishing/OptionsComponent.h"

#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

namespace
{
    using namespace UploadFixtures;

    /** A page with two files of one release, a recording image and nine
        release images, as a user would have set it up. */
    struct FilledPage
    {
        FilledPage()
        {
            const auto first = writeRin (home.folder(), "one.rin", { "One", "Roads", "Ada", "2024-03-01", "1", "1" });
            const auto second = writeRin (home.folder(), "two.rin", { "Two", "Roads", "Ada", "2024-03-01", "2", "1" });

            dialogs->answerOpenChooser ({ first, second });
            ui.click ("SELECT RINS");
            EXPECT_TRUE (UploadPageHarness::pumpUntil ([&] { return ui.find ("Release 1") != nullptr; }));

            dialogs->answerOpenChooser ({ writePng (home.folder(), "photo.png", juce::Colours::orange, 40) });
            dialogs->answerQuestion (false);
            ui.click (first.getFullPathName(), "Attach Image");

            juce::Array<juce::File> releaseImages;

            for (int i = 0; i < 9; ++i)
                releaseImages.add (writePng (home.folder(), "image" + juce::String (i) + ".png",
                                             juce::Colour::fromHSV ((float) i / 9.0f, 0.8f, 0.9f, 1.0f), 40));

            dialogs->answerOpenChooser (releaseImages);
            dialogs->answerQuestion (false);
            ui.click ("Release 1", "Attach Images");
            UploadPageHarness::pump();
        }

        juce::Image snapshot()
        {
            return ui.page.createComponentSnapshot (ui.page.getLocalBounds());
        }

        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        UploadPageHarness ui;
    };

    juce::Colour at (const juce::Image& image, juce::Point<int> point)
    {
        return image.getPixelAt (point.x, point.y);
    }
}

TEST (UploadPageLook, SectionsRowsAndButtonsSitWhereTheyBelong)
{
    FilledPage page;
    const auto image = page.snapshot();

    // Two file rows and one release row: the page needs 50 * 2 + 70 + 1075 pixels.
    EXPECT_EQ (page.ui.page.getHeight(), 1245);

    struct Sample { const char* what; juce::Point<int> point; juce::Colour colour; };
    const std::vector<Sample> samples {
        { "page background", { 20, 20 }, juce::Colour (0xffe9e9e9) },
        { "file section surface", { 70, 60 }, juce::Colours::white },
        { "first file row is shaded", { 100 + 200, 165 + 2 }, juce::Colour (0xffededed) },
        { "second file row is not", { 100 + 200, 215 + 2 }, juce::Colours::white },
        { "second file row, without an image, shows the recording icon", { 100 + 10 + 25, 215 + 25 }, juce::Colour (0xff29abe2) },
        { "first file row's thumbnail", { 100 + 25, 165 + 25 }, juce::Colours::orange },
        { "first release row's cover", { 100 + 25, 365 + 25 }, juce::Colour::fromHSV (0.0f, 0.8f, 0.9f, 1.0f) },
        { "\"+2\" square after seven thumbnails", { 110 + 7 * 60 + 3, 365 + 3 }, juce::Colour (0xff777777) },
        { "no eighth thumbnail", { 110 + 8 * 60 + 20, 365 + 25 }, juce::Colour (0xffededed) },
    };

    for (const auto& sample : samples)
    {
        SCOPED_TRACE (sample.what);
        EXPECT_EQ (at (image, sample.point).toString(), sample.colour.toString());
    }

    // The blue buttons: the theme shades them by focus and enabled state.
    for (const auto point : { juce::Point<int> { 105, 95 }, juce::Point<int> { 1080 - 65, 1245 - 100 + 5 } })
    {
        const auto colour = at (image, point);
        EXPECT_GT ((int) colour.getBlue(), (int) colour.getRed() + 60) << point.toString();
    }

    if (auto* folder = std::getenv ("VELLUM_SNAPSHOT_DIR"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile ("upload-page.png"));
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

TEST (UploadPageLook, VerificationOverlayDimsThePageAroundItsBoxInTheVisibleCentre)
{
    FilledPage page;
    page.ui.giveConsents();
    ASSERT_TRUE (page.ui.click ("UPLOAD"));
    ASSERT_TRUE (page.ui.isShown ("Verification"));

    // Scrolled down by 300: the box follows the visible centre (590, 300 + 450).
    page.ui.viewport.setViewPosition (0, 300);
    UploadPageHarness::pump();
    const auto image = page.snapshot();

    const auto dimmed = juce::Colour (0xffe9e9e9).overlaidWith (juce::Colours::black.withAlpha ((juce::uint8) 127));
    EXPECT_NEAR (at (image, { 20, 320 }).getRed(), dimmed.getRed(), 2); // rounding of the blend
    EXPECT_EQ (at (image, { 590 - 200, 750 - 240 }).toString(), juce::Colours::white.toString());
    EXPECT_EQ (page.ui.find ("Verification", "OK")->getBounds(), juce::Rectangle<int> (590 - 125, 750 + 158, 250, 30));

    if (auto* folder = std::getenv ("VELLUM_SNAPSHOT_DIR"))
    {
        juce::FileOutputStream out (juce::File (folder).getChildFile ("verification.png"));
        juce::PNGImageFormat().writeImageToStream (image.getClippedImage ({ 0, 300, 1180, 900 }), out);
    }
}

TEST (UploadPageLook, AnOptionsTextGoesOnInASecondLineWhereOneLineIsTooShort)
{
    // The options panel as wide as on a 1280 by 720 screen, then on a wide one.
    struct Case { int width; bool wraps; };
    const Case cases[] = { { 884, true }, { 1400, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        OptionsComponent options;
        options.setSize (c.width, 200);
        const auto image = options.createComponentSnapshot (options.getLocalBounds());

        // The "Make Private" row is 50 high from y 50; its text starts after
        // the toggle and the title. A single line keeps to the row's middle.
        auto textPixelsIn = [&] (int top, int bottom)
        {
            int count = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 180; x < c.width - 50; ++x)
                    count += image.getPixelAt (x, y).getBrightness() < 0.5f ? 1 : 0;
            return count;
        };

        EXPECT_EQ (textPixelsIn (52, 63) > 0, c.wraps);
        EXPECT_EQ (textPixelsIn (87, 98) > 0, c.wraps);
        EXPECT_GT (textPixelsIn (63, 87), 0);
    }
}

TEST (UploadPageLook, EachOptionsTitleStandsApartFromItsText)
{
    OptionsComponent options;
    options.setSize (1400, 200);
    const auto image = options.createComponentSnapshot (options.getLocalBounds());

    // Each row is 50 high; its title starts after the toggle, 30 in from the
    // row at x 50, and its text follows about 100 further on. Between them
    // runs a strip of blank columns as wide as the gap after "Lock Editing".
    for (const auto& [title, top] : { std::pair { "Make Private", 50 }, std::pair { "Lock Editing", 110 } })
    {
        SCOPED_TRACE (title);
        auto widestBlank = 0, blank = 0;

        for (int x = 80 + 85; x < 80 + 115; ++x)
        {
            auto inked = false;
            for (int y = top; y < top + 50; ++y)
                inked = inked || image.getPixelAt (x, y).getBrightness() < 0.7f;

            blank = inked ? 0 : blank + 1;
            widestBlank = juce::jmax (widestBlank, blank);
        }

        EXPECT_GE (widestBlank, 3);
    }
}
