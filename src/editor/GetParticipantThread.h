#pragma once

#include "model/Participant.h"

#include <juce_events/juce_events.h>

/** Fetches the public record of a published professional: name, ISNI, IPI/CAE
    and the service's id. The owner sets the id while the thread is idle,
    starts it, and reads the result in its asynchronous update. */
class GetParticipantThread : public juce::Thread
{
public:
    explicit GetParticipantThread (juce::AsyncUpdater* ownerToNotify);
    ~GetParticipantThread() override;

    /** The id part of a professional's page link, or an empty text when the
        link names no plain id (letters, digits, "-" and "_" only): anything
        else could change the path of the request. Blanks typed into the link
        are ignored. */
    static juce::String idFromLink (const juce::String& link);

    void setParticipantId (const juce::String& id) { participantId = id; }

    void run() override;

    /** Valid after a run: whether the service answered 200 with a record that
        carries its id, and the record's fields. */
    bool succeeded() const noexcept           { return lookupSucceeded; }
    const Participant& getResult() const noexcept { return result; }

private:
    juce::String participantId;
    Participant result;
    bool lookupSucceeded = false;
    juce::AsyncUpdater* owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GetParticipantThread)
};
