/*
 * Builds each custom widget inside a page component carrying either the light or the dark theme,
 * paints the page, then destroys the widget before the page's look is detached and the theme is
 * destroyed. Widgets are made through factory lambdas, so every pass gets a fresh instance under
 * its own theme. The paint helper draws into a transparent ARGB image of at least one pixel in
 * each direction.
 */
#include "look/BrdlButton.h"
#include "look/BrdlColourButton.h"
#include "look/ButtonList.h"
#include "look/CountryBox.h"
#include "look/DarkTheme.h"
#include "look/DayBox.h"
#include "look/EditorWithLabel.h"
#include "look/LightButton.h"
#include "look/LightGreyTextButton.h"
#include "look/LightMenuToggleButton.h"
#include "look/LightTextButton.h"
#include "look/LightToggleButton.h"
#include "look/MonthBox.h"
#include "look/RoleCategoryBox.h"
#include "look/SvgWithLabel.h"
#include "look/VellumArtwork.h"
#include "look/VellumRequiredEditor.h"
#include "look/VellumTextEditor.h"
#include "look/YearBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    juce::Image paint (juce::Component& component)
    {
        // jmax (1, ...) keeps the image size valid for a component of zero width or height.
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
        juce::Graphics g (image);
        component.paintEntireComponent (g, false);
        return image;
    }
}

// Every widget is built inside a themed page, drawn, and destroyed before its
// page; none may be left pointing at a look and feel that has gone.
TEST (Widgets, EveryWidgetBuildsDrawsAndDiesUnderEitherTheme)
{
    using Maker = std::function<std::unique_ptr<juce::Component>()>;

    // Each entry pairs a name for the failure trace with a factory; the constructor arguments are
    // ordinary sample values.
    const std::pair<const char*, Maker> makers[] = {
        { "BrdlButton",           [] { return std::make_unique<BrdlButton> ("Save RIN"); } },
        { "BrdlColourButton",     [] { return std::make_unique<BrdlColourButton> ("OK", juce::Colour (0xff29abe2), false, juce::Colours::white); } },
        { "LightButton",          [] { return std::make_unique<LightButton> ("Profiles"); } },
        { "LightMenuToggleButton",[] { return std::make_unique<LightMenuToggleButton> ("Recording"); } },
        { "LightToggleButton",    [] { return std::make_unique<LightToggleButton> ("Participants"); } },
        { "LightTextButton",      [] { return std::make_unique<LightTextButton> ("Equipment"); } },
        { "LightGreyTextButton",  [] { return std::make_unique<LightGreyTextButton> ("Clear"); } },
        { "SvgWithLabel",         [] { return std::make_unique<SvgWithLabel> ("Add Track", VellumArtwork::addIconSvg (1.0f),
                                                                               VellumArtwork::addIconSvg (0.6f), VellumArtwork::addIconSvg (1.0f), 25); } },
        { "SvgButton",            [] { return std::make_unique<SvgButton> (VellumArtwork::trashIconSvg (juce::Colours::black),
                                                                            VellumArtwork::trashIconSvg (juce::Colour (0xff8e8e8e)),
                                                                            VellumArtwork::trashIconSvg (juce::Colours::black), false); } },
        { "ButtonList",           [] { auto list = std::make_unique<ButtonList>();
                                        list->addButton (new juce::TextButton ("a.rin"));
                                        // A null argument here must still let the list build and
                                        // draw.
                                        list->addCloseButton (nullptr);
                                        return list; } },
        { "VellumTextEditor",     [] { return std::make_unique<VellumTextEditor> (true); } },
        { "VellumRequiredEditor", [] { return std::make_unique<VellumRequiredEditor>(); } },
        { "EditorWithLabel",      [] { return std::make_unique<EditorWithLabel<VellumRequiredEditor>> ("Artist", 120); } },
        { "BrdlLabel",            [] { return std::make_unique<BrdlLabel> ("Name", true); } },
        { "YearBox",              [] { return std::make_unique<YearBox> (1); } },
        { "MonthBox",             [] { return std::make_unique<MonthBox>(); } },
        { "DayBox",               [] { return std::make_unique<DayBox>(); } },
        { "CountryBox",           [] { return std::make_unique<CountryBox>(); } },
        { "RoleCategoryBox",      [] { return std::make_unique<RoleCategoryBox>(); } },
    };

    for (const auto& [name, make] : makers)
    {
        SCOPED_TRACE (name);

        for (bool dark : { false, true })
        {
            // Declared before the page, so it is destroyed after the page, since locals are
            // destroyed in reverse order.
            std::unique_ptr<juce::LookAndFeel> theme;

            if (dark)
                theme = std::make_unique<DarkTheme>();
            else
                theme = std::make_unique<LightTheme>();

            juce::Component page;
            page.setLookAndFeel (theme.get());
            page.setBounds (0, 0, 300, 60);

            // Made after the page has its look, so once it is added as a child it draws with the
            // parent's theme.
            auto widget = make();
            page.addAndMakeVisible (*widget);
            widget->setBounds (0, 0, 200, 40);

            const auto image = paint (page);
            // Only the size is checked; what matters is that building and painting under the theme
            // completes.
            EXPECT_EQ (image.getWidth(), 300);

            // Reset before the page drops its look, so no widget outlives the theme it was drawn
            // with.
            widget.reset();
            page.setLookAndFeel (nullptr);
        }
    }
}
