/*
 * Records every request under a gapless sequence number and bounds what it keeps. A request that
 * names an open session is copied whole. Any other is trimmed by keptOf, and its kept size is
 * added to a running total, with its sequence queued oldest first. After each add, entries beyond
 * 20000 leave from the front; then the oldest trimmed entries are stripped to no data and 1024
 * bytes of names until the total is within limit. finish fills in an entry's status and the start
 * of its reply, and toJson lists entries after a given sequence with bytes in Base64.
 */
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

    // Name plus value, with nothing counted for separators.
    size_t bytesOf (const HeaderList::value_type& header)
    {
        return header.first.size() + header.second.size();
    }

    size_t bytesOf (const HeaderList& headers)
    {
        size_t bytes = 0;

        for (auto& header : headers)
            bytes += bytesOf (header);

        return bytes;
    }

    /** What a part holds besides its data. */
    size_t bytesAround (const RawPart& part)
    {
        return part.name.size() + part.fileName.size() + part.contentType.size() + bytesOf (part.headers);
    }

    // Flags only ever go from false to true, so cuts from earlier trims are kept.
    struct Cut
    {
        bool body = false;      // of the body or the parts
        bool headers = false;
    };

    /** A copy of the request with its body, and its parts' data together, of
        at most dataLimit bytes each, and with the first headers, and the first
        parts, whose names and headers stay within namesLimit bytes each.
        Only what is kept is copied: copying the whole and cutting it after
        would leave what is kept scattered among what was given up. */
    RawRequest keptOf (const RawRequest& request, size_t dataLimit, size_t namesLimit, Cut& cut)
    {
        RawRequest kept;
        kept.method = request.method;
        kept.target = request.target;
        kept.path = request.path;
        kept.query = request.query;
        kept.version = request.version;
        kept.isMultipart = request.isMultipart;
        kept.multipartIsValid = request.multipartIsValid;

        size_t names = 0;

        // Headers are kept in order while the running total stays within namesLimit; once it is
        // passed, every later header is dropped too. With a limit of 10 and headers of 6, 5 and 1
        // bytes, only the first is kept.
        for (auto& header : request.headers)
        {
            names += bytesOf (header);
            cut.headers = cut.headers || names > namesLimit;

            if (! cut.headers)
                kept.headers.push_back (header);
        }

        // assign copies at most dataLimit bytes and stops at the end of a shorter body.
        kept.body.assign (request.body, 0, dataLimit);
        cut.body = cut.body || request.body.size() > dataLimit;

        names = 0;
        // One data budget is shared by all parts: with 64 KiB and parts of 40 and 30 KiB, the
        // first is kept whole, the second keeps 24 KiB, and later parts keep their names with
        // empty data.
        auto left = dataLimit;

        for (auto& part : request.parts)
        {
            // The names total restarts for parts, so headers and parts each get their own
            // namesLimit; the first part over it is dropped with every part after it.
            names += bytesAround (part);

            if (names > namesLimit)
            {
                cut.body = true;
                break;
            }

            RawPart keptPart;
            keptPart.name = part.name;
            keptPart.fileName = part.fileName;
            keptPart.hasFileName = part.hasFileName;
            keptPart.contentType = part.contentType;
            keptPart.headers = part.headers;
            keptPart.data.assign (part.data, 0, left);
            cut.body = cut.body || part.data.size() > left;
            // Never goes below zero, as at most left bytes were copied.
            left -= keptPart.data.size();
            kept.parts.push_back (std::move (keptPart));
        }

        return kept;
    }

    // Measures what the limits measure, so an entry's count matches its copy; method, target and
    // the other request-line fields are not counted.
    size_t keptBytes (const RawRequest& request)
    {
        auto bytes = bytesOf (request.headers) + request.body.size();

        for (auto& part : request.parts)
            bytes += bytesAround (part) + part.data.size();

        return bytes;
    }

    // What an entry keeps of its names once it has given up its bytes.
    constexpr size_t namesKeptOfOldEntries = 1024;
}

// Indexing by offset from the front works because sequences are contiguous and entries leave only
// from the front or all at once in clear.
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
    // clear does not reset lastSequence, so numbers keep rising and a caller's "after" stays valid
    // across a clear.
    entry.sequence = ++lastSequence;
    entry.timeMs = std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::system_clock::now().time_since_epoch()).count();
    entry.endpoint = endpoint;

    if (namesAnOpenSession)
    {
        // Kept whole and left out of the untrusted total and queue.
        entry.request = request;
    }
    else
    {
        Cut cut;
        // The same 64 KiB bounds the data and the names.
        entry.request = keptOf (request, maximumUntrustedBodyBytes, maximumUntrustedBodyBytes, cut);
        entry.bodyCutShort = cut.body;
        entry.headersCutShort = cut.headers;
        entry.untrustedBytes = keptBytes (entry.request);
        untrustedBytes += entry.untrustedBytes;
        untrustedSequences.push_back (entry.sequence);
    }

    entries.push_back (std::move (entry));

    while (entries.size() > maximumEntries)
    {
        untrustedBytes -= entries.front().untrustedBytes;

        // The queue lists a subset of entries in the same order, so a dropped front entry can only
        // be at the queue's front.
        if (! untrustedSequences.empty() && untrustedSequences.front() == entries.front().sequence)
            untrustedSequences.pop_front();

        entries.pop_front();
    }

    // Each pass strips the oldest queued entry to names only and zeroes its count, so it is never
    // subtracted twice; the loop ends because each pass shortens the queue.
    while (untrustedBytes > maximumUntrustedBytes)
    {
        // Never null: sequences of entries dropped above have already left the queue.
        auto& oldest = *entryWithSequence (untrustedSequences.front());
        untrustedSequences.pop_front();
        untrustedBytes -= oldest.untrustedBytes;
        oldest.untrustedBytes = 0;

        Cut cut;
        oldest.request = keptOf (oldest.request, 0, namesKeptOfOldEntries, cut);
        oldest.bodyCutShort = cut.body || oldest.bodyCutShort;
        oldest.headersCutShort = cut.headers || oldest.headersCutShort;
    }

    return lastSequence;
}

void Journal::finish (long sequence, int status, bool cutShort, const std::string& replyBody)
{
    std::lock_guard<std::mutex> guard (lock);

    // A sequence already dropped or cleared is ignored.
    if (auto* entry = entryWithSequence (sequence))
    {
        entry->status = status;
        entry->cutShort = cutShort;
        entry->finished = true;
        entry->replyBody.assign (replyBody, 0, std::min (replyBody.size(), maximumReplyBytes));
    }
}

Json Journal::toJson (long after) const
{
    std::lock_guard<std::mutex> guard (lock);
    auto list = Json::array();

    for (auto& entry : entries)
    {
        // Passing the last sequence seen returns only newer entries; 0 returns all.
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
        item["headers_cut_short"] = entry.headersCutShort;
        item["body_base64"] = Base64::encode (request.body);
        item["body_cut_short"] = entry.bodyCutShort;
        item["multipart"] = request.isMultipart;

        auto parts = Json::array();

        for (auto& part : request.parts)
        {
            Json p;
            p["name"] = part.name;
            // null tells a part without a filename parameter from one with an empty filename.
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
