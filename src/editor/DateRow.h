#pragma once

#include "look/ComboBoxesWithLabel.h"
#include "look/DayBox.h"
#include "look/MonthBox.h"
#include "look/YearBox.h"

#include <optional>

/** The year, month and day boxes of one date of a form, and the rules that
    turn them into the stored text and back. The boxes and their row belong
    to the form.

    Other tools write partial dates ("1975", "2019-03") and dates the boxes
    cannot hold at all ("05/07/2018", "circa 1970"). A date shown from a
    record is given back exactly as it was given while the user leaves the
    boxes alone: the boxes show what they can of it, and a text they cannot
    show at all leaves them empty and is shown beside the year box, where the
    month and day boxes were, as kept. Once the user chooses, the date is
    "YYYY", "YYYY-MM" or "YYYY-MM-DD", from what is chosen.

    The arrow keys step through real years, months and days, never onto
    "None"; stepping back past the first item returns a box to nothing
    chosen only where it showed nothing, so the shown date comes back whole.
    A date goes only when "None" is chosen in its year box, and the row then
    says that it will be removed. */
class DateRow : private juce::ComboBox::Listener
{
public:
    DateRow (ComboBoxesWithLabel<BrdlComboBox>& row, YearBox& year, MonthBox& month, DayBox& day);
    ~DateRow() override;

    YearBox& year;
    MonthBox& month;
    DayBox& day;

    /** The date as it was shown while the boxes still show it; otherwise
        what the boxes hold: empty without a year, and never a day without
        its month. */
    juce::String getDate() const;

    /** Shows a stored date: a year, a year and a month, or a whole date
        fill their boxes (year and month with a synchronous notification, so
        the day list follows, then the day); a text the boxes cannot show
        leaves them empty and is noted beside them. */
    void setDate (const juce::String& date);

    /** Leaves all three boxes with nothing chosen, and forgets the date shown. */
    void clear (juce::NotificationType notification);

    /** The date shown that the boxes cannot show and that is kept as it is;
        empty when there is none or the user has chosen since. */
    juce::String getKeptText() const;

    /** The date shown that "None" in the year box takes away, while no year
        is chosen; empty otherwise. */
    juce::String getRemovedText() const;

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

private:
    struct Texts
    {
        juce::String year, month, day;
        bool operator== (const Texts& other) const { return year == other.year && month == other.month && day == other.day; }
    };

    Texts boxTexts() const;
    void comboBoxChanged (juce::ComboBox* box) override;
    void remember (std::optional<juce::String> date);
    void showNote();

    ComboBoxesWithLabel<BrdlComboBox>& row;

    // The date last shown, and what the boxes showed of it; gone once the
    // user chooses "None" in the year box, which makes it the date removed.
    std::optional<juce::String> shownDate;
    Texts shownTexts;
    juce::String removedDate;
    juce::String noteShown;

    JUCE_DECLARE_NON_COPYABLE (DateRow)
};
