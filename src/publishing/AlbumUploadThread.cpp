/*
 * Turns a release and its track references into the JSON body of a new release, and posts it from
 * a background thread. Each run clears the previous results and sends once. It keeps the status,
 * the message and the created id and hashid. It then notes that the run has ended and triggers the
 * owner's asynchronous update, so the owner reads those fields only after they are all set.
 */
#include "publishing/AlbumUploadThread.h"

#include "model/WorkerStop.h"
#include "service/ApiWrapper.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"

// The DynamicObject is released into the returned var, which then owns it by reference count.
juce::var trackReferenceToVar (const TrackReference& track)
{
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("hashid", track.hashid);
    object->setProperty ("track_number", track.trackNumber);
    return object.release();
}

juce::var buildAlbumJson (const Album& release)
{
    // Starting from an empty array means a release with no tracks still sends "recordings" as an
    // empty list.
    juce::var recordings (juce::Array<juce::var> {});

    for (const auto& track : release.recordings)
        recordings.append (trackReferenceToVar (track));

    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("album_title", release.albumTitle);
    object->setProperty ("artist_name", release.artistName);
    object->setProperty ("release_date", release.releaseDate);
    object->setProperty ("notes", release.notes);
    object->setProperty ("upc_ean", release.upcEan);
    object->setProperty ("catalog_id", release.catalogId);
    object->setProperty ("recordings", recordings);
    return object.release();
}

juce::String albumJsonText (const Album& release)
{
    juce::MemoryOutputStream body (1024);
    juce::JSON::writeToStream (body, buildAlbumJson (release), false);
    return body.toUTF8();
}

//==============================================================================
AlbumUploadThread::AlbumUploadThread (juce::AsyncUpdater* ownerToNotify)
    : ProgressReportingThread ("Release Upload"),
      owner (ownerToNotify)
{
}

AlbumUploadThread::~AlbumUploadThread()
{
    // The run must end before this class's own members go; the base class
    // would only stop the thread after they were destroyed.
    WorkerStop::stop (*this);
}

void AlbumUploadThread::run()
{
    setProgress (-1.0);

    // These are cleared first so that a run which throws shows none of the previous reply's
    // values.
    serviceMessage = {};
    replyProblem = {};
    createdId = {};
    createdHashid = {};

    try
    {
        status = 0;
        const auto reading = JsonReply::read (ApiWrapper::sendJson ("albums", json, false, &status, 0));
        const auto& reply = reading.value;
        replyProblem = reading.describe (status);
        serviceMessage = getStringProperty (reply, "message");
        createdId = getIdProperty (reply, "id");
        createdHashid = getIdProperty (reply, "hashid");
    }
    catch (const std::exception& e)
    {
        // The session file could not be read: nothing was sent.
        status = 0;
        serviceMessage = e.what();
    }
    catch (...)
    {
        // Any other throw also reads as no reply, and it leaves no message.
        status = 0;
    }

    noteRunEnded (status != 0);

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}
