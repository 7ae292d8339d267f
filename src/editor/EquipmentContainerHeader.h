#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The strip above the equipment rows with the "Add Equipment" control; the
    editor page connects its click to the container's addEquipmentRow. */
class EquipmentContainerHeader : public juce::Component
{
public:
    EquipmentContainerHeader();
    ~EquipmentContainerHeader() override;

    juce::Button& getAddEquipmentControl() noexcept { return addEquipmentControl; }

    void resized() override;

private:
    juce::TextButton addEquipmentControl { "Add Equipment" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EquipmentContainerHeader)
};
