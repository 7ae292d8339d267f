#pragma once

#include "look/BrdlButton.h"
#include "look/BrdlTextEditor.h"

/** The small box in which a participant form asks for the name of a new
    profile: "Enter Profile Name", one line, OK and Cancel. Not modal: the
    form stays usable while it is shown. */
class ProfilePopover : public juce::Component,
                       private juce::TextEditor::Listener
{
public:
    ProfilePopover();
    ~ProfilePopover() override;

    juce::Button& getOkButton() noexcept     { return okButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::String getName() const             { return nameField.getText(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

private:
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    BrdlButton okButton { "OK" };
    BrdlTextEditor nameField { false };
    BrdlButton cancelButton { "Cancel" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProfilePopover)
};
