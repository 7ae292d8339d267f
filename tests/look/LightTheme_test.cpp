/*
 * Tests the light and dark themes and their subclasses: their colour tables, the fonts they pick
 * for buttons, labels, combo boxes, alert windows and popup menus, and how they map font names to
 * the embedded faces. expectColours checks each colour ID both for being set by the theme itself
 * and for its exact ARGB value. faceOf reduces a font to its typeface pointer, so comparisons
 * check which embedded face is used rather than its name. The last tests draw an AlertWindow and
 * check where the icon's pixels fall, and check that a combo box's value label shrinks to fit
 * narrow boxes and long values.
 */
#include "look/BrdlColourButton.h"
#include "look/BrdlComboBox.h"
#include "look/BrdlLabel.h"
#include "look/ComboBoxesWithLabel.h"
#include "look/DarkTheme.h"
#include "look/EditorWithLabel.h"
#include "look/EmbeddedFonts.h"
#include "look/LightButton.h"
#include "look/LightNoOverlay.h"
#include "look/LightTextButton.h"
#include "look/LightTheme.h"
#include "look/RequiredComboBox.h"
#include "look/VellumRequiredEditor.h"
#include "look/VellumTextEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    // One expected colour: a trace name, a JUCE colour ID and an ARGB value.
    struct ColourRow
    {
        const char* name;
        int colourId;
        juce::uint32 argb;
    };

    // isColourSpecified fails for colours that only fall back to the look and feel defaults, so
    // every row must be set by the theme itself.
    void expectColours (juce::LookAndFeel& theme, std::initializer_list<ColourRow> rows)
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            EXPECT_TRUE (theme.isColourSpecified (row.colourId));
            EXPECT_EQ (theme.findColour (row.colourId).getARGB(), row.argb);
        }
    }

    // Fonts sharing one typeface give the same pointer, so EXPECT_EQ on it checks the face and not
    // just the family name.
    juce::Typeface* faceOf (const juce::Font& font)
    {
        return font.getTypefacePtr().get();
    }
}

//==============================================================================
TEST (LightTheme, SetsEveryColourOfItsTable)
{
    LightTheme theme;

    expectColours (theme, {
        { "button",                  juce::TextButton::buttonColourId,                  0xffffffff },
        { "button on",               juce::TextButton::buttonOnColourId,                0xffffffff },
        { "button text off",         juce::TextButton::textColourOffId,                 0xff333434 },
        { "button text on",          juce::TextButton::textColourOnId,                  0xff333434 },
        { "toggle text",             juce::ToggleButton::textColourId,                  0xff333434 },
        { "tick",                    juce::ToggleButton::tickColourId,                  0xff29abe2 },
        { "tick disabled",           juce::ToggleButton::tickDisabledColourId,          0xff333434 },
        { "editor background",       juce::TextEditor::backgroundColourId,              0xffffffff },
        { "editor text",             juce::TextEditor::textColourId,                    0xff333434 },
        { "scroll-bar thumb",        juce::ScrollBar::thumbColourId,                    0xff29abe2 },
        { "scroll-bar track",        juce::ScrollBar::trackColourId,                    0xffffffff },
        { "scroll-bar background",   juce::ScrollBar::backgroundColourId,               0xffffffff },
        { "combo background",        juce::ComboBox::backgroundColourId,                0xffffffff },
        { "combo text",              juce::ComboBox::textColourId,                      0xff333434 },
        { "combo arrow",             juce::ComboBox::arrowColourId,                     0xff29abe2 },
        { "menu background",         juce::PopupMenu::backgroundColourId,               0xffffffff },
        { "menu text",               juce::PopupMenu::textColourId,                     0xff333434 },
        { "menu highlight",          juce::PopupMenu::highlightedBackgroundColourId,    0xff29abe2 },
        { "menu highlighted text",   juce::PopupMenu::highlightedTextColourId,          0xfff1f2f2 },
        { "label background",        juce::Label::backgroundColourId,                   0xffffffff },
        { "label text",              juce::Label::textColourId,                         0xff333434 },
    });
}

