#pragma once

#include "app/AppTheme.h"

/** The header's look: transparent text buttons drawn with the program's
    button background, and labels in Montserrat SemiBold 20. */
class HeaderTheme : public AppTheme
{
public:
    HeaderTheme();

    juce::Font getLabelFont (juce::Label&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderTheme)
};
