#include "editor/EquipmentContainerHeader.h"

EquipmentContainerHeader::EquipmentContainerHeader()
{
    addEquipmentControl.setComponentID ("Add Equipment");
    addAndMakeVisible (addEquipmentControl);
}

EquipmentContainerHeader::~EquipmentContainerHeader() = default;

void EquipmentContainerHeader::resized()
{
    const auto available = juce::jmax (0, getWidth() - 40);
    const auto width = juce::jmin (available, 200);
    addEquipmentControl.setBounds (available - width + 20, 20, width, juce::jmax (0, getHeight() - 40));
}
