#pragma once

#include "look/BrdlComboBox.h"

/** The month of a date: "None", then "1" to "12" with ids 1 to 12. */
class MonthBox : public BrdlComboBox
{
public:
    MonthBox();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonthBox)
};
