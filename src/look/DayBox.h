#pragma once

#include "look/BrdlComboBox.h"

/** The day of a date: "None", then the days of the month shown beside it.
    Setting the number of days drops the selection; the owner restores the day
    afterwards when it wants to keep it. */
class DayBox : public BrdlComboBox
{
public:
    DayBox();

    void setNumberOfDays (int numberOfDays);

    /** 28, 29, 30 or 31 days for the month (1 to 12) of the year; an unknown
        year (0) counts as a leap year, and an unknown month has 31 days. */
    void setDaysForMonth (int month, int year);

    static int getNumberOfDays (int month, int year);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DayBox)
};
