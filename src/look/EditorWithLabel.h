#pragma once

#include "look/BrdlComponent.h"
#include "look/BrdlLabel.h"
#include "look/LabelledEditor.h"

/** A single-line form field with its label on the left, labelWidth wide.

    A required field shows itself through its editor's red outline; its
    label's mark is shown only where the owner asks for it. The editor type
    must be default-constructible and single-line by default
    (VellumTextEditor, VellumRequiredEditor and the number editor of the
    recording form). */
template <typename EditorType>
class EditorWithLabel : public BrdlComponent,
                        public LabelledEditor
{
public:
    EditorWithLabel (const juce::String& labelText, int labelWidthToUse)
        : label (labelText, false),
          labelWidth (labelWidthToUse)
    {
        addAndMakeVisible (editor);
        addAndMakeVisible (label);
        editor.setMultiLine (false, true);
    }

    EditorType* getEditor() noexcept                  { return &editor; }

    juce::TextEditor& getTextEditor() override        { return editor; }
    BrdlLabel& getLabel() override                    { return label; }

    /** The text last given to setText, exactly, while the user has not
        edited it since: the editor shows a CR LF as one line break, and a
        field left alone must give back the text it was given. Otherwise the
        editor's text. */
    juce::String getText() const
    {
        const auto text = editor.getText();
        return text == shownAs ? shownText : text;
    }

    void setText (const juce::String& text, bool sendTextChangeMessage = true)
    {
        editor.setText (text, sendTextChangeMessage);
        shownText = text;
        shownAs = editor.getText();
    }

    /** The label takes labelWidth pixels, or the whole width when there is less. */
    void resized() override
    {
        const auto d = juce::jmin (getWidth(), labelWidth);
        label.setBounds (0, 0, d, getHeight());
        editor.setBounds (d, 0, getWidth() - d, getHeight());
    }

    EditorType editor;
    BrdlLabel label;

private:
    const int labelWidth;
    juce::String shownText, shownAs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorWithLabel)
};
