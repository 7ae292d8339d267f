#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The grey "+N" square that stands for the images of a row that have no
    thumbnail of their own. */
class AdditionalImagesComponent : public juce::Component
{
public:
    AdditionalImagesComponent() = default;

    void paint (juce::Graphics& g) override;

    int hiddenCount = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdditionalImagesComponent)
};
