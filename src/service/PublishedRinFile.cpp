/*
 * Asks the service for the recording's RIN entry and takes the first file's "file_path" link. It
 * downloads that file into a private temporary file under the XML size limit, polling every 50 ms
 * so a thread stop can cut the download short. It then reads the file into the record and deletes
 * it. A 404 means none; any other failure means unknown.
 */
#include "service/PublishedRinFile.h"

#include "documents/FileDescriptor.h"
#include "documents/RinReader.h"
#include "documents/XmlFileReader.h"
#include "service/ApiWrapper.h"
#include "service/DownloadFiles.h"
#include "service/JsonReply.h"
#include "service/LimitedDownloadTask.h"
#include "service/ServiceLinks.h"
#include "service/ServiceReplies.h"

#include <atomic>

namespace
{
    // finished is called by the download task, so succeeded is atomic for the calling thread that
    // reads it. The event is manual-reset, so it stays signalled for the later wait (0).
    struct DownloadEnd final : public juce::URL::DownloadTaskListener
    {
        void finished (juce::URL::DownloadTask*, bool success) override
        {
            succeeded = success;
            ended.signal();
        }

        juce::WaitableEvent ended { true };
        std::atomic<bool> succeeded { false };
    };
}

PublishedRinFile::Outcome PublishedRinFile::fetch (const juce::String& recordingId, Recording& record)
{
    int status = 0;
    const auto reply = JsonReply::parse (ApiWrapper::getItem ("rin/recording", recordingId, &status));

    // The 404 is tested before the body, which such a reply need not hold as an array.
    if (status == 404)
        return Outcome::none;

    juce::String link;

    if (const auto* files = reply.getArray(); files != nullptr && ! files->isEmpty())
        link = getStringProperty (files->getReference (0), "file_path");

    // The status must be exactly 200 and the link must pass isAllowedDownloadLink, otherwise
    // nothing is downloaded.
    if (status != 200 || link.isEmpty() || ! isAllowedDownloadLink (link))
        return Outcome::unknown;

    FileDescriptor written;
    const auto temporary = DownloadFiles::createPrivateTemporaryFile ("tmpRinFile", written);

    if (temporary == juce::File())
        return Outcome::unknown;

    auto outcome = Outcome::unknown;

    {
        // end is declared before task, so it is destroyed after it, and both are gone before the
        // file is closed and deleted below.
        DownloadEnd end;

        // Kept exactly as the service wrote it: a signed link must not be re-encoded.
        LimitedDownloadTask task (juce::URL::createWithoutParsing (link), temporary,
                                  juce::URL::DownloadTaskOptions().withListener (&end),
                                  XmlFileReader::maxXmlFileSize, &written);

        // The task has its own limits; a stop of this thread ends it sooner.
        while (! end.ended.wait (50))
            if (juce::Thread::currentThreadShouldExit())
                break;

        // wait (0) tests without blocking, so a loop left by a thread exit fails here unless the
        // download ended meanwhile. Only a 2xx status counts as success.
        if (end.ended.wait (0) && end.succeeded && task.statusCode() >= 200 && task.statusCode() < 300)
        {
            RinReadNotes notes;
            record = readRinFileQuietly (temporary, notes);

            // Every successful read holds one release; the empty record, none.
            if (! record.albums.isEmpty())
                outcome = Outcome::fetched;
        }
    }

    // Every path after the file was created reaches these lines, so the downloaded copy never
    // outlives the call.
    written.close();
    temporary.deleteFile();
    return outcome;
}
