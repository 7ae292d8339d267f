#pragma once

#include "editor/EquipmentEditor.h"

/** The "Equipment" tab of the editor page: one row per equipment name of the
    open recording, in order. The top 100 pixels stay empty for the header
    that the page lays over them; the container grows as rows are added. */
class EquipmentEditorContainer : public juce::Component,
                                 public juce::Button::Listener
{
public:
    EquipmentEditorContainer();
    ~EquipmentEditorContainer() override;

    /** Appends an empty row. */
    void addEquipmentRow();

    /** Removes the row at index; an index outside the rows removes nothing. */
    void removeEquipmentRow (int index);

    void clearEquipmentRows();

    /** Replaces the rows by one row per name, in order. */
    void setEquipmentNames (const juce::StringArray& names);

    /** The text of every row in order, empty names included. */
    juce::StringArray getEquipmentNames() const;

    int getNumRows() const noexcept { return rows.size(); }
    EquipmentEditor* getRow (int index) const noexcept { return rows[index]; }

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    EquipmentEditor* makeRow();

    juce::OwnedArray<EquipmentEditor> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EquipmentEditorContainer)
};
