#pragma once

#include "look/BrdlComponent.h"
#include "look/BrdlTextEditor.h"

#include <functional>

/** The "Rename File" box: a heading, one line for the new name (without its
    extension), OK and Cancel. Its owner shows it over a disabled window; the
    box closes itself and hands the name typed to onRename (OK or Return),
    or calls onCancel (Cancel or Escape). */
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

    void setText (const juce::String& newText);
    juce::String getText() const;

    /** Called once the box has closed by OK or Return, with the name as typed. */
    std::function<void (const juce::String& typedName)> onRename;

    /** Called once the box has closed by Cancel or Escape. */
    std::function<void()> onCancel;

private:
    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    juce::Label headingLabel { {}, "Rename File" };
    juce::TextButton okButton { "OK" };
    juce::TextButton cancelButton { "Cancel" };
    BrdlTextEditor editor { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OkCancelBoxWithEditor)
};
