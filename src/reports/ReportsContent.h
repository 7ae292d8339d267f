#pragma once

#include "look/BrdlColourButton.h"
#include "look/ProgressWindow.h"
#include "reports/ListEntry.h"
#include "reports/PdfWriterThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The white panel of the "Export PDF" page: the chosen RIN files, one row
    each, and the buttons that write their credit reports. */
class ReportsContent : public juce::Component,
                       public juce::Button::Listener,
                       public juce::AsyncUpdater
{
public:
    ReportsContent();
    ~ReportsContent() override;

    /** Adds one row for a file; the row's component ID is its full path. */
    void addListEntry (const juce::String& fileName, const juce::String& path);

    int getNumRows() const noexcept           { return rows.size(); }
    ListEntry* getRow (int index) const       { return rows[index]; }

    /** Height the content needs for its rows. */
    int getNeededHeight() const noexcept      { return 50 * rows.size() + 150; }

    void buttonClicked (juce::Button* button) override;
    void handleAsyncUpdate() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void selectRins();
    void exportAllReports();
    void askToReplaceReports (int existing);
    void exportReport (const ListEntry& row);
    static juce::File startFolder();

    BrdlColourButton selectButton { "SELECT RINS", juce::Colour (0xff29abe2), false, juce::Colours::white };
    BrdlColourButton exportAllButton { "EXPORT ALL REPORTS", juce::Colour (0xff29abe2), false, juce::Colours::white };
    juce::OwnedArray<ListEntry> rows;
    juce::OwnedArray<juce::Label> rowLabels;
    bool writeSucceeded = false;
    PdfWriterThread writer { this, &writeSucceeded };
    ProgressWindow writerWindow { writer, "Writing PDF...", false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReportsContent)
};
