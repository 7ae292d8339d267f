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
    // An empty range at the caret drops the selection without moving the caret.
    const auto caret = getCaretPosition();
    setHighlightedRegion ({ caret, caret });
    juce::TextEditor::focusLost (cause);
}
