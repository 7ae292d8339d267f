#pragma once

#include "look/BrdlViewportChild.h"
#include "look/EditorWithLabel.h"
#include "look/SvgButton.h"
#include "look/VellumTextEditor.h"

/** One row of the equipment editor: a name field and a remove button. The
    row holds no name besides the text of its field. */
class EquipmentEditor : public BrdlViewportChild
{
public:
    /** The listener is registered on the remove button (none when null). */
    explicit EquipmentEditor (juce::Button::Listener* removeListener);
    ~EquipmentEditor() override;

    juce::String getEquipmentName() const;
    void setEquipmentName (const juce::String& name);

    juce::Button& getRemoveButton() noexcept { return removeButton; }
    VellumTextEditor& getNameEditor() noexcept { return *nameEditor.getEditor(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    EditorWithLabel<VellumTextEditor> nameEditor { "Equipment Name", 120 };
    SvgButton removeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EquipmentEditor)
};
