#pragma once

#include "RawRequest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

using Json = nlohmann::ordered_json;

/** JSON text; text that is not valid UTF-8 (a header, a file name) is written
    with replacement characters instead of failing. */
inline std::string dumpJson (const Json& value)
{
    return value.dump (-1, ' ', false, Json::error_handler_t::replace);
}

//==============================================================================
/** What the stand-in answers to one request, before it goes on the wire. */
struct Reply
{
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    HeaderList headers;

    /** The body goes out this many times over: a reply larger than any
        client may take is sent without ever being held whole. */
    unsigned long long bodyRepeat = 1;

    unsigned long long bodySize() const { return (unsigned long long) body.size() * bodyRepeat; }

    /** The first bytes of the body as it goes out, at most count of them. */
    std::string bodyPrefix (unsigned long long count) const
    {
        return repeatedText (body, (size_t) std::min (count, bodySize()));
    }

    /** The unit over and over, cut at size bytes. */
    static std::string repeatedText (const std::string& unit, size_t size)
    {
        if (size <= unit.size())
            return unit.substr (0, size);

        // Doubled, then topped up: a few copies, however many times.
        std::string repeated;
        repeated.reserve (size);
        repeated = unit;

        while (repeated.size() * 2 <= size)
            repeated.append (repeated);

        repeated.append (repeated, 0, size - repeated.size());
        return repeated;
    }

    static Reply json (int status, const Json& value)
    {
        return { status, dumpJson (value), "application/json", {} };
    }

    /** An error as the service words it: {"message": ...}, and "response" with the
        status for the endpoints whose callers read it. */
    static Reply error (int status, const std::string& message)
    {
        return json (status, Json { { "response", status }, { "message", message } });
    }
};
