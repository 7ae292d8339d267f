/*
 * Tests three pieces. BrdlViewportChild reports the centre of what is visible and the owner of the
 * viewport that encloses it. BrdlViewport has a scrollbar thickness and triggers layout when
 * resized or added to a parent. BrdlPopoverComponent centres its box and paints it over a dimmed
 * area. Page is a bare child. Owner and CountingPage count their resized calls so a test can see
 * when layout ran.
 */
#include "look/BrdlPopoverComponent.h"
#include "look/BrdlViewport.h"
#include "look/BrdlViewportChild.h"

#include <gtest/gtest.h>

namespace
{
    struct Page : public BrdlViewportChild {};

    struct Owner : public juce::Component
    {
        void resized() override { ++layouts; }
        int layouts = 0;
    };

    struct CountingPage : public BrdlViewportChild
    {
        void resized() override { ++layouts; }
        int layouts = 0;
    };
}

TEST (BrdlViewportChild, OutsideAViewportTheCentreIsItsOwnAndThereIsNoParent)
{
    Page page;
    page.setSize (301, 200);
    // Outside a viewport, the centre is half the component's own size with integer halving: 301 /
    // 2 gives 150.
    EXPECT_EQ (page.getVisibleCentre(), juce::Point<int> (150, 100));
    EXPECT_EQ (page.getViewportParent(), nullptr);

    juce::Component plainParent;
    plainParent.addAndMakeVisible (page);
    EXPECT_EQ (page.getViewportParent(), nullptr);
    EXPECT_EQ (findEnclosingViewport (page), nullptr);
}

TEST (BrdlViewportChild, CentreFollowsTheScrolledViewAndTheParentIsTheViewportsOwner)
{
    struct Case { const char* name; int scrollY; int viewHeight; juce::Point<int> centre; };

    // x is half of 800, and y is the scroll offset plus half the view height. For example, 300 +
    // 400 = 700, and 100 + 601 / 2 = 100 + 300 = 400.
    const Case cases[] = {
        { "not scrolled",           0,   800, { 400, 400 } },
        { "scrolled down 300",      300, 800, { 400, 700 } },
        { "odd view height",        100, 601, { 400, 400 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Owner owner;
        BrdlViewport viewport;
        Page page;

        owner.setSize (800, c.viewHeight);
        owner.addAndMakeVisible (viewport);
        viewport.setScrollBarsShown (false, false);
        viewport.setBounds (0, 0, 800, c.viewHeight);
        page.setSize (800, 3000);
        // Passing false keeps ownership with the test, so the viewport does not delete the
        // stack-allocated page.
        viewport.setViewedComponent (&page, false);
        viewport.setViewPosition (0, c.scrollY);

        EXPECT_EQ (page.getVisibleCentre(), c.centre);
        // The reported parent is the viewport's own parent, the owner, not the viewport itself.
        EXPECT_EQ (page.getViewportParent(), &owner);
        EXPECT_EQ (findEnclosingViewport (page), &viewport);

        // A form nested in the page finds the same viewport from further down.
        Page form;
        page.addAndMakeVisible (form);
        EXPECT_EQ (form.getViewportParent(), &owner);
        EXPECT_EQ (form.getVisibleCentre(), c.centre);
    }
}

TEST (BrdlViewport, ResizingLetsTheOwnerLayOutFirstAndShowsSixteenPixelBars)
{
    Owner owner;
    BrdlViewport viewport;
    owner.addAndMakeVisible (viewport);
    EXPECT_EQ (viewport.getScrollBarThickness(), 16);
    EXPECT_TRUE (viewport.getName().isEmpty());

    const auto before = owner.layouts;
    viewport.setBounds (0, 0, 300, 200);
    // Setting the viewport's bounds causes exactly one extra resized call on the owner.
    EXPECT_EQ (owner.layouts, before + 1);
}

TEST (BrdlViewport, ItsViewedPageIsLaidOutWhenTheViewportJoinsAParent)
{
    Owner owner;
    BrdlViewport viewport;
    CountingPage page;
    page.setSize (100, 100);
    viewport.setViewedComponent (&page, false);

    const auto before = page.layouts;
    owner.addAndMakeVisible (viewport);
    // Adding the viewport to a parent lays out the page it already views at least once, with no
    // bounds change on the page.
    EXPECT_GT (page.layouts, before);
}

TEST (BrdlPopoverComponent, TheBoxIsCentredByIntegerHalvesAndDrawnOverTheDimmedArea)
{
    struct Popover : public BrdlPopoverComponent
    {
        // popoverBounds is reachable from a subclass. Odd sizes here exercise integer halving.
        Popover() { popoverBounds.setSize (201, 101); }
    };

    Popover popover;
    popover.setBounds (0, 0, 400, 300);
    popover.setPopoverCentre ({ 100, 150 });
    // The centre (100, 150) minus the integer halves 100 and 50 gives the top-left corner (0,
    // 100).
    EXPECT_EQ (popover.getPopoverBounds(), juce::Rectangle<int> (0, 100, 201, 101));

    juce::Image image (juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g (image);
        popover.paintEntireComponent (g, false);
    }

    // The box's centre is opaque white, and a point outside the box shows the dim at alpha 0xd9.
    // Pixel (1, 101) lies inside the box's rectangle, but the rounded corner leaves it dimmed.
    EXPECT_EQ (image.getPixelAt (100, 150).getARGB(), 0xffffffffu);
    EXPECT_EQ (image.getPixelAt (350, 20).getAlpha(), 0xd9);
    EXPECT_EQ (image.getPixelAt (1, 101).getAlpha(), 0xd9) << "the box has round corners";

    BrdlPopoverComponent plain;
    // With no size set, the box defaults to 650 x 650 at the origin.
    EXPECT_EQ (plain.getPopoverBounds(), juce::Rectangle<int> (0, 0, 650, 650));
}
