/*
 * Checks the update notifier's layout, drawing and link handling. The layout tests set bounds,
 * find the two buttons by name among its children and compare a snapshot pixel by pixel: a
 * half-transparent black backdrop over the whole area, a white 450 by 500 panel centred in it,
 * blue buttons and dark text. The link test clicks Get New Version with scripted dialogs
 * installed, checks which addresses open and which address an error names otherwise, then that
 * Close hides the notifier.
 */
#include "app/UpdateNotifier.h"

#include "service/ServiceAddress.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // Compared exactly: the button blue, the panel white and the text grey, whose green and blue
    // are both 0x34.
    const juce::Colour accent (0xff29abe2);
    const juce::Colour white (0xffffffff);
    const juce::Colour darkText (0xff333434);

    // Searches direct children only and returns the first with that name; a match that is not a
    // Button, or no match, gives nullptr.
    juce::Button* buttonNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
            if (child->getName() == name)
                return dynamic_cast<juce::Button*> (child);

        return nullptr;
    }

    /** The notifier drawn as the user sees it, at its own size. */
    juce::Image snapshotOf (UpdateNotifier& notifier, const char* pngName)
    {
        // With the local bounds and scale 1.0 each image pixel is one component unit, so test
        // coordinates are the notifier's own.
        auto image = notifier.createComponentSnapshot (notifier.getLocalBounds(), true, 1.0f);

        // VELLUM_SNAPSHOT_DIR=/some/folder keeps the picture for a look by eye.
        if (const auto* folder = std::getenv ("VELLUM_SNAPSHOT_DIR"))
        {
            juce::PNGImageFormat png;
            const auto file = juce::File (folder).getChildFile (pngName);
            // JUCE's file output stream writes at the end of an existing file, so the old picture
            // is deleted first rather than appended to.
            file.deleteFile();

            if (auto out = file.createOutputStream())
                png.writeImageToStream (image, *out);
        }

        return image;
    }

    bool isBackdrop (juce::Colour c)
    {
        // Pure black at about half alpha; 0x7e to 0x80 are accepted to allow for rounding.
        return std::abs ((int) c.getAlpha() - 0x7f) <= 1 && c.getRed() == 0 && c.getGreen() == 0 && c.getBlue() == 0;
    }

    /** Pixels of text in a box of the snapshot: the text colour, or an
        antialiased edge of it that is still dark and grey. */
    int darkPixelsIn (const juce::Image& image, juce::Rectangle<int> box)
    {
        int count = 0;

        for (int y = box.getY(); y < box.getBottom(); ++y)
        {
            for (int x = box.getX(); x < box.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);

                // Opaque, every channel below 0x80, green within 8 of blue: darkText (0x33, 0x34,
                // 0x34) passes, while the accent (green 0xab) and white fail.
                if (c.getAlpha() == 0xff && c.getRed() < 0x80 && c.getGreen() < 0x80 && c.getBlue() < 0x80
                    && std::abs (c.getGreen() - c.getBlue()) < 8)
                    ++count;
            }
        }

        return count;
    }
}

