#include "service/DownloadThread.h"

#include "documents/RinReader.h"
#include "documents/XmlFileReader.h"
#include "service/ApiWrapper.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"

DownloadThread::DownloadThread (juce::AsyncUpdater* ownerToNotify)
    : DownloadWorkerThread (ownerToNotify, { ".rin", "Recording",
                                             // A larger RIN file could not be opened anyway.
                                             XmlFileReader::maxXmlFileSize })
{
}

DownloadThread::~DownloadThread()
{
    stopDownload();
}

bool DownloadThread::startDownload (const juce::File& folder, const juce::String& recordingHashid)
{
    return beginDownload (folder, recordingHashid);
}

juce::String DownloadThread::requestLink (const juce::String& recordingHashid, juce::String& serviceMessage)
{
    const auto reply = JsonReply::parse (ApiWrapper::getItem ("rin/recording", recordingHashid));

    if (auto* files = reply.getArray(); files != nullptr && ! files->isEmpty())
        return getStringProperty (files->getReference (0), "file_path");

    serviceMessage = getStringProperty (reply, "message");
    return {};
}

std::optional<juce::String> DownloadThread::savedNameFor (const juce::File& downloaded, RinReadNotes& notes, Refusal& whyNot)
{
    const auto record = readRinFileQuietly (downloaded, notes);

    // Every successful read holds one release; the empty record, none. A
    // page the service answered with arrives whole: trying again fetches it again.
    if (record.albums.isEmpty())
    {
        whyNot = { "what the service sent is not a RIN file", false };
        return std::nullopt;
    }

    return record.details.trackNumber + "-" + record.details.title;
}
