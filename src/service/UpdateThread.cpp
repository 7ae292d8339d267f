#include "service/UpdateThread.h"

#include "model/WorkerStop.h"
#include "service/ApiWrapper.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"

UpdateThread::UpdateThread (juce::AsyncUpdater* ownerToNotify)
    : ProgressReportingThread ("Entry Update"),
      owner (ownerToNotify)
{
}

UpdateThread::~UpdateThread()
{
    // The request must end before this class's own members go; the base
    // class would only stop the thread after they were destroyed.
    WorkerStop::stop (*this);
}

void UpdateThread::buildSinglePropertyJson (const juce::String& key, const juce::String& value)
{
    // JUCE's multi-line layout of an object with one property, written out
    // here because a juce::Identifier may not be empty and the key may be.
    juce::MemoryOutputStream out (1024);
    out << '{' << juce::newLine
        << "  " << juce::JSON::toString (key) << ": " << juce::JSON::toString (value) << juce::newLine
        << '}';
    body = out.toString();
}

void UpdateThread::run()
{
    setProgress (-1.0);
    serviceMessage = {};

    try
    {
        // A flag change belongs to no upload batch, so no batch header.
        const auto reply = ApiWrapper::sendJson (model + "/" + ApiWrapper::urlEncode (hashid), body, true, &status, 0);

        if (status != 200)
            serviceMessage = getStringProperty (JsonReply::parse (reply), "message").trim();
    }
    catch (...)
    {
        // The session file could not be read, say: no request went out.
        status = 0;
    }

    noteRunEnded (status != 0);

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}
