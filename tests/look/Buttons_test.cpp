/*
 * Tests the button widgets: ButtonList stacking rows with their close icons, SvgButton parsing and
 * focus forwarding, SvgWithLabel layout and clicks, and the Light buttons' layout, toggling and
 * caption styling. Each test builds its widgets on the stack and drives them directly. Calls of
 * triggerClick are followed by pumpMessages, because JUCE delivers such a click through the
 * message loop, so counts and toggle states are read only after it has run. The addRow helper
 * fills a ButtonList as the owners do: one TextButton and one close icon per call, then a resized
 * so the bounds are current.
 */
#include "look/ButtonList.h"
#include "look/LightButton.h"
#include "look/LightGreyTextButton.h"
#include "look/LightMenuToggleButton.h"
#include "look/LightTextButton.h"
#include "look/LightToggleButton.h"
#include "look/SvgButton.h"
#include "look/SvgWithLabel.h"
#include "look/VellumArtwork.h"

#include "look/LookTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    // Counts every click from any button it listens to, so one counter can stand for the owner of
    // both rows and close icons.
    struct ClickCounter : public juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    };

    /** Adds a row the way the owners do. */
    juce::Button* addRow (ButtonList& list, const juce::String& name, juce::Button::Listener* owner)
    {
        // The helper hands the new row to the list and never deletes it itself; the tests leave
        // its removal to the list's clear.
        auto* row = new juce::TextButton (name);
        row->setComponentID (name);
        list.addButton (row);

        // With a null owner the row gets no listener, but a close icon is still added for it.
        if (owner != nullptr)
            row->addListener (owner);

        // One close icon per row keeps the two arrays index-aligned, so close icon i belongs to
        // row i, as the layout test checks.
        list.addCloseButton (owner);
        // Calling resized here makes the bounds current at once; the list's height follows the
        // number of rows.
        list.resized();
        return row;
    }
}

//==============================================================================
TEST (ButtonList, RowsStackFromTheTopAndTheListGrowsToHoldThem)
{
    // The list starts with height 0 and must grow to five rows of 20 pixels, 5 × 20 = 100, while
    // keeping its position (5, 7) and width 200.
    ButtonList list;
    list.setBounds (5, 7, 200, 0);

    for (int i = 0; i < 5; ++i)
        addRow (list, "track " + juce::String (i) + ".rin", nullptr);

    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (5, 7, 200, 100));

    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        // Row i sits at y = i * 20 across the full width; its close icon is the 20 × 20 square at
        // the same top-left corner, over the row's left end.
        EXPECT_EQ (list.getButtons()[i]->getBounds(), juce::Rectangle<int> (0, i * 20, 200, 20));
        EXPECT_EQ (list.getCloseButtons()[i]->getBounds(), juce::Rectangle<int> (0, i * 20, 20, 20));
        EXPECT_TRUE (list.getCloseButtons()[i]->isVisible());
    }

    // A sixth row after the first layout makes the height 6 × 20 = 120 and lands at y = 100.
    addRow (list, "late.rin", nullptr);
    EXPECT_EQ (list.getHeight(), 120);
    EXPECT_EQ (list.getButtons().getLast()->getBounds(), juce::Rectangle<int> (0, 100, 200, 20));
}

TEST (ButtonList, ClearDeletesEveryRowWithItsIcon)
{
    ButtonList list;
    list.setBounds (0, 0, 150, 0);
    addRow (list, "a.rin", nullptr);
    addRow (list, "b.rin", nullptr);
    // The rows and icons must leave the child list too, not just the arrays; a resize afterwards
    // shrinks the list back to height 0.
    list.clear();
    EXPECT_EQ (list.getNumButtons(), 0);
    EXPECT_EQ (list.getCloseButtons().size(), 0);
    EXPECT_EQ (list.getNumChildComponents(), 0);
    list.resized();
    EXPECT_EQ (list.getHeight(), 0);
}

TEST (ButtonList, RowsAndCloseIconsTellTheOwnerOfTheirClicks)
{
    ButtonList list;
    ClickCounter owner;
    list.setBounds (0, 0, 150, 0);

    for (auto name : { "a.rin", "b.rin", "c.rin" })
        addRow (list, name, &owner);

    // The third row's click reaches the shared counter once the message loop has run.
    list.getButtons()[2]->triggerClick();
    pumpMessages();
    EXPECT_EQ (owner.clicks, 1);

    // addCloseButton gave the second row's icon the same listener, so its click counts as the
    // second one.
    list.getCloseButtons()[1]->triggerClick();
    pumpMessages();
    EXPECT_EQ (owner.clicks, 2) << "the close icon tells its listener";
}

