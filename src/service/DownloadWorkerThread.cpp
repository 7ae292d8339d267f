#include "service/DownloadWorkerThread.h"

#include "model/WorkerStop.h"
#include "documents/FileNameCleaner.h"
#include "service/DownloadFiles.h"
#include "service/LimitedDownloadTask.h"
#include "service/ServiceLinks.h"

juce::File defaultDownloadFolder()
{
    const auto downloads = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Downloads");
    return downloads.isDirectory() ? downloads : juce::File();
}

//==============================================================================
DownloadWorkerThread::DownloadWorkerThread (juce::AsyncUpdater* ownerToNotify, Kind kindOfDownload)
    : juce::Thread ("RIN Download Thread"),
      kind (kindOfDownload),
      owner (ownerToNotify),
      folder (defaultDownloadFolder())
{
}

DownloadWorkerThread::~DownloadWorkerThread()
{
    stopDownload();
}

void DownloadWorkerThread::stopDownload()
{
    // The exit signal cancels the link request; deleting the task cancels the
    // download.
    WorkerStop::stop (*this);

    const juce::ScopedLock lock (taskLock);

    if (task != nullptr)
    {
        task.reset();
        tempFile.deleteFile();
        downloading = false;
    }
}

bool DownloadWorkerThread::beginDownload (const juce::File& newFolder, const juce::String& newHashid)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // Refused rather than replacing the running download, which would stop
    // it half-way.
    if (downloading.exchange (true))
        return false;

    // The thread of the last start may still be returning from its run.
    if (! waitForThreadToExit (5000))
    {
        downloading = false;
        return false;
    }

    {
        const juce::ScopedLock lock (taskLock);
        task.reset();
    }

    folder = newFolder;
    hashid = newHashid;
    {
        const juce::ScopedLock lock (taskLock);
        serviceMessage = {};
    }
    url = juce::URL();
    targetFile = juce::File();
    tempFile = juce::File();
    succeeded = false;
    saveResult = juce::Result::ok();
    noFileInFolder = false;
    readNotes = {};
    refusal = {};

    startAccepted = true;
    startThread();
    return true;
}

void DownloadWorkerThread::run()
{
    // A start that did not pass through beginDownload would replace a running
    // task (leaving its temporary file behind) or download with stale inputs.
    if (! startAccepted.exchange (false))
        return;

    juce::String link, message;

    try
    {
        link = requestLink (hashid, message);
    }
    catch (const std::exception& e)
    {
        // The session file could not be read, say: no link to follow.
        link = {};
        message = e.what();
    }

    if (threadShouldExit())
    {
        // Stopped by the owner, which is going away: nothing to report.
        downloading = false;
        return;
    }

    if (link.isEmpty())
    {
        // The service named nothing to download (an error, a dropped
        // connection, an empty reply): the user chose a folder and must
        // learn that nothing came.
        {
            const juce::ScopedLock lock (taskLock);
            serviceMessage = message;
        }

        report (false);
        return;
    }

    // Kept exactly as the service wrote it: a signed link must not be re-encoded.
    url = juce::URL::createWithoutParsing (link);

    if (! isAllowedDownloadLink (link))
    {
        report (false);
        return;
    }

    tempFile = DownloadFiles::createPrivateTemporaryFile ("tmpRinFile", tempDescriptor);

    if (tempFile == juce::File())
    {
        report (false);
        return;
    }

    const juce::ScopedLock lock (taskLock);
    task = std::make_unique<LimitedDownloadTask> (url, tempFile, juce::URL::DownloadTaskOptions().withListener (this),
                                                  kind.maxBytes, &tempDescriptor);
}

juce::String DownloadWorkerThread::getServiceMessage() const
{
    const juce::ScopedLock lock (taskLock);
    return serviceMessage;
}

void DownloadWorkerThread::finished (juce::URL::DownloadTask* finishedTask, bool success)
{
    // A complete body is not enough: an error page arrives complete too.
    const auto status = finishedTask->statusCode();
    auto downloadSucceeded = success && status >= 200 && status < 300;
    std::optional<juce::String> name;

    if (downloadSucceeded)
    {
        name = savedNameFor (tempFile, readNotes, refusal);
        downloadSucceeded = name.has_value();
    }

    if (downloadSucceeded)
    {
        FileDescriptor saved;
        auto written = juce::Result::ok();
        targetFile = DownloadFiles::createFreeFile (folder, FileNameCleaner::cleanName (*name, kind.defaultName), kind.extension, saved, &written);
        noFileInFolder = targetFile == juce::File();

        if (! noFileInFolder)
            written = DownloadFiles::copyContent (tempFile, saved);

        if (written.failed())
        {
            // The name was taken by this download: free it again.
            if (targetFile != juce::File())
                targetFile.deleteFile();

            targetFile = juce::File();
        }

        saveResult = written;
    }

    report (downloadSucceeded);
}

void DownloadWorkerThread::report (bool downloadSucceeded)
{
    succeeded = downloadSucceeded;
    tempDescriptor.close();
    tempFile.deleteFile();
    downloading = false;

    // On the message thread, like every handler of the owner.
    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}
