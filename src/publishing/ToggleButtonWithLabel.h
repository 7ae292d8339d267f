#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A tick box followed by a bold title and an explaining text. */
class ToggleButtonWithLabel : public juce::Component
{
public:
    ToggleButtonWithLabel (const juce::String& title, const juce::String& text, int toggleWidth, int titleWidth);

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Its component id is the title. */
    juce::ToggleButton toggle;

private:
    int toggleWidth, titleWidth;
    juce::String title, text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButtonWithLabel)
};
