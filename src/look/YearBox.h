#pragma once

#include "look/BrdlComboBox.h"

/** The year of a date: "None", then every year from this year + yearsAhead
    down to 1878, newest first (id 1 is the newest year). */
class YearBox : public BrdlComboBox
{
public:
    static constexpr int firstYear = 1878;

    explicit YearBox (int yearsAhead);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (YearBox)
};
