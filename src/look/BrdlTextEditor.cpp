#include "look/BrdlTextEditor.h"

BrdlTextEditor::BrdlTextEditor (bool multiLine)
    : juce::TextEditor (juce::String())
{
    setReadOnly (false);
    setScrollbarsShown (true);
    setCaretVisible (true);
    setReturnKeyStartsNewLine (multiLine);
    setPopupMenuEnabled (true);
    setMultiLine (multiLine, true);
    setText ({}, true);
}

void BrdlTextEditor::focusLost (FocusChangeType cause)
{
    setHighlightedRegion ({});
    juce::TextEditor::focusLost (cause);
}
