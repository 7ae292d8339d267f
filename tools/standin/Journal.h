#pragma once

#include "RawRequest.h"
#include "Reply.h"

#include <deque>
#include <mutex>

//==============================================================================
/** Every request that reached the service side of the stand-in, in arrival
    order, with the exact bytes it carried and what went back. */
class Journal
{
public:
    /** Records a request; returns its sequence number (from 1). */
    long add (const RawRequest& request, const std::string& endpoint);

    /** Completes an entry with what was written back. */
    void finish (long sequence, int status, bool cutShort, const std::string& replyBody);

    /** Entries with a sequence number above `after`. */
    Json toJson (long after) const;

    void clear();

private:
    struct Entry
    {
        long sequence = 0;
        long long timeMs = 0;
        RawRequest request;
        std::string endpoint;
        int status = 0;
        bool cutShort = false;
        bool finished = false;
        std::string replyBody;
    };

    mutable std::mutex lock;
    std::deque<Entry> entries;
    long lastSequence = 0;
};
