/*
 * Turns a test's JSON descriptions into one-shot instructions and standing answers and matches
 * them against calls, with every member function taking the one mutex. add fixes an instruction's
 * trigger as the endpoint's current call count plus the requested offset. take raises the count of
 * every key of a call and removes the first instruction whose endpoint and trigger match.
 * setAnswer stores an immutable shared reply per endpoint, which answerFor hands out until it is
 * cleared. toJson reports pending instructions relative to the current counts.
 */
#include "FailurePlan.h"

#include "Base64.h"

#include <stdexcept>

namespace
{
    std::string textOf (const Json& value)
    {
        // Strings are used as they are; any other JSON value becomes its dumped text, so a body
        // may be written as a JSON object.
        return value.is_string() ? value.get<std::string>() : dumpJson (value);
    }
}

// Shared by add, which calls it only when "status" is given, and by setAnswer, which always does;
// "body_base64" is read after "body" and decodes into the same field.
Reply FailurePlan::replyFrom (const Json& description)
{
    Reply reply;
    reply.status = description.value ("status", 200);

    // With no "status" the default is 200; a value such as 42 or 1000 is rejected.
    if (reply.status < 100 || reply.status > 999)
        throw std::invalid_argument ("status must be a number from 100 to 999");

    if (description.contains ("body"))
        reply.body = textOf (description["body"]);

    // Bytes that are no text (a reply with a byte that is no UTF-8) cannot
    // stand in the control request's JSON: they come in Base64.
    if (description.contains ("body_base64") && ! Base64::decode (textOf (description["body_base64"]), reply.body))
        throw std::invalid_argument ("\"body_base64\" must be Base64");

    // A body too large to go through this interface itself (a reply over the
    // client's limit): the given body, that many times over.
    if (description.contains ("body_repeat"))
    {
        const auto& repeat = description["body_repeat"];
        constexpr unsigned long long largestBody = 1ull << 30;

        // The empty-body test runs before the division, so it never divides by zero. Dividing
        // instead of multiplying keeps a huge count from overflowing: a 1000-byte body allows at
        // most 1073741824 / 1000 = 1073741 repeats.
        if (! repeat.is_number_integer() || repeat.get<long long>() < 1 || reply.body.empty()
            || repeat.get<unsigned long long>() > largestBody / reply.body.size())
            throw std::invalid_argument ("\"body_repeat\" repeats a non-empty body, up to 1 GiB in all");

        reply.bodyRepeat = repeat.get<unsigned long long>();
    }

    // The default content type is application/json even when the body is not JSON.
    reply.contentType = description.value ("content_type", std::string ("application/json"));

    if (description.contains ("headers"))
    {
        for (auto& header : description["headers"])
        {
            // Each header must be a two-string array such as ["Retry-After", "5"]; order and
            // repeated names are kept as given.
            if (! header.is_array() || header.size() != 2 || ! header[0].is_string() || ! header[1].is_string())
                throw std::invalid_argument ("headers must be a list of [name, value] pairs");

            reply.headers.emplace_back (header[0].get<std::string>(), header[1].get<std::string>());
        }
    }

    return reply;
}

void FailurePlan::add (const Json& description)
{
    // A description that is not an object, or has no non-empty string endpoint, is rejected before
    // any other field is read.
    if (! description.is_object() || ! description.contains ("endpoint") || ! description["endpoint"].is_string()
        || description["endpoint"].get<std::string>().empty())
        throw std::invalid_argument ("an instruction needs an \"endpoint\"");

    Instruction instruction;
    instruction.endpoint = description["endpoint"].get<std::string>();

    // An offset from the endpoint's current count: the default 1 means the next call.
    auto call = description.value ("call", 1L);
    if (call < 1)
        throw std::invalid_argument ("\"call\" counts from 1 (the next call)");

    instruction.delayMs = description.value ("delay_ms", 0);
    instruction.hold = description.value ("hold", false);
    instruction.closeConnection = description.value ("close", false);
    // -1 means the body is not cut.
    instruction.truncateBodyAt = description.value ("truncate_body_at", -1LL);
    instruction.handleFirst = description.value ("handle_first", false);

    // Without "status" the instruction has no reply of its own.
    if (description.contains ("status"))
        instruction.reply = replyFrom (description);

    std::lock_guard<std::mutex> guard (lock);
    // Example: if "POST x" has been counted 3 times and call is 2, triggerCount is 5, so it fires
    // on the second call from now.
    instruction.triggerCount = callCounts[instruction.endpoint] + call;
    instructions.push_back (std::move (instruction));
}

