/*
 * Offers months 1 to 12, each id its number; "MM" when unset.
 */
#include "look/MonthBox.h"

MonthBox::MonthBox()
{
    setTextWhenNothingSelected ("MM");

    for (int month = 1; month <= 12; ++month)
        addItem (juce::String (month), month);
}
