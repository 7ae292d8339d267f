#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text editor with the program's defaults: editable, scroll bars and
    caret shown, the popup menu on, word wrap whenever it is multi-line; a
    field that loses the focus never keeps a selection. */
class BrdlTextEditor : public juce::TextEditor
{
public:
    explicit BrdlTextEditor (bool multiLine);

    void focusLost (FocusChangeType cause) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrdlTextEditor)
};
