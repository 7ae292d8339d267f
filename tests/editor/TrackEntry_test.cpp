/*
 * Tests two track-list helpers. trackNumberFromText reads the signed number at the start of a text
 * and clamps it to the int range. sortInTrackOrder puts nonzero numbers first in ascending order
 * and zeros last, and keeps equal entries in their input order.
 */
#include "editor/TrackEntry.h"

#include <gtest/gtest.h>

TEST (TrackEntry, TrackNumberIsTheLeadingNumberWithoutOverflow)
{
    struct Case { const char* text; int expected; };
    // A leading space is skipped, and text after the digits is ignored. A letter first gives 0,
    // and twenty nines clamp to the int limits instead of wrapping.
    const Case cases[] {
        { "", 0 }, { "7", 7 }, { "07", 7 }, { " 12 of 14", 12 }, { "A1", 0 }, { "-3", -3 }, { "+4", 4 },
        { "99999999999999999999", 2147483647 }, { "-99999999999999999999", -2147483647 - 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (trackNumberFromText (c.text), c.expected);
    }
}

TEST (TrackEntry, TrackOrderPutsNumberedTracksFirstAndKeepsEqualOnesInOrder)
{
    juce::Array<TrackEntry> entries;
    for (auto [name, number] : { std::pair<const char*, int> { "three", 3 }, { "none", 0 }, { "one", 1 },
                                 { "minus", -1 }, { "other none", 0 }, { "other one", 1 } })
        entries.add ({ {}, name, {}, number });

    sortInTrackOrder (entries);

    juce::StringArray names;
    for (const auto& e : entries)
        names.add (e.name);

    // -1 sorts before 1, and both zeros go to the end. The two 1s and the two 0s stay in the order
    // they were added.
    EXPECT_EQ (names, juce::StringArray ({ "minus", "one", "other one", "three", "none", "other none" }));
}
