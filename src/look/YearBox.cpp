/*
 * Lists years newest first, from this year plus yearsAhead down to firstYear, with ids counting up
 * from 1.
 */
#include "look/YearBox.h"

YearBox::YearBox (int yearsAhead)
{
    setTextWhenNothingSelected ("YYYY");

    const auto newest = juce::Time::getCurrentTime().getYear() + yearsAhead;
    auto id = 1;

    for (auto year = newest; year >= firstYear; --year)
        addItem (juce::String (year), id++);
}
