/*
 * Tests for EquipmentEditorContainer and EquipmentContainerHeader. They check that equipment names
 * read back in order with empty names kept, that rows added through the header's control append
 * empty names, and that rows are laid out again after a removal or when they outgrow the
 * container. They also check where the header places its control at several widths. Each component
 * is given a fixed size, so the expected bounds follow from those sizes.
 */
#include "EditorPageHarness.h"
#include "editor/EquipmentContainerHeader.h"
#include "editor/EquipmentEditorContainer.h"

#include <gtest/gtest.h>

namespace
{
    // Runs posted messages. The removal test calls this before reading names or bounds.
    void pump()
    {
        pumpPostedMessages();
    }

    juce::Array<int> rowTops (const EquipmentEditorContainer& container)
    {
        juce::Array<int> tops;
        for (int i = 0; i < container.getNumRows(); ++i)
            tops.add (container.getRow (i)->getY());
        return tops;
    }
}

TEST (EquipmentEditor, NamesComeBackInOrderWithEmptyOnesKept)
{
    EquipmentEditorContainer container;
    container.setSize (900, 600);

    container.setEquipmentNames ({ "Console", "", "Tape Machine" });
    EXPECT_EQ (container.getEquipmentNames(), juce::StringArray ({ "Console", "", "Tape Machine" }));

    EquipmentContainerHeader header;
    header.setSize (900, 80);
    // The header has no link to the container, so the test wires the control to addEquipmentRow;
    // each press appends one empty name.
    header.getAddEquipmentControl().onClick = [&] { container.addEquipmentRow(); };
    EditorPageHarness::press (header.getAddEquipmentControl());
    EditorPageHarness::press (header.getAddEquipmentControl());
    EXPECT_EQ (container.getEquipmentNames(), juce::StringArray ({ "Console", "", "Tape Machine", "", "" }));

    container.getRow (3)->getNameEditor().insertTextAtCaret ("Compressor");
    EXPECT_EQ (container.getEquipmentNames()[3], "Compressor");

    container.setEquipmentNames ({});
    EXPECT_TRUE (container.getEquipmentNames().isEmpty());
}

TEST (EquipmentEditor, RemovingTheMiddleRowMovesTheLastUp)
{
    EquipmentEditorContainer container;
    container.setSize (900, 600);
    container.setEquipmentNames ({ "One", "Two", "Three" });
    // Rows start at 100 and step by 55, so each 40-high row is followed by a 15-pixel gap.
    EXPECT_EQ (rowTops (container), juce::Array<int> ({ 100, 155, 210 }));

    container.getRow (1)->getRemoveButton().triggerClick();
    pump();

    EXPECT_EQ (container.getEquipmentNames(), juce::StringArray ({ "One", "Three" }));
    EXPECT_EQ (rowTops (container), juce::Array<int> ({ 100, 155 }));
    EXPECT_EQ (container.getRow (0)->getBounds(), juce::Rectangle<int> (50, 100, 800, 40));
}

TEST (EquipmentEditor, ContainerGrowsWhenTheRowsDoNotFit)
{
    EquipmentEditorContainer container;
    container.setSize (900, 400);

    for (int i = 0; i < 5; ++i)
        container.addEquipmentRow();
    // Five rows end at 100 + 4 * 55 + 40 = 360, inside 400, so the height holds. The sixth row, at
    // 375, would end at 415, so the container grows.
    EXPECT_EQ (container.getHeight(), 400);

    container.addEquipmentRow();
    EXPECT_EQ (container.getHeight(), 640);
    EXPECT_EQ (container.getRow (5)->getBounds(), juce::Rectangle<int> (50, 375, 800, 40));

    // An index past the last row removes nothing.
    container.removeEquipmentRow (42);
    EXPECT_EQ (container.getNumRows(), 6);
}

TEST (EquipmentEditor, HeaderKeepsItsControlRightAligned)
{
    struct Case { int width; juce::Rectangle<int> expected; };
    // At 1000 wide the 200-wide control sits 20 from the right edge (1000 - 20 - 200 = 780). At
    // 140 it keeps its 20 left margin and shrinks to 100. At 10 its width stops at 0.
    const Case cases[] { { 1000, { 780, 20, 200, 40 } }, { 140, { 20, 20, 100, 40 } }, { 10, { 20, 20, 0, 40 } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        EquipmentContainerHeader header;
        header.setSize (c.width, 80);
        EXPECT_EQ (header.getAddEquipmentControl().getBounds(), c.expected);
    }
}
