#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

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

    void focusLost (FocusChangeType cause) override;

private:
    struct HeldValue
    {
        juce::String value, shown;
        bool wasReadOnly = false;
    };

    std::optional<HeldValue> held;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrdlTextEditor)
};
