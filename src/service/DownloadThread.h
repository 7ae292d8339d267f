#pragma once

#include "service/DownloadWorkerThread.h"

/** Downloads the RIN file of one published recording into a folder of the
    user's choice and saves it as its track number, "-", its title and ".rin".
    Only a file that reads as a RIN record is saved. */
class DownloadThread final : public DownloadWorkerThread
{
public:
    /** owner may be null; it is notified when a download has ended. */
    explicit DownloadThread (juce::AsyncUpdater* owner);
    ~DownloadThread() override;

    /** Starts the download of the recording's RIN file into the folder;
        false, and nothing started, while another download is under way. */
    bool startDownload (const juce::File& folder, const juce::String& recordingHashid);


private:
    juce::String requestLink (const juce::String& recordingHashid, juce::String& serviceMessage) override;
    std::optional<juce::String> savedNameFor (const juce::File& downloaded, RinReadNotes& notes, Refusal& whyNot) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadThread)
};