// Only these eight colours are checked for the dark theme; its editor colours match the light
// theme's.
TEST (DarkTheme, SetsEveryColourOfItsTable)
{
    DarkTheme theme;

    expectColours (theme, {
        { "button",              juce::TextButton::buttonColourId,        0xff3a3a3a },
        { "button on",           juce::TextButton::buttonOnColourId,      0xff484848 },
        { "button text off",     juce::TextButton::textColourOffId,       0xfff1f2f2 },
        { "button text on",      juce::TextButton::textColourOnId,        0xfff1f2f2 },
        { "label background",    juce::Label::backgroundColourId,         0xff3a3a3a },
        { "label text",          juce::Label::textColourId,               0xffeff0f1 },
        { "editor background",   juce::TextEditor::backgroundColourId,    0xffffffff },
        { "editor text",         juce::TextEditor::textColourId,          0xff333434 },
    });
}

// The label background differs by subclass, and LightNoOverlay keeps the light theme's white
// button colour.
TEST (LightTheme, SubclassesChangeOnlyTheLabelBackground)
{
    LightNoOverlay noOverlay;
    LightTextButton::Theme textButtonTheme;
    LightButton::ButtonTheme buttonTheme;

    expectColours (noOverlay, { { "no overlay label", juce::Label::backgroundColourId, 0x00000000 },
                                { "no overlay button", juce::TextButton::buttonColourId, 0xffffffff } });
    expectColours (textButtonTheme, { { "text button label", juce::Label::backgroundColourId, 0x00000000 } });
    expectColours (buttonTheme, { { "light button label", juce::Label::backgroundColourId, 0xffffffff } });
}

