#pragma once

#include "look/BrdlViewportChild.h"

/** The "Published Credits" page. A plain page until its content is built. */
class EntriesContainer : public BrdlViewportChild
{
public:
    EntriesContainer ();
    ~EntriesContainer() override;

    void paint (juce::Graphics& g) override;

    /** 512 reloads the lists. */
    void handleCommandMessage (int commandId) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EntriesContainer)
};
