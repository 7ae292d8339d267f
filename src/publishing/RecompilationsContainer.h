#pragma once

#include "look/BrdlViewportChild.h"

/** The "Recompilations" page. A plain page until its content is built. */
class RecompilationsContainer : public BrdlViewportChild
{
public:
    RecompilationsContainer();
    ~RecompilationsContainer() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecompilationsContainer)
};
