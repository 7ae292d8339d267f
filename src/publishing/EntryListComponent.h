#pragma once

#include "publishing/EntryRow.h"

#include <vector>

class DownloadWorkerThread;

/** What the two published lists share: a white, outlined list with a title,
    column headings ending in "Actions", rows stacked 50 high from y = 110,
    the choices of the rows' action boxes, and downloads into a folder that
    the user picks. A choice that the page carries out goes to the page by
    the list's onAction, with the entry and the action.

    A label's catalogue holds tens of thousands of entries. The list keeps
    every entry's texts, but makes row components only for the entries
    that can be seen: as the page scrolls, the same few dozen rows are handed
    the entries that come into view. The list is as tall as all its rows,
    so the page scrolls over the whole of it as before. */
class EntryListComponent : public juce::Component,
                           public juce::ComboBox::Listener,
                           public juce::AsyncUpdater,
                           private juce::ComponentListener
{
public:
    ~EntryListComponent() override;

    /** One entry of the list: its service id, its name (a release's hashid,
        a recording's hashid) and the texts its row shows. */
    struct Entry
    {
        juce::String entryId;
        juce::String name;
        juce::StringArray texts;
    };

    //==============================================================================
    /** The number of entries, seen or not. */
    int getNumRows() const noexcept { return (int) entries.size(); }

    /** The entry at that place of the list. */
    const Entry& getEntry (int index) const { return entries[(size_t) index]; }

    /** The place of the entry with that service id; -1 when there is none. */
    int indexOf (const juce::String& entryId) const;

    /** The row that shows the entry at that place, or null while it is out
        of sight. */
    EntryRow* getShownRow (int index) const noexcept;

    /** The row components that the list holds, shown or spare. */
    int getNumRowComponents() const noexcept { return rows.size(); }

    /** How a question names the entry with that service id: its title in
        quotes, then "by" and its artist when it has one. */
    virtual juce::String getEntryName (const juce::String& entryId) const = 0;

    /** Replaces every entry at once and lays the list out again. */
    void setEntries (std::vector<Entry> newEntries);

    /** Deletes every entry and lays the list out again. */
    void clear();

    /** True from a download's start until the list has read its outcome:
        a new download started before then would overwrite that outcome
        while it is read. */
    bool isDownloadUnderWay() const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    /** Tells the user when a download failed, with the service's message
        when it gave one. */
    void handleAsyncUpdate() override;

    static constexpr int rowHeight = 50;
    static constexpr int firstRowY = 110;

protected:
    explicit EntryListComponent (const juce::String& title);

    /** Appends one entry: its row made when it can be seen. */
    void addEntry (Entry entry);

    /** A new row component of the list's kind, showing nothing yet. */
    virtual std::unique_ptr<EntryRow> makeRow() = 0;

    /** The row whose action box that is, or null. */
    EntryRow* findRowOf (const juce::ComboBox* actionsBox) const;

    /** The service id of the entry a row shows; none (and nothing to act
        on: it would name no entry, or all of them) when it has none. */
    static juce::String entryIdOf (const EntryRow& row);

    /** Hands a choice to the page once the box's notification has ended:
        the page may ask a question, which runs a message loop of its own. */
    void handOverLater (std::function<void()> handOver);

    /** Asks for a folder and hands it to start, which starts the list's
        download of the entry named idToSend there and is false when it
        refused. A download while another one is under way, or of an entry
        that the service named no id for, is refused with a message. */
    void downloadIntoChosenFolder (const juce::String& idToSend,
                                   const std::function<bool (const juce::File&)>& start);

    /** Draws the headings of the columns between x and right at the heading row. */
    virtual void paintColumnHeadings (juce::Graphics& g, int right) = 0;

    virtual const DownloadWorkerThread& getDownloadWorker() const = 0;

    /** What the list tells of a download that ended complete: the start of
        the message of a file saved, the sentence of one that could not be,
        and the start of the message of one that was not what was asked for. */
    struct DownloadTexts
    {
        const char* saved;
        const char* notSaved;
        const char* notDownloaded;
    };

    virtual DownloadTexts getDownloadTexts() const = 0;

    /** A title in quotes, then "by" and the artist when there is one. */
    static juce::String nameOf (const juce::String& title, const juce::String& artist);

    static juce::Font getHeadingFont();
    static void drawTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area);
    static constexpr int headingY = 70;
    static constexpr int headingHeight = 25;

private:
    /** The places of the entries whose rows can be seen now. */
    juce::Range<int> getVisibleRange() const;

    /** Hands the entries in sight to rows, reusing the rows of those that left it. */
    void updateShownRows();

    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void listenToAncestors();
    void stopListeningToAncestors();

    const juce::String title;
    std::vector<Entry> entries;
    juce::OwnedArray<EntryRow> rows;
    juce::Array<juce::Component::SafePointer<juce::Component>> ancestors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EntryListComponent)
};
