/*
 * Tests the date combo boxes: DayBox's day count for each month and year, the DD, MM and YYYY
 * placeholders, and YearBox's list of years, newest first. Each box has None with id 999 at index
 * 0, followed by numbered items whose ids start at 1.
 */
#include "look/DayBox.h"
#include "look/MonthBox.h"
#include "look/YearBox.h"

#include <gtest/gtest.h>

TEST (DayBox, DaysFollowTheMonthAndTheLeapYears)
{
    struct Case { const char* name; int month; int year; int days; };

    // Leap years follow the 4, 100 and 400 rule; year 0 counts as unknown and gives February 29
    // days, and months outside 1 to 12 get 31.
    const Case cases[] = {
        { "February of a leap year",            2, 2024, 29 },
        { "February of 1900 (by 100)",          2, 1900, 28 },
        { "February of 2000 (by 400)",          2, 2000, 29 },
        { "February of an unknown year",        2, 0,    29 },
        { "February of a common year",          2, 2023, 28 },
        { "April",                              4, 2023, 30 },
        { "June",                               6, 2023, 30 },
        { "September",                          9, 2023, 30 },
        { "November",                          11, 2023, 30 },
        { "January",                            1, 2023, 31 },
        { "December",                          12, 2023, 31 },
        { "month 0",                            0, 2023, 31 },
        { "month 13",                          13, 2023, 31 },
    };

    DayBox box;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A day is chosen before each call so the test can check that setDaysForMonth drops it.
        box.setSelectedId (5, juce::dontSendNotification);
        box.setDaysForMonth (c.month, c.year);

        // None at index 0 makes the count one more than the days, so day d sits at index d with id
        // d.
        EXPECT_EQ (box.getNumItems(), c.days + 1);
        EXPECT_EQ (box.getItemText (0), "None");
        EXPECT_EQ (box.getItemId (0), 999);
        EXPECT_EQ (box.getItemText (c.days), juce::String (c.days));
        EXPECT_EQ (box.getItemId (c.days), c.days);
        EXPECT_EQ (box.getSelectedId(), 0) << "a new day count drops the selection";
    }
}

TEST (DayBox, DateBoxesShowTheirPlaceholders)
{
    DayBox day;
    MonthBox month;
    YearBox year (0);

    EXPECT_EQ (day.getText(), "");
    EXPECT_EQ (day.getTextWhenNothingSelected(), "DD");
    EXPECT_EQ (month.getTextWhenNothingSelected(), "MM");
    EXPECT_EQ (year.getTextWhenNothingSelected(), "YYYY");
    // 32 is None plus 31 days before any month is given; 13 is None plus twelve months.
    EXPECT_EQ (day.getNumItems(), 32);
    EXPECT_EQ (month.getNumItems(), 13);
    EXPECT_EQ (month.getItemText (12), "12");
    EXPECT_EQ (month.getItemId (12), 12);
}

TEST (YearBox, ListsFromThisYearPlusTheYearsAheadDownTo1878)
{
    const auto thisYear = juce::Time::getCurrentTime().getYear();

    for (int ahead : { 0, 1 })
    {
        SCOPED_TRACE (ahead);
        // The constructor argument is the number of years beyond this one at which the list
        // starts.
        YearBox box (ahead);
        const auto newest = thisYear + ahead;
        // Both ends are counted: the years from newest down to 1878 inclusive.
        const auto count = newest - 1878 + 1;

        ASSERT_EQ (box.getNumItems(), count + 1);
        EXPECT_EQ (box.getItemId (0), 999);
        // Id 1 is the newest year and id count is 1878, so ids rise as the years fall.
        EXPECT_EQ (box.getItemText (1), juce::String (newest));
        EXPECT_EQ (box.getItemId (1), 1);
        EXPECT_EQ (box.getItemText (count), "1878");
        EXPECT_EQ (box.getItemId (count), count);
    }
}
