/*
 * A link row: a labelled text field and one button chosen once from removable, whose label text
 * also names the editor.
 */
#include "publishing/UrlEditor.h"

#include "look/VellumArtwork.h"

UrlEditor::UrlEditor (juce::Button::Listener* listener, const juce::String& labelText, bool isRemovable)
    : removable (isRemovable),
      field (labelText, 120),
      addButton (VellumArtwork::addIconSvg (1.0f), VellumArtwork::addIconSvg (0.6f), VellumArtwork::addIconSvg (1.0f), false),
      deleteButton (VellumArtwork::trashIconSvg (juce::Colour (0xff000000)),
                    VellumArtwork::trashIconSvg (juce::Colour (0xff8e8e8e)),
                    VellumArtwork::trashIconSvg (juce::Colour (0xff000000)), false)
{
    addAndMakeVisible (field);
    setLabelText (labelText);

    addButton.setComponentID ("Add Track");
    deleteButton.setComponentID ("Delete Track");
    // Only the chosen button is shown and given the listener; the other never joins the row.
    shownButton = removable ? static_cast<juce::Button*> (&deleteButton) : static_cast<juce::Button*> (&addButton);
    addAndMakeVisible (shownButton);

    if (listener != nullptr)
        shownButton->addListener (listener);
}

UrlEditor::~UrlEditor() = default;

void UrlEditor::setLabelText (const juce::String& labelText)
{
    field.getLabel().setText (labelText, juce::dontSendNotification);
    // Using the label as ID and title lets each row's editor be found by its label.
    getEditor().setComponentID (labelText);
    getEditor().setTitle (labelText);
}

juce::String UrlEditor::getLabelText() const
{
    return const_cast<EditorWithLabel<VellumTextEditor>&> (field).getLabel().getText();
}

void UrlEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Width 500 gives field 0–420 and button 420–460, leaving 40 pixels free at the right; jmax
    // keeps the field's width at zero below 80.
    field.setBounds (0, 0, juce::jmax (0, w - 80), h);
    shownButton->setBounds (w - 80, 0, 40, h);
}
