#pragma once

#include "RawRequest.h"

#include <nlohmann/json.hpp>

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
