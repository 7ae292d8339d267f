#pragma once

#include "publishing/EntryListComponent.h"
#include "publishing/RecordingEntry.h"
#include "service/DownloadThread.h"

/** The list "RECORDINGS" of the "Published Credits" page: one row per
    published recording. Flag changes and deletes go to the page by
    onAction; the share link and the RIN download are handled here. */
class RecordingEntriesComponent : public EntryListComponent
{
public:
    RecordingEntriesComponent();
    ~RecordingEntriesComponent() override;

    /** An entry of this list: the recording's service id, its hashid (for
        its share link) and the four texts. */
    static Entry makeEntry (const juce::String& artistName,
                            const juce::String& title,
                            const juce::String& dateAdded,
                            const juce::String& status,
                            const juce::String& entryId,
                            const juce::String& hashid);

    /** The share link of a recording: the service's root, "recordings/" and
        the hashid, percent-encoded. */
    static juce::String shareLinkFor (const juce::String& hashid);

    /** Asks for a folder and downloads the recording's RIN file into it. */
    void downloadRecording (const juce::String& entryId);

    const DownloadThread& getDownloadThread() const noexcept { return downloadWorker; }

    juce::String getEntryName (const juce::String& entryId) const override;

    void comboBoxChanged (juce::ComboBox* comboBox) override;

    /** Told of a flag change or a delete chosen in a row's box: the entry's
        service id, and the action. */
    std::function<void (const juce::String& entryId, RecordingEntry::Action action)> onAction;

private:
    void copyShareLinkOf (const EntryRow& row);
    std::unique_ptr<EntryRow> makeRow() override;
    void paintColumnHeadings (juce::Graphics& g, int right) override;
    const DownloadWorkerThread& getDownloadWorker() const override { return downloadWorker; }

    DownloadTexts getDownloadTexts() const override
    {
        return { "Your file was successfully downloaded", "The file could not be saved to the location specified",
                 "Your file could not be downloaded" };
    }

    DownloadThread downloadWorker { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingEntriesComponent)
};
