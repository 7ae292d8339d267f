#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BrdlLabel;

/** What every EditorWithLabel offers whatever its editor type: forms that
    walk their children (to clear them, say) and the themes (to pick the
    label font) find the fields through it. */
class LabelledEditor
{
public:
    virtual ~LabelledEditor() = default;

    virtual juce::TextEditor& getTextEditor() = 0;
    virtual BrdlLabel& getLabel() = 0;
};
