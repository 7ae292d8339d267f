#pragma once

#include "look/EditorWithLabel.h"
#include "look/SvgButton.h"
#include "look/VellumTextEditor.h"

/** One track row of the "Recompilations" page: a labelled field for the link
    of a published recording and, at its right, either the button that adds a
    row (the first row) or the one that deletes this row (every other row). */
class UrlEditor : public juce::Component
{
public:
    UrlEditor (juce::Button::Listener* listener, const juce::String& labelText, bool removable);
    ~UrlEditor() override;

    void setLabelText (const juce::String& labelText);
    juce::String getLabelText() const;

    juce::TextEditor& getEditor() noexcept { return *field.getEditor(); }

    /** The add button of the first row, or the delete button of another. */
    juce::Button& getShownButton() noexcept { return *shownButton; }

    const bool removable;

    void resized() override;

private:
    EditorWithLabel<VellumTextEditor> field;
    SvgButton addButton, deleteButton;
    juce::Button* shownButton = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UrlEditor)
};
