/*
 * Fills the day box with a none item, then days 1 to N with ids equal to the day numbers, where N
 * follows from the month and leap year.
 */
#include "look/DayBox.h"

DayBox::DayBox()
{
    setTextWhenNothingSelected ("DD");
    setNumberOfDays (31);
}

void DayBox::setNumberOfDays (int numberOfDays)
{
    addNoneItem (juce::dontSendNotification);

    for (int day = 1; day <= numberOfDays; ++day)
        addItem (juce::String (day), day);
}

int DayBox::getNumberOfDays (int month, int year)
{
    if (month == 2)
    {
        const auto isLeapYear = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        // 1900 gives 28, since it divides by 100 but not 400; 2000 and year 0 give 29.
        return (year == 0 || isLeapYear) ? 29 : 28;
    }

    if (month == 4 || month == 6 || month == 9 || month == 11)
        return 30;

    return 31;
}

void DayBox::setDaysForMonth (int month, int year)
{
    setNumberOfDays (getNumberOfDays (month, year));
}