//==============================================================================
TEST (LightTheme, TextButtonFontsFollowTheTheme)
{
    // makeTheme builds a fresh theme for each case; colourButton picks a BrdlColourButton instead
    // of a plain TextButton.
    struct Case { const char* name; std::function<std::unique_ptr<juce::LookAndFeel>()> makeTheme; bool colourButton; juce::Font expected; };

    // Colour buttons use DIN at 20 on the two light themes, while the dark theme uses Montserrat
    // Regular at 18 for both kinds of button.
    const Case cases[] = {
        { "colour button, light",        [] { return std::make_unique<LightTheme>(); },       true,  getAlteDinFont().withHeight (20.0f) },
        { "colour button, no overlay",   [] { return std::make_unique<LightNoOverlay>(); },   true,  getAlteDinFont().withHeight (20.0f) },
        { "plain button, light",         [] { return std::make_unique<LightTheme>(); },       false, getMontserratRegularFont().withHeight (14.0f) },
        { "plain button, dark",          [] { return std::make_unique<DarkTheme>(); },        false, getMontserratRegularFont().withHeight (18.0f) },
        { "colour button, dark",         [] { return std::make_unique<DarkTheme>(); },        true,  getMontserratRegularFont().withHeight (18.0f) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto theme = c.makeTheme();
        std::unique_ptr<juce::TextButton> button;

        if (c.colourButton)
            button = std::make_unique<BrdlColourButton> ("OK", juce::Colour (0xff29abe2), false, juce::Colours::white);
        else
            button = std::make_unique<juce::TextButton> ("OK");

        // Three very different button heights must all give the same font, so the size does not
        // follow the button.
        for (int height : { 10, 30, 80 })
        {
            const auto font = theme->getTextButtonFont (*button, height);
            EXPECT_FLOAT_EQ (font.getHeight(), c.expected.getHeight());
            EXPECT_EQ (faceOf (font), faceOf (c.expected));
        }
    }
}

// A label on a plain component or with no parent gets SemiBold 20; labels inside a field, a row of
// boxes, a combo box, and the required mark, get Regular 16.
TEST (LightTheme, LabelsInsideFieldsAreRegular16AndOthersSemiBold20)
{
    LightTheme theme;
    const auto small = getMontserratRegularFont().withHeight (16.0f);
    const auto large = getMontserratSemiBoldFont().withHeight (20.0f);

    juce::Component page;
    juce::Label onPage;
    juce::Label orphan;
    page.addAndMakeVisible (onPage);

    BrdlLabel requiredLabel ("Name", true);
    BrdlLabel brdlLabelOnPage ("Title", false);
    page.addAndMakeVisible (brdlLabelOnPage);

    EditorWithLabel<VellumTextEditor> textField ("Artist", 120);
    EditorWithLabel<VellumRequiredEditor> requiredField ("Title", 120);
    ComboBoxesWithLabel<BrdlComboBox> boxes ("Date", 120);
    ComboBoxesWithLabel<RequiredComboBox> requiredBoxes ("Role", 120);
    // Plain labels added inside the boxes check that the parent, not only the named label member,
    // decides the size.
    juce::Label insideBoxes;
    boxes.addAndMakeVisible (insideBoxes);
    juce::Label insideRequiredBoxes;
    requiredBoxes.addAndMakeVisible (insideRequiredBoxes);
    juce::ComboBox box;
    juce::Label insideBox;
    box.addAndMakeVisible (insideBox);

    struct Case { const char* name; juce::Label& label; const juce::Font& expected; };

    const Case cases[] = {
        { "label on a page",            onPage,                          large },
        { "BrdlLabel on a page",        brdlLabelOnPage,                 large },
        { "label without parent",       orphan,                          large },
        { "required mark",              requiredLabel.getRequiredMark(), small },
        { "text field label",           textField.label,                 small },
        { "required field label",       requiredField.label,             small },
        { "label of a row of boxes",    boxes.label,                     small },
        { "label of required boxes",    requiredBoxes.label,             small },
        { "other label in boxes",       insideBoxes,                     small },
        { "other label in required",    insideRequiredBoxes,             small },
        { "label inside a combo box",   insideBox,                       small },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto font = theme.getLabelFont (c.label);
        EXPECT_FLOAT_EQ (font.getHeight(), c.expected.getHeight());
        EXPECT_EQ (faceOf (font), faceOf (c.expected));
    }
}

TEST (LightTheme, OtherFontsOfTheTheme)
{
    LightTheme theme;
    juce::ComboBox box;

    EXPECT_EQ (faceOf (theme.getComboBoxFont (box)), faceOf (getMontserratRegularFont()));
    EXPECT_FLOAT_EQ (theme.getComboBoxFont (box).getHeight(), 14.0f);
    EXPECT_EQ (faceOf (theme.getAlertWindowFont()), faceOf (getMontserratRegularFont()));
    EXPECT_FLOAT_EQ (theme.getAlertWindowFont().getHeight(), 16.0f);
    EXPECT_EQ (faceOf (theme.getPopupMenuFont()), faceOf (getMontserratRegularFont()));
    // Compared by point height, not pixel height, unlike the combo box and alert window checks.
    EXPECT_EQ (theme.getPopupMenuFont(), getMontserratRegularFont().withPointHeight (14.0f));
}

TEST (LightTheme, FontNamesMapToTheEmbeddedFacesByStyle)
{
    LightTheme light;
    DarkTheme dark;
    const auto regular = faceOf (getMontserratRegularFont());
    const auto semiBold = faceOf (getMontserratSemiBoldFont());
    const auto bold = faceOf (getMontserratBoldFont());
    const auto din = faceOf (getAlteDinFont());

    struct Case { const char* name; juce::Font font; juce::Typeface* expected; };

    const Case cases[] = {
        { "default sans-serif",        juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::plain), regular },
        { "default sans-serif bold",   juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::bold),  bold },
        { "plain height-only font",    juce::Font (14.0f),                                                               regular },
        { "Montserrat Regular",        juce::Font ("Montserrat", "Regular", 14.0f),                                      regular },
        { "Montserrat SemiBold",       juce::Font ("Montserrat", "SemiBold", 14.0f),                                     semiBold },
        { "Montserrat Bold",           juce::Font ("Montserrat", "Bold", 14.0f),                                         bold },
        { "Montserrat Italic",         juce::Font ("Montserrat", "Italic", 14.0f),                                       regular },
        { "DIN name",                  juce::Font ("Alte DIN 1451 Mittelschrift gepraegt", 20.0f, juce::Font::plain),    din },
    };

    // Both themes must map every case the same way; italic requests fall back to Regular.
    for (auto* theme : { static_cast<juce::LookAndFeel*> (&light), static_cast<juce::LookAndFeel*> (&dark) })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            EXPECT_EQ (theme->getTypefaceForFont (c.font).get(), c.expected);
        }
}

