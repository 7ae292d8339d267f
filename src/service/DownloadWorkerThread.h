#pragma once

#include "documents/FileDescriptor.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <optional>

/** The user's downloads folder: the home folder's "Downloads" when it is a
    folder, else a default File. */
juce::File defaultDownloadFolder();

//==============================================================================
/** What the two download workers share. A start asks the service for the
    download link on this thread, then downloads the link into a private
    temporary file on the download task's own thread. When the download ends,
    a complete body with an HTTP status of 2xx that is what was asked for is
    saved in the chosen folder under a free name, the user is told, the
    temporary file is removed and the owner is notified through its
    juce::AsyncUpdater; every message goes to the message thread. A start
    that gets no link ends as a failed download, reported the same way.

    One download at a time: a start while one is under way is refused. Only
    the derived classes' startDownload starts one; the thread started any
    other way ends at once and touches nothing. */
class DownloadWorkerThread : public juce::Thread,
                             private juce::URL::DownloadTaskListener
{
public:
    ~DownloadWorkerThread() override;

    /** Asks the service for the link and starts the download. */
    void run() override;

    //==============================================================================
    /** A start was accepted and its outcome has not been reported yet. */
    bool isDownloading() const noexcept { return downloading; }

    /** Outcome of the last download; false until one succeeded. A download
        whose file could not be saved still counts as succeeded: the worker
        has told the user so. */
    bool hasSucceeded() const noexcept { return succeeded; }

    /** The "message" of the service's reply when the last start got no link;
        empty when it gave none. Read by the owner after a failure. */
    juce::String getServiceMessage() const;

    /** The folder the next download is saved into: the downloads folder until
        a start names another. */
    const juce::File& getFolder() const noexcept { return folder; }

    /** The file the last download was saved as; a default File when it was not saved. */
    const juce::File& getTargetFile() const noexcept { return targetFile; }

    /** The temporary file of the last download, removed once it ended. */
    const juce::File& getTempFile() const noexcept { return tempFile; }

    /** The download link of the last start, as the service named it. */
    const juce::URL& getUrl() const noexcept { return url; }

    const juce::String& getHashid() const noexcept { return hashid; }

    //==============================================================================
    static constexpr const char* errorTitle = "An error occurred";
    static constexpr const char* successTitle = "Success!";

    /** The message of a download saved as this file: the kind's text, the
        file's name and its folder. */
    static juce::String successMessage (const juce::String& successText, const juce::File& savedFile);

protected:
    /** The texts of one kind of download. */
    struct Kind
    {
        const char* extension;       // ".rin"
        const char* defaultName;     // the file's name when the service names nothing usable
        const char* successText;     // shown when the file was saved
        const char* saveFailedText;  // shown when it could not be saved
        juce::int64 maxBytes;        // a larger download fails and nothing is kept
    };

    DownloadWorkerThread (juce::AsyncUpdater* owner, Kind kind);

    /** Starts a download of the entry into the folder, unless one is under
        way; false (and nothing changed) when it is. Message thread only. */
    bool beginDownload (const juce::File& newFolder, const juce::String& newHashid);

    /** Ends the link request and cancels a running download, without a
        report. Every derived destructor calls it first. */
    void stopDownload();

    /** The link that the service names for the entry; empty when none, and
        then serviceMessage holds the "message" of its reply, if any. */
    virtual juce::String requestLink (const juce::String& entryHashid, juce::String& serviceMessage) = 0;

    /** The name (without extension) to save a complete download under, or
        nothing when the file is not what was asked for. */
    virtual std::optional<juce::String> savedNameFor (const juce::File& downloaded) = 0;

private:
    void finished (juce::URL::DownloadTask* finishedTask, bool success) override;
    void progress (juce::URL::DownloadTask*, juce::int64, juce::int64) override {}

    /** Records the outcome, removes the temporary file and notifies the owner. */
    void report (bool downloadSucceeded);

    const Kind kind;
    juce::URL url;
    juce::AsyncUpdater* owner;
    juce::File folder;
    juce::File targetFile;
    juce::File tempFile;
    FileDescriptor tempDescriptor;
    juce::String hashid;
    juce::String serviceMessage;
    juce::CriticalSection taskLock;
    std::unique_ptr<juce::URL::DownloadTask> task;
    std::atomic<bool> succeeded { false };
    std::atomic<bool> downloading { false };
    std::atomic<bool> startAccepted { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadWorkerThread)
};
