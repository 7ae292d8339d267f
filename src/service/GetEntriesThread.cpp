#include "service/GetEntriesThread.h"

#include "model/WorkerStop.h"
#include "service/ApiWrapper.h"
#include "service/AppLog.h"
#include "service/EntryListReader.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"

#include <utility>

GetEntriesThread::GetEntriesThread (juce::AsyncUpdater* ownerToNotify)
    : ProgressReportingThread ("Entry List"),
      owner (ownerToNotify)
{
}

GetEntriesThread::~GetEntriesThread()
{
    // The request must end before this class's own members go; the base
    // class would only stop the thread after they were destroyed.
    WorkerStop::stop (*this);
}

void GetEntriesThread::run()
{
    setProgress (-1.0);
    entries.clearQuick();
    entryAlbums.clearQuick();
    leftOut = {};
    loaded = false;
    serviceMessage = {};
    replyProblem = {};

    try
    {
        std::string reply;
        ApiWrapper::getEntryList (model, userId, searchTerm, &status, reply);

        if (status == 200 && EntryListReader::looksLikeList (reply))
            readList (reply);
        else
            readFailure (reply);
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

void GetEntriesThread::readList (std::string& reply)
{
    // The list of a large account is read straight into the records, without
    // a juce::var for every value of its credits.
    const auto result = EntryListReader::read (reply, entries, entryAlbums, &leftOut);

    // A reply refused unread is a failed request, not an empty list.
    if (result.failed())
    {
        AppLog::getInstance().appendApiEntry ("*** The reply was refused: " + result.getErrorMessage() + ".\n");
        JsonReply::Reading unreadable;
        unreadable.kind = JsonReply::Kind::unreadable;
        replyProblem = unreadable.describe (status);
        status = 0;
    }
    else if (leftOut.total() > 0)
    {
        const auto count = leftOut.total();
        AppLog::getInstance().appendApiEntry ("*** " + juce::String (count)
                                              + (count == 1 ? " element of the list was" : " elements of the list were")
                                              + " left out (entries: " + juce::String (leftOut.entries) + ", releases: "
                                              + juce::String (leftOut.releases) + "): no row can show a "
                                              + "recording or release without an id that can be read.\n");
    }

    loaded = result.wasOk();
}

void GetEntriesThread::readFailure (const std::string& reply)
{
    // Anything but a list is a failure, not an account without entries; it
    // may say why. An error is a short reply, read as every other one.
    if (reply.size() > (size_t) ApiWrapper::maxReplyBytes)
        return;

    const auto reading = JsonReply::read (JsonReply::textOf (reply.data(), reply.size()));
    replyProblem = reading.describe (status);

    if (reading.isUnreadable())
        status = 0;

    serviceMessage = getStringProperty (reading.value, "message");
}
