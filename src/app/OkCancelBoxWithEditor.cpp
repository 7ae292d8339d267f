/*
 * Builds the rename box's four children and lays them out by the box's size. Every way out goes
 * through buttonClicked, which hides the box, empties the editor and then calls onRename or
 * onCancel.
 */
#include "app/OkCancelBoxWithEditor.h"
#include "look/ThemePalette.h"

OkCancelBoxWithEditor::OkCancelBoxWithEditor()
{
    headingLabel.setJustificationType (juce::Justification::centred);
    okButton.setComponentID ("OK");
    cancelButton.setComponentID ("Cancel");
    editor.setComponentID ("Rename File");

    for (auto* child : std::initializer_list<juce::Component*> { &headingLabel, &okButton, &cancelButton, &editor })
        addAndMakeVisible (child);

    // The box listens to its own children. Return and Escape in the editor are sent back through
    // the buttons, so one handler covers keys and clicks.
    okButton.addListener (this);
    cancelButton.addListener (this);
    editor.addListener (this);
}

OkCancelBoxWithEditor::~OkCancelBoxWithEditor() = default;

void OkCancelBoxWithEditor::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::white());
    g.setColour (ThemePalette::dark());
    g.drawRect (getLocalBounds(), 3);
}

void OkCancelBoxWithEditor::resized()
{
    auto w = getWidth();
    auto h = getHeight();
    // The heading sits a third of the height above the middle, the editor at the middle and the
    // buttons a quarter below it. For a 400×200 box: heading y 34, editor y 100, buttons y 150 at
    // x 75 and 250.
    headingLabel.setBounds (25, h / 2 - h / 3, w - 50, 25);
    editor.setBounds (25, h / 2, w - 50, 25);
    okButton.setBounds (75, h / 2 + h / 4, 75, 50);
    cancelButton.setBounds (w - 150, h / 2 + h / 4, 75, 50);
}

void OkCancelBoxWithEditor::setText (const juce::String& newText) { editor.setText (newText, true); }
juce::String OkCancelBoxWithEditor::getText() const               { return editor.getText(); }

void OkCancelBoxWithEditor::buttonClicked (juce::Button* button)
{
    // The text is read before the editor is cleared, so onRename still gets what was typed, while
    // the box is already hidden and empty when either callback runs.
    const auto typed = editor.getText();
    setVisible (false);
    editor.setText ({}, true);

    if (button == &okButton)
    {
        if (onRename != nullptr)
            onRename (typed);
    }
    else if (onCancel != nullptr)
    {
        onCancel();
    }
}

// triggerClick ends in buttonClicked, so a key closes the box exactly as a click on that button
// does.
void OkCancelBoxWithEditor::textEditorReturnKeyPressed (juce::TextEditor&) { okButton.triggerClick(); }
void OkCancelBoxWithEditor::textEditorEscapeKeyPressed (juce::TextEditor&) { cancelButton.triggerClick(); }
