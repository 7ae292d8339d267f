#include "Journal.h"

#include "Base64.h"

#include <chrono>

namespace
{
    Json headersToJson (const HeaderList& headers)
    {
        auto list = Json::array();

        for (auto& [name, value] : headers)
            list.push_back (Json::array ({ name, value }));

        return list;
    }

    // The journal is for tests; keep a very long run from growing without bound.
    constexpr size_t maximumEntries = 20000;
}

long Journal::add (const RawRequest& request, const std::string& endpoint)
{
    std::lock_guard<std::mutex> guard (lock);

    Entry entry;
    entry.sequence = ++lastSequence;
    entry.timeMs = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::system_clock::now().time_since_epoch()).count();
    entry.request = request;
    entry.endpoint = endpoint;
    entries.push_back (std::move (entry));

    while (entries.size() > maximumEntries)
        entries.pop_front();

    return lastSequence;
}

void Journal::finish (long sequence, int status, bool cutShort, const std::string& replyBody)
{
    std::lock_guard<std::mutex> guard (lock);

    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    {
        if (it->sequence == sequence)
        {
            it->status = status;
            it->cutShort = cutShort;
            it->finished = true;
            it->replyBody = replyBody;
            return;
        }
    }
}

Json Journal::toJson (long after) const
{
    std::lock_guard<std::mutex> guard (lock);
    auto list = Json::array();

    for (auto& entry : entries)
    {
        if (entry.sequence <= after)
            continue;

        auto& request = entry.request;
        Json item;
        item["sequence"] = entry.sequence;
        item["time_ms"] = entry.timeMs;
        item["endpoint"] = entry.endpoint;
        item["method"] = request.method;
        item["target"] = request.target;
        item["path"] = request.path;
        item["query"] = request.query;
        item["version"] = request.version;
        item["headers"] = headersToJson (request.headers);
        item["body_base64"] = Base64::encode (request.body);
        item["multipart"] = request.isMultipart;

        auto parts = Json::array();

        for (auto& part : request.parts)
        {
            Json p;
            p["name"] = part.name;
            p["filename"] = part.hasFileName ? Json (part.fileName) : Json (nullptr);
            p["content_type"] = part.contentType;
            p["headers"] = headersToJson (part.headers);
            p["data_base64"] = Base64::encode (part.data);
            parts.push_back (std::move (p));
        }

        item["parts"] = std::move (parts);
        item["finished"] = entry.finished;
        item["status"] = entry.status;
        item["cut_short"] = entry.cutShort;
        item["reply_base64"] = Base64::encode (entry.replyBody);
        list.push_back (std::move (item));
    }

    return list;
}

void Journal::clear()
{
    std::lock_guard<std::mutex> guard (lock);
    entries.clear();
}
