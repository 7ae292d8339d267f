#pragma once

#include "documents/FileDescriptor.h"
#include "documents/RinReader.h"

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
    saved in the chosen folder under a free name, the temporary file is
    removed and the owner is notified through its juce::AsyncUpdater; the
    owner reads the outcome on the message thread and tells the user. A start
    that gets no link ends as a failed download, reported the same way. The
    worker itself shows nothing.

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
        whose file could not be saved still counts as succeeded: getSaveResult()
        says why it was not saved, for the owner to tell. */
    bool hasSucceeded() const noexcept { return succeeded; }

    /** Of a download that succeeded: ok when it was saved (as getTargetFile()),
        else why it could not be; ok for any other outcome. */
    const juce::Result& getSaveResult() const noexcept { return saveResult; }

    /** True when a download that succeeded could not be saved because no
        file could be made in the folder at all: the folder is the cause. */
    bool folderTookNoFile() const noexcept { return noFileInFolder; }

    /** What reading the downloaded file found that the user should hear of;
        nothing for a download that is not read. */
    const RinReadNotes& getReadNotes() const noexcept { return readNotes; }

    /** Why a download that arrived whole was not saved: it is not what was
        asked for. */
    struct Refusal
    {
        juce::String text;      /**< What was wrong, to follow "could not be downloaded: "; empty when nothing was refused. */
        bool tryAgain = false;  /**< Whether trying again may help (a transfer cut short), or cannot (an error page). */
    };

    /** Of the last download: why it was refused; an empty text for any other outcome. */
    const Refusal& getRefusal() const noexcept { return refusal; }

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

protected:
    /** One kind of download. */
    struct Kind
    {
        const char* extension;       // ".rin"
        const char* defaultName;     // the file's name when the service names nothing usable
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
        nothing, with the reason in whyNot, when the file is not what was
        asked for. A kind that reads the file leaves in notes what the read
        found. */
    virtual std::optional<juce::String> savedNameFor (const juce::File& downloaded, RinReadNotes& notes, Refusal& whyNot) = 0;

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
    juce::Result saveResult = juce::Result::ok();
    bool noFileInFolder = false;
    RinReadNotes readNotes;
    Refusal refusal;
    juce::CriticalSection taskLock;
    std::unique_ptr<juce::URL::DownloadTask> task;
    std::atomic<bool> succeeded { false };
    std::atomic<bool> downloading { false };
    std::atomic<bool> startAccepted { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DownloadWorkerThread)
};
