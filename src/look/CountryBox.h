#pragma once

#include "look/BrdlComboBox.h"

/** The country of an address: "None", the common countries up to "Spain", a
    separator, then the rest alphabetically. Ids follow the country list. */
class CountryBox : public BrdlComboBox
{
public:
    CountryBox();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CountryBox)
};