//==============================================================================
TEST (SvgButton, TextThatIsNotXmlGivesNoDrawableAndAnEmptyButton)
{
    // Text that is not XML and empty text both give null; real artwork gives a drawable.
    EXPECT_EQ (createDrawableFromSvg ("this is not svg"), nullptr);
    EXPECT_EQ (createDrawableFromSvg (""), nullptr);
    EXPECT_NE (createDrawableFromSvg (VellumArtwork::closeIconSvg (0.3f)), nullptr);

    // A button built from bad SVG has no normal image and must still paint; the paint call has no
    // expectation beyond completing.
    SvgButton broken ("not svg", "<svg", "", false);
    EXPECT_EQ (broken.getNormalImage(), nullptr);
    broken.setBounds (0, 0, 20, 20);
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (image);
    broken.paintEntireComponent (g, false);

    SvgButton icon (VellumArtwork::closeIconSvg (0.3f), VellumArtwork::closeIconSvg (0.2f), VellumArtwork::closeIconSvg (0.6f), false);
    EXPECT_NE (icon.getNormalImage(), nullptr);
    EXPECT_NE (icon.getOverImage(), nullptr);
    EXPECT_NE (icon.getDownImage(), nullptr);
    // The three images are taken in normal, over and down order, and the button's name stays
    // empty.
    EXPECT_TRUE (icon.getName().isEmpty());
}

TEST (SvgButton, EveryIconOfTheArtworkParses)
{
    // Icons that take arguments are given sample values; each must parse and have non-empty
    // bounds, since an empty drawable would draw nothing.
    const juce::String icons[] = {
        VellumArtwork::logoSvg(), VellumArtwork::footerLogoSvg(), VellumArtwork::loginLogoSvg(),
        VellumArtwork::recordingIconSvg(), VellumArtwork::closeIconSvg (0.6f), VellumArtwork::addIconSvg (0.6f),
        VellumArtwork::chevronUpSvg(), VellumArtwork::chevronDownSvg(), VellumArtwork::trashIconSvg (juce::Colours::black),
        VellumArtwork::helpIconSvg (0.75f, 0.6f), VellumArtwork::accountIconSvg (juce::Colours::white),
        VellumArtwork::windowIconSvg(), VellumArtwork::pencilSvg(),
    };

    for (const auto& svg : icons)
    {
        // The first 80 characters of the SVG are enough to tell in the trace which icon failed.
        SCOPED_TRACE (svg.substring (0, 80));
        auto drawable = createDrawableFromSvg (svg);
        ASSERT_NE (drawable, nullptr);
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty());
    }
}

TEST (SvgButton, ForwardedFocusReachesTheParent)
{
    struct Parent : public juce::Component
    {
        void focusGained (FocusChangeType) override { ++gained; }
        void focusLost (FocusChangeType) override { ++lost; }
        int gained = 0, lost = 0;
    };

    // The last constructor argument decides forwarding: with false the parent's counters stay 0,
    // with true each focus change of the button reaches the parent once.
    for (bool forward : { false, true })
    {
        SCOPED_TRACE (forward);
        Parent parent;
        SvgButton button (VellumArtwork::chevronUpSvg(), VellumArtwork::chevronUpSvg(), VellumArtwork::chevronUpSvg(), forward);
        parent.addAndMakeVisible (button);

        // The handlers are called directly instead of through real keyboard focus, so no window is
        // needed.
        button.focusGained (juce::Component::focusChangedDirectly);
        button.focusLost (juce::Component::focusChangedDirectly);
        EXPECT_EQ (parent.gained, forward ? 1 : 0);
        EXPECT_EQ (parent.lost, forward ? 1 : 0);
    }
}

TEST (SvgWithLabel, IconTakesItsWidthAndAPressAnywhereCallsTheCallback)
{
    // The final argument, 25, is the width given to the icon.
    SvgWithLabel widget ("Add Track", VellumArtwork::addIconSvg (1.0f), VellumArtwork::addIconSvg (0.6f),
                         VellumArtwork::addIconSvg (1.0f), 25);
    int clicks = 0;
    widget.onClick = [&clicks] { ++clicks; };
    widget.setBounds (0, 0, 200, 30);

    // In 200 × 30 the icon takes the left 25 pixels and the caption the remaining 175.
    EXPECT_EQ (widget.getIcon().getBounds(), juce::Rectangle<int> (0, 0, 25, 30));
    EXPECT_EQ (widget.getCaption().getBounds(), juce::Rectangle<int> (25, 0, 175, 30));
    EXPECT_EQ (widget.getCaption().getText(), "Add Track");

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // A made-up press on the caption at (100, 10); the widget's own mouseDown must fire onClick
    // even though the event names the caption as its component.
    const juce::MouseEvent press (source, { 100.0f, 10.0f }, {}, 1.0f, 0, 0, 0, 0, &widget.getCaption(), &widget.getCaption(),
                                  juce::Time::getCurrentTime(), { 100.0f, 10.0f }, juce::Time::getCurrentTime(), 1, false);
    widget.mouseDown (press);
    EXPECT_EQ (clicks, 1);

    // Hovering drops the caption text's alpha to 127, and leaving restores the exact colour set on
    // the widget.
    widget.setColour (juce::Label::textColourId, juce::Colour (0xff333434));
    widget.mouseEnter (press);
    EXPECT_EQ (widget.getCaption().findColour (juce::Label::textColourId).getAlpha(), 127);
    widget.mouseExit (press);
    EXPECT_EQ (widget.getCaption().findColour (juce::Label::textColourId), juce::Colour (0xff333434));

    // When the widget (30) is narrower than the icon width (50), the icon shrinks to 30 and the
    // caption gets width 0, never a negative width.
    SvgWithLabel narrow ("Add", VellumArtwork::addIconSvg (1.0f), VellumArtwork::addIconSvg (0.6f), VellumArtwork::addIconSvg (1.0f), 50);
    narrow.setBounds (0, 0, 30, 30);
    EXPECT_EQ (narrow.getIcon().getWidth(), 30);
    EXPECT_EQ (narrow.getCaption().getWidth(), 0);
}

