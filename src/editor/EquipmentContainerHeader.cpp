/*
 * Draws the equipment tab's header strip and places its add control at the right, inset 20 pixels.
 */
#include "editor/EquipmentContainerHeader.h"
#include "look/ThemePalette.h"
#include "look/VellumArtwork.h"

EquipmentContainerHeader::EquipmentContainerHeader()
    : addEquipmentControl ("Add Equipment", VellumArtwork::addIconSvg (1.0f), VellumArtwork::addIconSvg (0.6f),
                           VellumArtwork::addIconSvg (1.0f), 50)
{
    addEquipmentControl.setComponentID ("Add Equipment");
    addAndMakeVisible (addEquipmentControl);
}

EquipmentContainerHeader::~EquipmentContainerHeader() = default;

void EquipmentContainerHeader::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::white());
    g.setColour (ThemePalette::pageGrey());
    g.drawRect (getLocalBounds(), 1);
}

void EquipmentContainerHeader::resized()
{
    // The control is at most 200 pixels wide. For example, width 500 gives available 460 and x
    // 280, so the control ends 20 pixels from the right edge.
    const auto available = juce::jmax (0, getWidth() - 40);
    const auto width = juce::jmin (available, 200);
    addEquipmentControl.setBounds (available - width + 20, 20, width, juce::jmax (0, getHeight() - 40));
}
