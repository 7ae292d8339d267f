/*
 * Builds one equipment row: a labelled name field, which holds the row's only state, beside a
 * trash button whose clicks go to the listener given at construction, all inside a 10-pixel
 * margin.
 */
#include "editor/EquipmentEditor.h"
#include "look/VellumArtwork.h"
#include "look/ThemePalette.h"

EquipmentEditor::EquipmentEditor (juce::Button::Listener* removeListener)
    : removeButton (VellumArtwork::trashIconSvg (juce::Colour (0xff000000)),
                    VellumArtwork::trashIconSvg (juce::Colour (0xff8e8e8e)),
                    VellumArtwork::trashIconSvg (juce::Colour (0xff000000)),
                    false)
{
    nameEditor.getEditor()->setComponentID ("Equipment Name");
    addAndMakeVisible (nameEditor);

    removeButton.setComponentID ("Remove Equipment");
    addAndMakeVisible (removeButton);

    if (removeListener != nullptr)
        removeButton.addListener (removeListener);
}

EquipmentEditor::~EquipmentEditor() = default;

juce::String EquipmentEditor::getEquipmentName() const
{
    return nameEditor.getText();
}

void EquipmentEditor::setEquipmentName (const juce::String& name)
{
    nameEditor.setText (name, false);
}

void EquipmentEditor::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::white());
    g.setColour (ThemePalette::dark());
    g.drawRect (getLocalBounds(), 1);
}

void EquipmentEditor::resized()
{
    const auto w = getWidth();
    // The button takes the last 55 pixels of the inner width. For example, width 300 gives the
    // name 225 and the button x 235 and width 55. Below 75 wide, the name's width is clamped to
    // zero.
    const auto nameWidth = juce::jmin (juce::jmax (0, w - 20), w - 75);
    const auto height = juce::jmax (0, getHeight() - 20);

    nameEditor.setBounds (10, 10, juce::jmax (0, nameWidth), height);
    removeButton.setBounds (nameWidth + 10, 10, juce::jmax (0, juce::jmax (0, w - 20) - nameWidth), height);
}
