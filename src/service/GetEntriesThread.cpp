#include "service/GetEntriesThread.h"

#include "service/ApiWrapper.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"

#include <utility>

namespace
{
    // How long the request that tells the service of a log-in may take.
    constexpr int firstTimeRequestSeconds = 3;
}

GetEntriesThread::GetEntriesThread (juce::AsyncUpdater* ownerToNotify)
    : ProgressWindowThread ("Fetching Entries...", true),
      owner (ownerToNotify)
{
}

GetEntriesThread::~GetEntriesThread()
{
    // The request must end before this class's own members go; the base
    // class would only stop the thread after they were destroyed. Every
    // request gives up when the thread is asked to exit and has its own time
    // limits, so the wait ends without killing the thread.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

void GetEntriesThread::run()
{
    setProgress (-1.0);
    entries.clearQuick();
    entryAlbums.clearQuick();
    loaded = false;
    serviceMessage = {};

    try
    {
        if (std::exchange (firstTimeRequest, false))
        {
            // Its reply is not used; a short limit lets the list follow soon.
            const ApiWrapper::ScopedJsonTimeLimit limit (firstTimeRequestSeconds);
            ApiWrapper::getFromModel ("users", "first-time");
        }

        const auto reply = ApiWrapper::getFromModel (model, userId, true, searchTerm, &status);
        juce::var parsed;

        // A reply refused unread is a failed request, not an empty list.
        if (JsonReply::parse (reply, parsed).failed())
            status = 0;

        // Anything but a list is a failure, not an account without entries.
        loaded = status == 200 && parsed.isArray();

        if (! loaded)
            serviceMessage = getStringProperty (parsed, "message");

        for (const auto& recording : recordingsFromJson (loaded ? parsed : juce::var()))
        {
            entries.add (recording.details);
            entryAlbums.add (recording.albums);
        }
    }
    catch (const std::exception& e)
    {
        // The session file could not be read, say: no request went out. It
        // ends as a request without a reply, whose list is empty.
        status = 0;
        loaded = false;
        serviceMessage = e.what();
        entries.clearQuick();
        entryAlbums.clearQuick();
    }
    catch (...)
    {
        status = 0;
        loaded = false;
        entries.clearQuick();
        entryAlbums.clearQuick();
    }

    searchTerm = {};
    userId = {};
    noteRunEnded (status != 0);

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}
