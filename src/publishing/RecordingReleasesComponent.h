#pragma once

#include "publishing/EntryListComponent.h"
#include "publishing/ReleaseEntry.h"
#include "service/DownloadAllThread.h"

/** The list "RELEASES (ALBUMS & EPS)" of the "Published Credits" page: one
    row per release that the user's recordings appear on. Flag changes and
    deletes go to the page by onAction; "Download All RINs" is handled
    here. */
class RecordingReleasesComponent : public EntryListComponent
{
public:
    RecordingReleasesComponent();
    ~RecordingReleasesComponent() override;

    /** Appends a row; albumId is the release's service id, albumHashid its hashid. */
    void addReleaseRow (const juce::String& albumTitle,
                        const juce::String& artistName,
                        const juce::String& albumId,
                        const juce::String& albumHashid);

    /** An entry of this list: the release's service id and hashid, its
        title and artist. */
    static Entry makeEntry (const juce::String& albumTitle,
                            const juce::String& artistName,
                            const juce::String& albumId,
                            const juce::String& albumHashid);

    /** Asks for a folder and downloads the release's archive of RIN files
        into it, named after albumTitle. */
    void downloadRelease (const juce::String& albumHashid, const juce::String& albumTitle);

    const DownloadAllThread& getDownloadThread() const noexcept { return downloadWorker; }

    juce::String getEntryName (const juce::String& entryId) const override;

    void comboBoxChanged (juce::ComboBox* comboBox) override;

    /** Told of a flag change or a delete chosen in a row's box: the entry's
        service id, and the action. */
    std::function<void (const juce::String& entryId, ReleaseEntry::Action action)> onAction;

private:
    std::unique_ptr<EntryRow> makeRow() override;
    void paintColumnHeadings (juce::Graphics& g, int right) override;
    const DownloadWorkerThread& getDownloadWorker() const override { return downloadWorker; }

    DownloadTexts getDownloadTexts() const override
    {
        return { "Your files were successfully downloaded", "Your RIN files could not be downloaded at this time",
                 "Your RIN files could not be downloaded" };
    }

    DownloadAllThread downloadWorker { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingReleasesComponent)
};
