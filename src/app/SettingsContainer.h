#pragma once

#include "look/BrdlViewportChild.h"

/** The "Settings" page. A plain page until its content is built. */
class SettingsContainer : public BrdlViewportChild
{
public:
    SettingsContainer();
    ~SettingsContainer() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsContainer)
};
