#pragma once

#include "look/BrdlViewportChild.h"

/** The "Export PDF" page. A plain page until its content is built. */
class ReportsContainer : public BrdlViewportChild
{
public:
    ReportsContainer();
    ~ReportsContainer() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReportsContainer)
};
