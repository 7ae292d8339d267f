#pragma once

#include "look/ComponentWithLabel.h"
#include "look/LabelledEditor.h"

/** A single-line form field with its label on the left, labelWidth wide.

    A required field shows itself through its editor's red outline; its
    label's mark is shown only where the owner asks for it. The editor type
    must be default-constructible and single-line by default
    (VellumTextEditor, VellumRequiredEditor and the number editor of the
    recording form). */
template <typename EditorType>
class EditorWithLabel : public ComponentWithLabel<EditorType>,
                        public LabelledEditor
{
public:
    EditorWithLabel (const juce::String& labelText, int labelWidth)
        : ComponentWithLabel<EditorType> (labelText, labelWidth, ComponentWithLabel<EditorType>::labelLeft),
          editorPointer (&this->editor)
    {
        editorPointer->setMultiLine (false, true);
    }

    EditorType* getEditor() noexcept                  { return editorPointer; }

    juce::TextEditor& getTextEditor() override        { return *editorPointer; }
    BrdlLabel& getLabel() override                    { return this->label; }

    /** The text last given to setText, exactly, while the user has not
        edited it since: the editor shows a CR LF as one line break, and a
        field left alone must give back the text it was given. Otherwise the
        editor's text. */
    juce::String getText() const
    {
        const auto text = editorPointer->getText();
        return text == shownAs ? shownText : text;
    }

    void setText (const juce::String& text, bool sendTextChangeMessage = true)
    {
        editorPointer->setText (text, sendTextChangeMessage);
        shownText = text;
        shownAs = editorPointer->getText();
    }

private:
    EditorType* editorPointer;
    juce::String shownText, shownAs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorWithLabel)
};
