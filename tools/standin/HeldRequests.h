#pragma once

#include "Reply.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

//==============================================================================
/** Requests that a test holds at the stand-in until it releases them: the
    state "a request is under way" for as long as the test needs it, however
    slow the machine, with no fixed time deciding anything.

    A request is registered (arrive) before its journal entry exists, so a
    test that saw it in the journal and releases it never misses it, even if
    the request has not started waiting yet. */
class HeldRequests
{
public:
    /** Registers a request that will be held; keys are its endpoint keys
        ("GET recordings", "recordings"). Returns its ticket. */
    long arrive (const std::vector<std::string>& endpointKeys);

    /** Blocks until the ticket is released, everything is released, or
        stopping is set. */
    void wait (long ticket, const std::atomic<bool>& stopping);

    /** Releases the held requests one of whose keys is endpoint, or all of
        them when endpoint is empty; returns how many. */
    int release (const std::string& endpoint);

    /** The requests held now: their endpoint keys. */
    Json toJson() const;

private:
    mutable std::mutex lock;
    std::condition_variable released;
    std::map<long, std::vector<std::string>> held;
    long lastTicket = 0;
};
