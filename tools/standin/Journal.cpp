#include "Journal.h"

#include "Base64.h"

#include <algorithm>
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

    /** Keeps the first limit bytes in storage of their own size: a string
        shortened in place would hold on to all the memory it had. True when
        anything was cut. */
    bool keepFirst (std::string& bytes, size_t limit)
    {
        if (bytes.size() <= limit)
            return false;

        // Assigning a short string would copy it into the old storage.
        std::string (bytes, 0, limit).swap (bytes);
        return true;
    }

    /** Cuts the body, and the parts' data together, to at most limit bytes
        each; true when anything was cut. */
    bool cutTo (RawRequest& request, size_t limit)
    {
        auto cut = keepFirst (request.body, limit);
        auto left = limit;

        for (auto& part : request.parts)
        {
            cut = keepFirst (part.data, left) || cut;
            left -= part.data.size();
        }

        return cut;
    }

    size_t keptBytes (const RawRequest& request)
    {
        auto bytes = request.body.size();

        for (auto& part : request.parts)
            bytes += part.data.size();

        return bytes;
    }
}

Journal::Entry* Journal::entryWithSequence (long sequence)
{
    // Sequence numbers follow each other without a gap from the first entry.
    if (entries.empty() || sequence < entries.front().sequence || sequence > entries.back().sequence)
        return nullptr;

    return &entries[(size_t) (sequence - entries.front().sequence)];
}

long Journal::add (const RawRequest& request, const std::string& endpoint, bool namesAnOpenSession)
{
    std::lock_guard<std::mutex> guard (lock);

    Entry entry;
    entry.sequence = ++lastSequence;
    entry.timeMs = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::system_clock::now().time_since_epoch()).count();
    entry.request = request;
    entry.endpoint = endpoint;

    if (! namesAnOpenSession)
    {
        entry.bodyCutShort = cutTo (entry.request, maximumUntrustedBodyBytes);
        entry.untrustedBytes = keptBytes (entry.request);

        if (entry.untrustedBytes > 0)
        {
            untrustedBytes += entry.untrustedBytes;
            untrustedSequences.push_back (entry.sequence);
        }
    }

    entries.push_back (std::move (entry));

    while (entries.size() > maximumEntries)
    {
        untrustedBytes -= entries.front().untrustedBytes;

        if (! untrustedSequences.empty() && untrustedSequences.front() == entries.front().sequence)
            untrustedSequences.pop_front();

        entries.pop_front();
    }

    while (untrustedBytes > maximumUntrustedBytes)
    {
        auto& oldest = *entryWithSequence (untrustedSequences.front());
        untrustedSequences.pop_front();
        untrustedBytes -= oldest.untrustedBytes;
        oldest.untrustedBytes = 0;
        oldest.bodyCutShort = cutTo (oldest.request, 0) || oldest.bodyCutShort;
    }

    return lastSequence;
}

void Journal::finish (long sequence, int status, bool cutShort, const std::string& replyBody)
{
    std::lock_guard<std::mutex> guard (lock);

    if (auto* entry = entryWithSequence (sequence))
    {
        entry->status = status;
        entry->cutShort = cutShort;
        entry->finished = true;
        entry->replyBody = replyBody;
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
        item["body_cut_short"] = entry.bodyCutShort;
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
    untrustedSequences.clear();
    untrustedBytes = 0;
}
