#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The plain text button of the pages: a click does not toggle its state, and
    its look comes from the theme of its parent. */
class BrdlButton : public juce::TextButton
{
public:
    /** The name is also the text that the button shows. */
    explicit BrdlButton (const juce::String& name);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrdlButton)
};
