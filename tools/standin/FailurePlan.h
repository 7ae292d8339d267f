#pragma once

#include "Reply.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

//==============================================================================
/** What a test asked the stand-in to do instead of answering normally: one-shot
    instructions for the n-th next call of an endpoint (a status and body, a
    hold until released, a delay, a closed connection, a reply cut short) and
    standing answers that
    replace an endpoint's reply until they are cleared.

    An endpoint is named as "METHOD name" ("POST surge/recordings") or by its
    name alone ("surge/recordings"), which counts the calls of every method. */
class FailurePlan
{
public:
    struct Instruction
    {
        std::string endpoint;
        long triggerCount = 0;
        std::optional<Reply> reply;
        int delayMs = 0;

        /** The request waits until the test releases it (before any delay,
            close or cut acts). */
        bool hold = false;
        bool closeConnection = false;
        long long truncateBodyAt = -1;

        /** The service handles the request (and keeps what it carries) before
            the delay, close or cut acts: the client loses the answer to
            something that was done. */
        bool handleFirst = false;
    };

    /** Adds an instruction from its JSON form; throws std::invalid_argument when
        it is malformed. */
    void add (const Json& instruction);

    /** Counts one call under each of the given endpoint keys and takes the
        instruction meant for it, if any. */
    std::optional<Instruction> take (const std::vector<std::string>& endpointKeys);

    void setAnswer (const Json& answer);

    /** The standing answer for the first of the keys that has one, or null.
        It is shared, not copied: an answer may be a body of many megabytes. */
    std::shared_ptr<const Reply> answerFor (const std::vector<std::string>& endpointKeys) const;

    Json toJson() const;
    void clearInstructions();
    void clearAnswers();

    /** Forgets instructions, answers and call counts. */
    void reset();

private:
    static Reply replyFrom (const Json& description);

    mutable std::mutex lock;
    std::map<std::string, long> callCounts;
    std::vector<Instruction> instructions;
    std::map<std::string, std::shared_ptr<const Reply>> answers;
};
