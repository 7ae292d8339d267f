#pragma once

#include "look/BrdlColourButton.h"
#include "look/BrdlComponent.h"

/** The dark overlay that explains the "Recompilations" page; "EXIT" hides it.
    While shown it covers the page and takes its clicks. */
class HelpOverlay : public BrdlComponent
{
public:
    HelpOverlay();
    ~HelpOverlay() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    BrdlColourButton exitButton { "EXIT", juce::Colour (0xff29abe2), false, juce::Colours::white };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpOverlay)
};
