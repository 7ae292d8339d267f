#pragma once

#include "look/BrdlViewportChild.h"

/** The "Help" page. A plain page until its content is built. */
class HelpContainer : public BrdlViewportChild
{
public:
    HelpContainer();
    ~HelpContainer() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpContainer)
};
