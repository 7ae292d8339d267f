#pragma once

#include "RawRequest.h"
#include "Reply.h"

#include <deque>
#include <mutex>

//==============================================================================
/** Every request that reached the service side of the stand-in, in arrival
    order, with the exact bytes it carried and what went back.

    Of a request that names no open session, anyone on the machine could send
    any number: of its body, of its form's parts' data, of its headers and of
    its parts' names and headers at most maximumUntrustedBodyBytes each are
    kept, and of all such requests together at most maximumUntrustedBytes,
    the oldest entries giving theirs up first.

    Of what went back, the first maximumReplyBytes are kept: tests read short
    replies, and a long one kept whole would be copied again at every call. */
class Journal
{
public:
    static constexpr size_t maximumUntrustedBodyBytes = 64 * 1024;
    static constexpr size_t maximumUntrustedBytes = 16 * 1024 * 1024;
    static constexpr size_t maximumReplyBytes = 1024 * 1024;

    /** Records a request; returns its sequence number (from 1). */
    long add (const RawRequest& request, const std::string& endpoint, bool namesAnOpenSession);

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
        bool bodyCutShort = false;
        bool headersCutShort = false;
        size_t untrustedBytes = 0;     // what is kept of a request without a session
    };

    Entry* entryWithSequence (long sequence);

    mutable std::mutex lock;
    std::deque<Entry> entries;
    long lastSequence = 0;

    // Entries that keep bytes of requests without a session, oldest first.
    std::deque<long> untrustedSequences;
    size_t untrustedBytes = 0;
};
