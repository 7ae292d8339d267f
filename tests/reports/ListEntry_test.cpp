/*
 * Checks that recording rows and file-list rows offer the same nine numbered actions, with the
 * lock, unlock and delete items naming their own kind of row. itemsOf turns each item into "id
 * text", so the comparison covers item IDs, texts and their order.
 */
#include "publishing/RecordingEntry.h"
#include "reports/ListEntry.h"

#include <gtest/gtest.h>

namespace
{
    juce::StringArray itemsOf (const juce::ComboBox& box)
    {
        juce::StringArray items;

        for (int i = 0; i < box.getNumItems(); ++i)
            items.add (juce::String (box.getItemId (i)) + " " + box.getItemText (i));

        return items;
    }

    juce::StringArray menuFor (const juce::String& entryName)
    {
        return { "1 Lock " + entryName, "2 Unlock " + entryName, "3 Set As Searchable", "4 Set As Non-Searchable",
                 "5 Set As Public", "6 Set As Private", "7 Copy Share Link", "8 Download RIN File",
                 "9 Delete " + entryName };
    }
}

TEST (EntryActions, RecordingRowsAndFileListRowsOfferTheSameActionsUnderTheirOwnName)
{
    RecordingEntry::ActionsBox recording;
    ListEntry::ActionsBox entry;

    EXPECT_EQ (itemsOf (recording), menuFor ("Recording"));
    EXPECT_EQ (itemsOf (entry), menuFor ("Entry"));
}
