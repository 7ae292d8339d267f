#pragma once

#include "service/DownloadWorkerThread.h"

/** Downloads the archive of all RIN files of one published release into a
    folder of the user's choice and saves it as the release title and ".zip". */
class DownloadAllThread final : public DownloadWorkerThread
{
public:
    /** owner may be null; it is notified when a download has ended. */
    explicit DownloadAllThread (juce::AsyncUpdater* owner);
    ~DownloadAllThread() override;

    /** Starts the download of the release's archive into the folder, to be
        saved under archiveName (the release title as the list shows it);
        false, and nothing started, while another download is under way. */
    bool startDownload (const juce::File& folder, const juce::String& releaseHashid, const juce::String& archiveName);

    const juce::String& getArchiveName() const noexcept { return archiveName; }


    /** A larger archive fails, so a hostile link cannot fill the disk. */
    static constexpr juce::int64 maxArchiveBytes = (juce::int64) 1024 * 1024 * 1024;

private:
    juce::String requestLink (const juce::String& releaseHashid, juce::String& serviceMessage) override;
    std::optional<juce::String> savedNameFor (const juce::File& downloaded, RinReadNotes&, Refusal& whyNot) override;

    juce::String archiveName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadAllThread)
};
