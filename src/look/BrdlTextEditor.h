#pragma once

#include "look/ImmediateChanges.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

/** A text editor with the program's defaults: editable, scroll bars and
    caret shown, the popup menu on, word wrap whenever it is multi-line; a
    field that loses the focus never keeps a selection.

    A value too long to lay out (see DisplayText) is shown cut, with a note,
    and read-only: getText gives it back whole until another value is set,
    so a record saved without touching the field keeps it. */
class BrdlTextEditor : public juce::TextEditor
{
public:
    explicit BrdlTextEditor (bool multiLine);

    /** Hide juce::TextEditor's own: the forms reach their editors through
        their own types, so every value they set or read passes here. */
    void setText (const juce::String& newText, bool sendTextChangeMessage = true);
    juce::String getText() const;

    /** True while the editor holds a value that it shows cut. */
    bool isHoldingLongValue() const;

    /** Called at once after each change of the text, typed or set in code
        (see ImmediateChanges); onTextChange comes later, from the message
        loop. */
    std::function<void()> onEveryChange;

    void focusLost (FocusChangeType cause) override;

private:
    struct HeldValue
    {
        juce::String value, shown;
        bool wasReadOnly = false;
    };

    void textSet (const juce::String& text);

    std::optional<HeldValue> held;

    // What the editor is setting while it tells of it: juce::TextEditor sets
    // its value before the text when the text is set in code.
    std::optional<juce::String> textBeingSet;
    ImmediateChanges changes { getTextValue(), [this] (const juce::var& value) { textSet (value.toString()); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrdlTextEditor)
};
