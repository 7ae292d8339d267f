#pragma once

#include "editor/EquipmentEditor.h"
#include "editor/RinDocument.h"

/** The "Equipment" tab of the editor page: one row per equipment name of the
    open recording, in order. The top 100 pixels stay empty for the header
    that the page lays over them; the container grows as rows are added.
    Every edit of a row, and every row added or removed, is written into the
    document as the names as a whole. */
class EquipmentEditorContainer : public juce::Component,
                                 public juce::Button::Listener
{
public:
    EquipmentEditorContainer();
    ~EquipmentEditorContainer() override;

    /** The document whose record the rows show; without one the rows edit
        nothing but themselves. */
    void setDocument (RinDocument* documentToUse) noexcept { document = documentToUse; }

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
    void edited();

    juce::OwnedArray<EquipmentEditor> rows;
    RinDocument* document = nullptr;
    bool showing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EquipmentEditorContainer)
};
