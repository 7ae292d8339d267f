#include "publishing/UrlEditor.h"

UrlEditor::UrlEditor (juce::Button::Listener* listener, const juce::String& labelText, bool isRemovable)
    : removable (isRemovable)
{
    addAndMakeVisible (label);
    addAndMakeVisible (editor);
    setLabelText (labelText);

    addButton.setComponentID ("Add Track");
    deleteButton.setComponentID ("Delete Track");
    shownButton = removable ? &deleteButton : &addButton;
    addAndMakeVisible (shownButton);

    if (listener != nullptr)
        shownButton->addListener (listener);
}

UrlEditor::~UrlEditor() = default;

void UrlEditor::setLabelText (const juce::String& labelText)
{
    label.setText (labelText, juce::dontSendNotification);
    editor.setComponentID (labelText);
    editor.setTitle (labelText);
}

void UrlEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto fieldWidth = juce::jmax (0, w - 80);
    const auto labelWidth = juce::jmin (fieldWidth, 120);

    label.setBounds (0, 0, labelWidth, h);
    editor.setBounds (labelWidth, 0, fieldWidth - labelWidth, h);
    shownButton->setBounds (w - 80, 0, 40, h);
}
