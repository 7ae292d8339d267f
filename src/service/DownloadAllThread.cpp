#include "service/DownloadAllThread.h"

#include "service/ApiWrapper.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"

DownloadAllThread::DownloadAllThread (juce::AsyncUpdater* ownerToNotify)
    : DownloadWorkerThread (ownerToNotify, { ".zip", "Release", maxArchiveBytes })
{
}

DownloadAllThread::~DownloadAllThread()
{
    stopDownload();
}

bool DownloadAllThread::startDownload (const juce::File& folder,
                                       const juce::String& releaseHashid,
                                       const juce::String& newArchiveName)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The name is read when the download ends, so it changes only between downloads.
    if (isDownloading())
        return false;

    archiveName = newArchiveName;
    return beginDownload (folder, releaseHashid);
}

juce::String DownloadAllThread::requestLink (const juce::String& releaseHashid, juce::String& serviceMessage)
{
    const auto reply = JsonReply::parse (ApiWrapper::getItem ("rin/album", releaseHashid));
    const auto link = getStringProperty (reply, "archive_link");

    if (link.isEmpty())
        serviceMessage = getStringProperty (reply, "message");

    return link;
}

std::optional<juce::String> DownloadAllThread::savedNameFor (const juce::File&, RinReadNotes&)
{
    return archiveName;
}
