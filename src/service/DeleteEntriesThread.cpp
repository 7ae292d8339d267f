#include "service/DeleteEntriesThread.h"

#include "model/WorkerStop.h"
#include "service/ApiWrapper.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"

DeleteEntriesThread::DeleteEntriesThread (juce::AsyncUpdater* ownerToNotify)
    : ProgressReportingThread ("Entry Deletion"),
      owner (ownerToNotify)
{
}

DeleteEntriesThread::~DeleteEntriesThread()
{
    // The request must end before this class's own members go; the base
    // class would only stop the thread after they were destroyed.
    WorkerStop::stop (*this);
}

void DeleteEntriesThread::run()
{
    setProgress (-1.0);

    try
    {
        const auto reply = ApiWrapper::deleteFromModel (model, hashid, &status);
        response = getStringProperty (JsonReply::parse (reply), "response");
    }
    catch (...)
    {
        // The session file could not be read, say: no request went out.
        status = 0;
        response = {};
    }

    hashid = {};
    model = {};
    noteRunEnded (status != 0);

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}

bool DeleteEntriesThread::isDeleteSuccessful() const
{
    return status == 200 && JsonReply::decimal (response) == 200;
}
