#pragma once

#include "look/SvgWithLabel.h"

/** The strip above the equipment rows with the "Add Equipment" control; the
    editor page connects its click to the container's addEquipmentRow. */
class EquipmentContainerHeader : public juce::Component
{
public:
    EquipmentContainerHeader();
    ~EquipmentContainerHeader() override;

    SvgWithLabel& getAddEquipmentControl() noexcept { return addEquipmentControl; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    SvgWithLabel addEquipmentControl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EquipmentContainerHeader)
};