//==============================================================================
TEST (LightTheme, WarningTriangleStaysLeftOfTheMessage)
{
    LightTheme theme;
    juce::Component screen;
    // A full-size parent, so the alert window has room to lay itself out.
    screen.setBounds (0, 0, 1280, 720);

    for (const auto icon : { juce::MessageBoxIconType::WarningIcon, juce::MessageBoxIconType::InfoIcon })
    {
        juce::AlertWindow box ("An error occurred", "The file could not be written: the folder refuses writes.", icon);
        box.setLookAndFeel (&theme);
        screen.addAndMakeVisible (box);
        box.addButton ("Ok", 1);
        // Stops the test when the window has not been laid out to a usable width, since the pixel
        // scan would mean nothing.
        ASSERT_GT (box.getWidth(), 200);

        const auto image = box.createComponentSnapshot (box.getLocalBounds());
        // When VELLUM_SNAPSHOT_DIR is set, writes the snapshot as alert.png for inspection.
        if (const auto* folder = std::getenv ("VELLUM_SNAPSHOT_DIR"))
            if (auto out = juce::File (folder).getChildFile ("alert.png").createOutputStream())
                juce::PNGImageFormat().writeImageToStream (image, *out);
        // The icon is drawn in red (warning) or teal (information) on the
        // box's ground.
        const auto ground = image.getPixelAt (image.getWidth() / 2, 5);
        // A pixel counts as icon when its summed channel distance from the ground exceeds 40 and
        // it leans red or green. For example, on white ground (200, 40, 40) is 55 + 215 + 215 =
        // 485 away, and red beats blue by 160.
        const auto isIcon = [ground] (juce::Colour c)
        {
            return std::abs (c.getRed() - ground.getRed()) + std::abs (c.getGreen() - ground.getGreen())
                       + std::abs (c.getBlue() - ground.getBlue()) > 40
                   && (c.getRed() > c.getBlue() + 30 || c.getGreen() > c.getRed() + 30);
        };
        auto iconLeft = 0, iconUnderText = 0;

        // Skips the bottom 60 rows, which hold the buttons.
        for (int y = 0; y < image.getHeight() - 60; ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (isIcon (image.getPixelAt (x, y)))
                    (x < 78 ? iconLeft : iconUnderText) += 1;

        EXPECT_GT (iconLeft, 300);
        EXPECT_EQ (iconUnderText, 0);
        box.setLookAndFeel (nullptr);
    }
}

TEST (LightTheme, ChoiceBoxValuesShrinkThenTakeTwoLinesToBeReadWhole)
{
    LightTheme theme;
    juce::ComboBox box;
    box.setLookAndFeel (&theme);
    // Item IDs start at 1.
    box.addItemList ({ "Voice", "Mixing Engineer", "Transfers And Safeties Second Engineer" }, 1);
    box.setBounds (0, 0, 170, 32);

    juce::Label* label = nullptr;
    // Looks for the Label child the combo box shows its value in; the last Label found is kept.
    for (auto* child : box.getChildren())
        if (auto* found = dynamic_cast<juce::Label*> (child))
            label = found;

    ASSERT_NE (label, nullptr);

    struct Case { const char* value; float height; };
    // A short value keeps the full 16 pixels; the long value drops to 12.
    const Case cases[] = { { "Voice", 16.0f }, { "Transfers And Safeties Second Engineer", 12.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        box.setText (c.value, juce::dontSendNotification);
        const auto font = theme.getLabelFont (*label);
        EXPECT_FLOAT_EQ (font.getHeight(), c.height);
    }

    // "Mixing Engineer" fits on one line, smaller where the box is narrow.
    box.setText ("Mixing Engineer", juce::dontSendNotification);
    // Narrowing the box to 140 must shrink "Mixing Engineer" below 16 but not below 12.
    box.setBounds (0, 0, 140, 32);
    const auto font = theme.getLabelFont (*label);
    EXPECT_LT (font.getHeight(), 16.0f);
    EXPECT_GE (font.getHeight(), 12.0f);
    // The chosen height must let the text fit inside the label's bounds less its border.
    EXPECT_LE (font.getStringWidthFloat ("Mixing Engineer"),
               (float) label->getBorderSize().subtractedFrom (label->getLocalBounds()).getWidth());
    box.setLookAndFeel (nullptr);
}
