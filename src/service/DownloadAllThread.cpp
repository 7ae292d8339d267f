#include "service/DownloadAllThread.h"

#include "documents/ZipArchiveCheck.h"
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

std::optional<juce::String> DownloadAllThread::savedNameFor (const juce::File& downloaded, RinReadNotes&, Refusal& whyNot)
{
    // A page (a log-in page, an error) arrives whole too, and must not be
    // saved as an archive that no program can open.
    switch (ZipArchiveCheck::check (downloaded))
    {
        case ZipArchiveCheck::Verdict::whole:        return archiveName;
        case ZipArchiveCheck::Verdict::notAnArchive: whyNot = { "what the service sent is not a zip archive", false }; break;
        case ZipArchiveCheck::Verdict::cutShort:     whyNot = { "the archive arrived cut short", true }; break;
    }

    return std::nullopt;
}
