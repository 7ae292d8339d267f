#include "look/BrdlTextEditor.h"

#include "look/DisplayText.h"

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

void BrdlTextEditor::setText (const juce::String& newText, bool sendTextChangeMessage)
{
    {
        // The editor sets its value before it holds the text: told once it does.
        const ImmediateChanges::Quiet quiet (changes);

        if (held.has_value())
        {
            setReadOnly (held->wasReadOnly);
            held.reset();
        }

        if (! DisplayText::isTooLongToShow (newText))
        {
            juce::TextEditor::setText (newText, sendTextChangeMessage);
        }
        else
        {
            // An edit of the cut text could only save the cut text, so the
            // field cannot be edited while it holds the value.
            const auto shown = DisplayText::bounded (newText)
                               + " (" + juce::String (newText.length())
                               + " characters, too long to show or edit here; kept whole)";
            held = HeldValue { newText, shown, isReadOnly() };
            setReadOnly (true);
            juce::TextEditor::setText (shown, sendTextChangeMessage);
        }
    }

    if (onEveryChange != nullptr)
        onEveryChange();
}

juce::String BrdlTextEditor::getText() const
{
    if (textBeingSet.has_value())
        return *textBeingSet;

    return isHoldingLongValue() ? held->value : juce::TextEditor::getText();
}

void BrdlTextEditor::textSet (const juce::String& text)
{
    if (onEveryChange == nullptr)
        return;

    const juce::ScopedValueSetter<std::optional<juce::String>> setting (textBeingSet, text);
    onEveryChange();
}

bool BrdlTextEditor::isHoldingLongValue() const
{
    // A text set through juce::TextEditor itself (clear, say) replaces the
    // held value as any new value does.
    return held.has_value() && juce::TextEditor::getText() == held->shown;
}

void BrdlTextEditor::focusLost (FocusChangeType cause)
{
    // An empty range at the caret drops the selection without moving the caret.
    const auto caret = getCaretPosition();
    setHighlightedRegion ({ caret, caret });
    juce::TextEditor::focusLost (cause);
}
