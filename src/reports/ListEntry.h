#pragma once

#include "look/LightGreyTextButton.h"
#include "look/LightTheme.h"
#include "look/SvgButton.h"
#include "publishing/RecordingEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One row of a file list: an icon (or leading components in its place), the
    row's labels, and at its right end either an actions menu or an
    "Export Report" button. The component ID holds the row's file path. */
class ListEntry : public juce::Component,
                  private juce::ComboBox::Listener
{
public:
    /** The actions menu of a published entry: "Lock Entry", "Unlock Entry"
        ... "Delete Entry", the published recordings' menu by another name. */
    class ActionsBox : public RecordingEntry::ActionsBox
    {
    public:
        ActionsBox() : RecordingEntry::ActionsBox ("Entry") {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionsBox)
    };

    ListEntry (bool shaded, bool showActionsBox, bool showExportButton);
    ~ListEntry() override;

    /** Adds a label as a visible child; the row does not own it. */
    void addLabel (juce::Component& label);

    juce::Button& getExportButton() noexcept { return exportButton; }
    juce::ComboBox& getActionsBox() noexcept { return actionsBox; }
    bool isShaded() const noexcept           { return shaded; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    static juce::Colour shadedColour() noexcept { return juce::Colour (0xffededed); }

private:
    void comboBoxChanged (juce::ComboBox* box) override;

    // The same look as the rows of the published lists.
    class EntriesTheme : public EntryRow::RowTheme {};

    ActionsBox actionsBox;
    juce::Array<juce::Component*> leadingComponents, labels;
    LightGreyTextButton exportButton { "Export Report" };
    SvgButton icon;
    EntriesTheme theme;
    bool showActionsBox, showExportButton, shaded;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListEntry)
};