std::optional<FailurePlan::Instruction> FailurePlan::take (const std::vector<std::string>& endpointKeys)
{
    std::lock_guard<std::mutex> guard (lock);

    // Counts are raised before matching, so the call being handled is included; each key is
    // counted, so one call counts under both "METHOD name" and the bare name.
    for (auto& key : endpointKeys)
        ++callCounts[key];

    // Instructions are scanned in the order added and at most one is taken per call.
    for (auto it = instructions.begin(); it != instructions.end(); ++it)
    {
        for (auto& key : endpointKeys)
        {
            if (it->endpoint == key && it->triggerCount == callCounts[key])
            {
                auto instruction = std::move (*it);
                instructions.erase (it);
                return instruction;
            }
        }
    }

    return std::nullopt;
}

void FailurePlan::setAnswer (const Json& description)
{
    if (! description.is_object() || ! description.contains ("endpoint") || ! description["endpoint"].is_string()
        || description["endpoint"].get<std::string>().empty())
        throw std::invalid_argument ("an answer needs an \"endpoint\"");

    // The reply is built before the lock is taken, so decoding a large body does not block callers
    // of take or answerFor.
    auto reply = std::make_shared<const Reply> (replyFrom (description));
    std::lock_guard<std::mutex> guard (lock);
    answers[description["endpoint"].get<std::string>()] = std::move (reply);
}

std::shared_ptr<const Reply> FailurePlan::answerFor (const std::vector<std::string>& endpointKeys) const
{
    std::lock_guard<std::mutex> guard (lock);

    // Keys are tried in the order given, so an earlier key's answer wins over a later one's.
    for (auto& key : endpointKeys)
    {
        auto found = answers.find (key);
        if (found != answers.end())
            return found->second;
    }

    return nullptr;
}

Json FailurePlan::toJson() const
{
    std::lock_guard<std::mutex> guard (lock);
    Json result;

    auto pending = Json::array();
    for (auto& instruction : instructions)
    {
        Json item;
        item["endpoint"] = instruction.endpoint;
        // Reported as the offset add would take: trigger 5 with count 4 gives 1, the next call. An
        // endpoint never counted counts as 0.
        item["call"] = instruction.triggerCount - (callCounts.count (instruction.endpoint) ? callCounts.at (instruction.endpoint) : 0);
        item["delay_ms"] = instruction.delayMs;
        item["hold"] = instruction.hold;
        item["close"] = instruction.closeConnection;
        item["truncate_body_at"] = instruction.truncateBodyAt;
        item["handle_first"] = instruction.handleFirst;
        item["status"] = instruction.reply ? Json (instruction.reply->status) : Json (nullptr);
        pending.push_back (std::move (item));
    }

    auto standing = Json::array();
    for (auto& [endpoint, reply] : answers)
    {
        // Standing answers are listed without their content type and headers.
        Json item { { "endpoint", endpoint }, { "status", reply->status }, { "body", reply->body } };

        if (reply->bodyRepeat > 1)
            item["body_repeat"] = reply->bodyRepeat;

        standing.push_back (std::move (item));
    }

    result["instructions"] = std::move (pending);
    result["answers"] = std::move (standing);
    result["calls"] = callCounts;
    return result;
}

void FailurePlan::clearInstructions()
{
    std::lock_guard<std::mutex> guard (lock);
    instructions.clear();
}

void FailurePlan::clearAnswers()
{
    std::lock_guard<std::mutex> guard (lock);
    answers.clear();
}

// Unlike clearInstructions, this also forgets the counts that pending triggers were measured from,
// so instructions go too.
void FailurePlan::reset()
{
    std::lock_guard<std::mutex> guard (lock);
    instructions.clear();
    answers.clear();
    callCounts.clear();
}