TEST (UpdateNotifier, PanelButtonsAndTextsSitWhereTheyBelongAt800By600)
{
    UpdateNotifier notifier;
    notifier.setMessage ("Version 2.1 is here. It brings faster uploads and a new report layout.");
    // At 800 by 600 the centre is (400, 300), so the 450 by 500 panel spans x 175 to 625 and y 50
    // to 550.
    notifier.setBounds (0, 0, 800, 600);

    auto* getNewVersion = buttonNamed (notifier, "Get New Version");
    auto* close = buttonNamed (notifier, "Close");
    ASSERT_NE (getNewVersion, nullptr);
    ASSERT_NE (close, nullptr);
    // Buttons sit 100 below the centre; Get New Version starts at 400 − 175 = 225 and Close at 400
    // + 55 = 455, leaving a gap from 405 to 454.
    EXPECT_EQ (getNewVersion->getBounds(), juce::Rectangle<int> (225, 400, 180, 50));
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (455, 400, 120, 50));
    EXPECT_TRUE (getNewVersion->isVisible());
    EXPECT_TRUE (close->isVisible());

    const auto image = snapshotOf (notifier, "UpdateNotifier-800x600.png");
    ASSERT_EQ (image.getWidth(), 800);
    ASSERT_EQ (image.getHeight(), 600);

    struct Spot { const char* name; int x, y; bool panel; };
    // Each pair of spots straddles an edge, skipping the edge pixel itself, which antialiasing may
    // blend; the corner spots show the corners are rounded.
    const Spot spots[] = {
        { "top left of the window",        5,   5,   false },
        { "bottom right of the window",    795, 595, false },
        { "left of the panel",             174, 300, false },
        { "left edge of the panel",        176, 300, true  },
        { "right edge of the panel",       623, 300, true  },
        { "right of the panel",            626, 300, false },
        // As large as the log-in card (450 by 500), which it hides whole.
        { "above the panel",               400, 49,  false },
        { "top edge of the panel",         400, 51,  true  },
        { "bottom edge of the panel",      400, 548, true  },
        { "below the panel",               400, 551, false },
        { "rounded top left corner",       177, 52,  false },
        { "inside the top left rounding",  190, 65,  true  },
        { "rounded bottom right corner",   622, 547, false },
        { "above the title",               400, 120, true  },
        { "between the buttons",           430, 425, true  },
    };

    for (const auto& spot : spots)
    {
        SCOPED_TRACE (spot.name);
        const auto pixel = image.getPixelAt (spot.x, spot.y);

        if (spot.panel)
            EXPECT_EQ (pixel, white) << pixel.toString();
        else
            EXPECT_TRUE (isBackdrop (pixel)) << pixel.toString();
    }

    struct ButtonEdge { const char* name; int x, y; };
    // The outermost pixel on each side, such as 404 = 225 + 180 − 1, is the accent exactly, so the
    // outline lies crisply on the pixel grid.
    const ButtonEdge edges[] = {
        { "Get New Version, left",   225, 425 },
        { "Get New Version, right",  404, 425 },
        { "Get New Version, top",    300, 400 },
        { "Get New Version, bottom", 300, 449 },
        { "Close, left",             455, 425 },
        { "Close, right",            574, 425 },
        { "Close, top",              470, 400 },
        { "Close, bottom",           470, 449 },
    };

    for (const auto& edge : edges)
    {
        SCOPED_TRACE (edge.name);
        EXPECT_EQ (image.getPixelAt (edge.x, edge.y), accent);
    }

    // One pixel beyond each button's left and right is still panel white, so the outline does not
    // spread outward.
    EXPECT_EQ (image.getPixelAt (224, 425), white);
    EXPECT_EQ (image.getPixelAt (405, 425), white);
    EXPECT_EQ (image.getPixelAt (454, 425), white);
    EXPECT_EQ (image.getPixelAt (575, 425), white);

    // Inside, the buttons are filled in their blue.
    for (const auto& inside : { juce::Point<int> (230, 404), juce::Point<int> (460, 445) })
    {
        const auto pixel = image.getPixelAt (inside.x, inside.y);
        // A hue within 0.02 of the accent and saturation above one half allow lighter or darker
        // blue, but not white or grey.
        EXPECT_NEAR (pixel.getHue(), accent.getHue(), 0.02f) << pixel.toString();
        EXPECT_GT (pixel.getSaturation(), 0.5f) << pixel.toString();
    }

    // The title sits at the bottom of its box, the message in the middle of
    // its own, both in the text colour.
    EXPECT_EQ (darkPixelsIn (image, { 175, 101, 450, 50 }), 0);
    // The text bands, y 160 to 200 for the title and 280 to 320 for the message, need only 500 and
    // 300 dark pixels, so text is proven present without pinning the font.
    EXPECT_GT (darkPixelsIn (image, { 175, 160, 450, 40 }), 500);
    EXPECT_EQ (darkPixelsIn (image, { 175, 200, 450, 80 }), 0);
    EXPECT_GT (darkPixelsIn (image, { 175, 280, 450, 40 }), 300);
    EXPECT_EQ (darkPixelsIn (image, { 175, 320, 450, 80 }), 0);

    // The bold title has solid strokes in exactly the text colour.
    int solid = 0;
    // Antialiased edges are blends, so only stroke interiors match darkText exactly; more than 200
    // such pixels show solid strokes.
    for (int y = 160; y < 200; ++y)
        for (int x = 175; x < 625; ++x)
            solid += image.getPixelAt (x, y) == darkText ? 1 : 0;
    EXPECT_GT (solid, 200);
}

