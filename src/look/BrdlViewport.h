#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The scrolling viewport of the main window and the editors: 16-pixel scroll
    bars, and a resize that lets its owner lay itself out first, so the page
    size that the owner computes is known before the viewport lays out. */
class BrdlViewport : public juce::Viewport
{
public:
    BrdlViewport();

    void parentHierarchyChanged() override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrdlViewport)
};
