/*
 * Runs one look-up of a professional's public record on its own thread, fills the result and the
 * success flag, then notifies the owner unless asked to stop. The destructor stops the thread
 * through WorkerStop.
 */
#include "editor/GetParticipantThread.h"

#include "model/WorkerStop.h"
#include "service/ApiWrapper.h"
#include "service/JsonReply.h"
#include "service/ParticipantFields.h"

GetParticipantThread::GetParticipantThread (juce::AsyncUpdater* ownerToNotify)
    : juce::Thread ("Get Participant Thread"),
      owner (ownerToNotify)
{
}

GetParticipantThread::~GetParticipantThread()
{
    WorkerStop::stop (*this);
}

juce::String GetParticipantThread::idFromLink (const juce::String& link)
{
    auto id = link.removeCharacters (" \t\r\n").fromLastOccurrenceOf ("/", false, false);

    // The id goes into the request path. A link ending "/ab-12" gives "ab-12", and one ending
    // "/a?b" gives an empty text.
    if (id.isEmpty() || ! id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_"))
        return {};

    return id;
}

void GetParticipantThread::run()
{
    // Cleared first so that a failed or thrown run leaves no fields from an earlier one.
    result = {};
    lookupSucceeded = false;

    try
    {
        int status = 0;
        auto reply = JsonReply::parse (ApiWrapper::getItem ("professionals/public", participantId, &status));

        // A value of the wrong type (an object, an array) is no text: empty.
        ParticipantFields::setFromJson (result, reply, { "name", "isni", "ipi_cae", "hashid" });
        lookupSucceeded = status == 200 && result.hashid.isNotEmpty();
    }
    catch (const std::exception&)
    {
        lookupSucceeded = false;
    }

    if (owner != nullptr && ! threadShouldExit())
        owner->triggerAsyncUpdate();
}
