#pragma once

#include "publishing/EntryRow.h"

class DownloadWorkerThread;

/** What the two published lists share: a white, outlined list with a title,
    column headings ending in "Actions", rows stacked 50 high from y = 110,
    the choices of the rows' action boxes, and downloads into a folder that
    the user picks. A choice that the page carries out is handed to the page
    (the parent) as a command message, after actionEntryId and actionId were
    set. */
class EntryListComponent : public juce::Component,
                           public juce::ComboBox::Listener,
                           public juce::AsyncUpdater
{
public:
    ~EntryListComponent() override;

    //==============================================================================
    /** The service id of the entry whose action box was used last. */
    const juce::String& getActionEntryId() const noexcept { return actionEntryId; }

    /** The action chosen last; 0 until one was chosen. */
    int getActionId() const noexcept { return actionId; }

    int getNumRows() const noexcept { return rows.size(); }
    EntryRow* getRow (int index) const noexcept { return rows[index]; }

    /** Deletes every row and lays the list out again. */
    void clear();

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Tells the user when a download failed, with the service's message
        when it gave one. */
    void handleAsyncUpdate() override;

    static constexpr int rowHeight = 50;
    static constexpr int firstRowY = 110;

protected:
    explicit EntryListComponent (const juce::String& title);

    /** Appends a row: made visible, its action box heard by this list. */
    void addRow (std::unique_ptr<EntryRow> row);

    /** The row whose action box that is, or null. */
    EntryRow* findRowOf (const juce::ComboBox* actionsBox) const;

    /** Keeps the choice and hands it to the page. */
    void postAction (const EntryRow& row, int chosenAction, int commandId);

    /** Asks for a folder and hands it to start, which starts the worker's
        download there and is false when it refused. A download while another
        one runs is refused with a message. */
    void downloadIntoChosenFolder (DownloadWorkerThread& worker,
                                   const std::function<bool (const juce::File&)>& start);

    /** Draws the headings of the columns between x and right at the heading row. */
    virtual void paintColumnHeadings (juce::Graphics& g, int right) = 0;

    virtual const DownloadWorkerThread& getDownloadWorker() const = 0;

    static juce::Font getHeadingFont();
    static void drawTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area);
    static constexpr int headingY = 70;
    static constexpr int headingHeight = 25;

private:
    const juce::String title;
    juce::OwnedArray<EntryRow> rows;
    juce::String actionEntryId;
    int actionId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EntryListComponent)
};
