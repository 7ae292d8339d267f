#pragma once

#include "look/BrdlComponent.h"

/** The "Rename File" box: a heading, one line for the new name (without its
    extension), OK and Cancel. Its owner shows it over a disabled window and
    listens to both buttons. */
class OkCancelBoxWithEditor : public BrdlComponent,
                              private juce::Button::Listener,
                              private juce::TextEditor::Listener
{
public:
    OkCancelBoxWithEditor();
    ~OkCancelBoxWithEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Button& getOkButton() noexcept     { return okButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }

    /** The editor's current text; the box empties it when OK or Cancel is clicked. */
    void setText (const juce::String& newText);
    juce::String getText() const;

    /** The name the user left in the editor when OK was last clicked (or
        Return pressed). The box empties its editor in its own click handler,
        which the framework runs before the owner's click action, so the
        owner reads the typed name here. */
    const juce::String& getConfirmedText() const noexcept { return confirmedText; }

private:
    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    juce::Label headingLabel { {}, "Rename File" };
    juce::TextButton okButton { "OK" };
    juce::TextButton cancelButton { "Cancel" };
    juce::TextEditor editor;
    juce::String confirmedText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OkCancelBoxWithEditor)
};
