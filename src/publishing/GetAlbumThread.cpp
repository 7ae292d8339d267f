#include "publishing/GetAlbumThread.h"

#include "model/WorkerStop.h"
#include "service/ApiWrapper.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"

Album parseAlbum (const juce::var& reply)
{
    Album album;
    album.id = getIdProperty (reply, "id");
    album.hashid = getIdProperty (reply, "hashid");
    album.albumTitle = getStringProperty (reply, "album_title").trim();
    album.artistName = getStringProperty (reply, "artist_name").trim();
    album.releaseDate = getStringProperty (reply, "release_date");
    album.setUpcEan (getStringProperty (reply, "upc_ean"));
    album.setCatalogId (getStringProperty (reply, "catalog_id"));
    album.notes = getStringProperty (reply, "notes");
    return album;
}

//==============================================================================
GetAlbumThread::GetAlbumThread (juce::AsyncUpdater* ownerToNotify)
    : ProgressReportingThread ("Release Look-up"),
      owner (ownerToNotify)
{
}

GetAlbumThread::~GetAlbumThread()
{
    // The run must end before this class's own members go; the base class
    // would only stop the thread after they were destroyed.
    WorkerStop::stop (*this);
}

void GetAlbumThread::run()
{
    setProgress (-1.0);

    try
    {
        status = 0;
        const auto reading = JsonReply::read (ApiWrapper::getItem ("albums", hashid, &status));
        replyProblem = reading.describe (status);

        // A reply that cannot be read is a failed request, not an empty release.
        if (reading.isUnreadable())
            status = 0;

        album = parseAlbum (reading.value);
    }
    catch (...)
    {
        // The session file could not be read: nothing was sent.
        status = 0;
        album = {};
        replyProblem = {};
    }

    noteRunEnded (status != 0);

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}
