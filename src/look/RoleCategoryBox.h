#pragma once

#include "look/RequiredComboBox.h"

/** The category of a participant's role: the nineteen categories, the five
    kinds of role first and the instrument families after a separator.
    Shows "Category" while nothing is chosen. */
class RoleCategoryBox : public RequiredComboBox
{
public:
    RoleCategoryBox();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoleCategoryBox)
};
