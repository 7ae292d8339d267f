#pragma once

#include "look/BrdlComponent.h"
#include "look/BrdlTextEditor.h"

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

    void setText (const juce::String& newText);
    juce::String getText() const;

    /** The text the editor held when OK or Cancel was last pressed. It is
        taken before any listener or click action of the button runs, so the
        owner reads what the user typed whichever order the framework calls
        them in, although the box empties its editor as it closes. */
    juce::String getEnteredText() const { return enteredText; }

private:
    void buttonClicked (juce::Button*) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    juce::Label headingLabel { {}, "Rename File" };
    /** A text button that reports a click before its listeners hear of it. */
    struct BoxButton : public juce::TextButton
    {
        using juce::TextButton::TextButton;
        void clicked() override;
        std::function<void()> onClickStarting;
    };

    BoxButton okButton { "OK" };
    BoxButton cancelButton { "Cancel" };
    BrdlTextEditor editor { false };
    juce::String enteredText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OkCancelBoxWithEditor)
};
