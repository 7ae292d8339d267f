#pragma once

#include "look/ComboBoxesWithLabel.h"
#include "look/DayBox.h"
#include "look/MonthBox.h"
#include "look/YearBox.h"

/** The year, month and day boxes of one date of a form, and the rules that
    turn them into the stored text ("2018-03-07") and back. The boxes belong
    to the form. */
struct DateRow
{
    YearBox& year;
    MonthBox& month;
    DayBox& day;

    /** Year, month and day joined with "-", month and day padded to two
        digits; empty while any of the three boxes is empty. */
    juce::String getDate() const;

    /** Shows a stored date: the text before the first "-" is the year, the
        text after the last "-" the day, the rest the month. Year and month
        change with a synchronous notification, so the day list follows, then
        the day is set. A date without a year changes nothing. */
    void setDate (const juce::String& date);

    /** The text that showing a stored date in empty boxes and reading it
        back gives. */
    static juce::String asShown (const juce::String& date);

    /** Leaves all three boxes with nothing chosen. */
    void clear (juce::NotificationType notification);

    /** Shares a date's row out so that the year box has room for its
        "YYYY" and the month and day boxes for their two digits: 5 to 4 to 4,
        8 pixels apart. */
    static void shareOut (ComboBoxesWithLabel<BrdlComboBox>& row) { row.setBoxWeights ({ 5, 4, 4 }, 8); }

    /** True for the year and month boxes, whose changes decide the day list. */
    bool decidesDays (const juce::ComboBox* box) const noexcept { return box == &year || box == &month; }

    /** Refills the day list for the month and year shown, keeping the chosen
        day; a day the month does not have becomes its last day, so the form
        never holds a date such as 31 February. */
    void refillDays();
};
