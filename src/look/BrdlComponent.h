#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The common root of the program's own components; it adds nothing to
    juce::Component, so that our pages, forms and overlays share one base. */
class BrdlComponent : public juce::Component
{
public:
    BrdlComponent() = default;
    explicit BrdlComponent (const juce::String& componentName) : juce::Component (componentName) {}
};