TEST (UpdateNotifier, LayoutFollowsTheHalvesOfItsSizeRoundedDown)
{
    UpdateNotifier notifier;
    // Odd sizes test the rounding: 1001 / 2 = 500 and 701 / 2 = 350, so the panel spans x 275 to
    // 725, the buttons sit at y 450, Get New Version at 500 − 175 = 325 and Close at 500 + 55 =
    // 555.
    notifier.setBounds (0, 0, 1001, 701);

    EXPECT_EQ (buttonNamed (notifier, "Get New Version")->getBounds(), juce::Rectangle<int> (325, 450, 180, 50));
    EXPECT_EQ (buttonNamed (notifier, "Close")->getBounds(), juce::Rectangle<int> (555, 450, 120, 50));

    const auto image = snapshotOf (notifier, "UpdateNotifier-1001x701.png");
    // Pixels either side of the edges at 275 and 725 confirm the panel follows the rounded-down
    // centre.
    EXPECT_EQ (image.getPixelAt (276, 350), white);
    EXPECT_TRUE (isBackdrop (image.getPixelAt (274, 350)));
    EXPECT_EQ (image.getPixelAt (723, 350), white);
    EXPECT_TRUE (isBackdrop (image.getPixelAt (726, 350)));
}

TEST (UpdateNotifier, GetNewVersionOpensOnlyHttpsLinksNamesTheWholeAddressItCouldNotOpenAndCloseHides)
{
    const auto pageNotOpened = [] (const juce::String& address)
    {
        return "The page could not be opened. Please visit " + address + " to download the latest version";
    };

    // named is the address the error must show: the link itself when an https link fails to open,
    // the service's root when the link is refused.
    struct Case { const char* name; juce::String link; bool browserStarts; bool opened; juce::String named; };
    // Only https opens; plain http, even to loopback, an empty link, script, file and a link with
    // a user-name part before @ are refused before any browser is tried.
    const Case cases[] = {
        { "https",                "https://credits.vellum.example/download?v=2.1", true,  true,  {} },
        { "https, no browser",    "https://credits.vellum.example:8443/download?v=2.1", false, false,
                                  "https://credits.vellum.example:8443/download?v=2.1" },
        { "plain http",           "http://credits.vellum.example/download",        true,  false, serviceRootUrl() },
        { "plain http, loopback", "http://127.0.0.1:8080/download",                true,  false, serviceRootUrl() },
        { "empty",                "",                                              true,  false, serviceRootUrl() },
        { "script",               "javascript:alert(1)",                           true,  false, serviceRootUrl() },
        { "local file",           "file:///usr/bin/xterm",                         true,  false, serviceRootUrl() },
        { "user name",            "https://credits.vellum.example@evil.example/",  true,  false, serviceRootUrl() },
    };

    // The service's address is named whole, scheme and all, not only its host.
    ASSERT_TRUE (serviceRootUrl().startsWith ("http"));

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // dialogs records the links opened and the messages shown during this case.
        ScriptedDialogs::Installation dialogs;
        UpdateNotifier notifier;
        notifier.setBounds (0, 0, 800, 600);
        notifier.setVisible (true);
        notifier.setLink (juce::URL::createWithoutParsing (c.link));

        // refuseLinks makes opening a link fail, as when no browser starts.
        if (! c.browserStarts)
            dialogs->refuseLinks();

        click (*buttonNamed (notifier, "Get New Version"));

        // Get New Version leaves the notifier shown whatever the outcome; only Close hides it.
        EXPECT_TRUE (notifier.isVisible());

        if (c.opened)
        {
            EXPECT_EQ (dialogs->openedLinks(), juce::StringArray (c.link));
            EXPECT_TRUE (dialogs->messages().empty());
        }
        else
        {
            EXPECT_TRUE (dialogs->openedLinks().isEmpty());
            // A failure shows exactly one box, with no icon, this title and the whole address.
            const std::vector<ScriptedDialogs::Message> expected {
                { juce::MessageBoxIconType::NoIcon, "An error occurred", pageNotOpened (c.named) }
            };
            EXPECT_EQ (dialogs->messages(), expected);
        }

        click (*buttonNamed (notifier, "Close"));
        EXPECT_FALSE (notifier.isVisible());
    }
}