//==============================================================================
TEST (LightButtons, MenuToggleLayoutLeavesTheBarTenWideAndTheCaption25FromTheLeft)
{
    struct Case { const char* name; int w, h; juce::Rectangle<int> bar, caption; };

    // The bar is 10 wide, both parts are inset one pixel top and bottom (height h − 2), and the
    // caption starts at x = 25. At width 20 the caption start is clamped to 20 with width 0; at
    // height 1, h − 2 would be −1 and becomes 0.
    const Case cases[] = {
        { "200 x 40",     200, 40, { 0, 1, 10, 38 }, { 25, 1, 175, 38 } },
        { "narrower than 25", 20, 40, { 0, 1, 10, 38 }, { 20, 1, 0, 38 } },
        { "one pixel high", 100, 1, { 0, 1, 10, 0 }, { 25, 1, 75, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LightMenuToggleButton button ("Recording");
        button.setBounds (0, 0, c.w, c.h);
        EXPECT_EQ (button.getSelectionBar().getBounds(), c.bar);
        EXPECT_EQ (button.getCaption().getBounds(), c.caption);
    }
}

TEST (LightButtons, ClicksToggleExceptOnTextButtonsAndOnlyTheMenuButtonShowsTheBar)
{
    // Each button is given caption text, yet the test expects its Component name to stay empty.
    LightButton light ("Profiles");
    LightMenuToggleButton menu ("Recording");
    LightToggleButton toggle ("Participants");
    LightTextButton text ("Equipment");
    LightGreyTextButton grey ("Clear");

    struct Case { const char* name; juce::Button& button; bool toggles; };

    // Every Light button but LightTextButton turns on at a click.
    const Case cases[] = {
        { "LightButton",            light,  true  },
        { "LightMenuToggleButton",  menu,   true  },
        { "LightToggleButton",      toggle, true  },
        { "LightTextButton",        text,   false },
        { "LightGreyTextButton",    grey,   true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (c.button.getName().isEmpty());
        c.button.triggerClick();
        pumpMessages();
        EXPECT_EQ (c.button.getToggleState(), c.toggles);
    }

    // After the clicks the menu button is on and shows its bar, while the toggle button is on but
    // shows no bar.
    EXPECT_TRUE (menu.getSelectionBar().isVisible());
    EXPECT_FALSE (toggle.getSelectionBar().isVisible());
    // A synchronous turn-off hides the bar at once; turning the toggle button on still leaves its
    // bar hidden.
    menu.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (menu.getSelectionBar().isVisible());
    toggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (toggle.getSelectionBar().isVisible());
}

TEST (LightButtons, CaptionsCarryTheTextColourAndFontOfTheirButton)
{
    LightButton light ("Profiles");
    LightTextButton text ("Equipment");
    LightGreyTextButton grey ("Clear");
    light.setBounds (0, 0, 200, 40);
    grey.setBounds (0, 0, 200, 40);

    EXPECT_EQ (light.getCaption().getText(), "Profiles");
    // The caption fills the button and ignores mouse clicks, so presses reach the button; its font
    // height, asked of the button's look-and-feel, is 18.
    EXPECT_EQ (light.getCaption().findColour (juce::Label::textColourId), juce::Colour (0xff333434));
    EXPECT_EQ (light.getCaption().getBounds(), light.getLocalBounds());
    bool clicks = true, childClicks = true;
    light.getCaption().getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FLOAT_EQ (light.getLookAndFeel().getLabelFont (light.getCaption()).getHeight(), 18.0f);
    // The grey button's caption has its own text colour, and its buttonColourId is fully
    // transparent.
    EXPECT_EQ (grey.getCaption().findColour (juce::Label::textColourId), juce::Colour (0xff777777));
    EXPECT_EQ (grey.findColour (juce::TextButton::buttonColourId), juce::Colour (0x00ffffff));
    EXPECT_FLOAT_EQ (text.getLookAndFeel().getLabelFont (text.getCaption()).getHeight(), 18.0f);
    // LightTextButton's look-and-feel is its own Theme type.
    EXPECT_NE (dynamic_cast<LightTextButton::Theme*> (&text.getLookAndFeel()), nullptr);
}
