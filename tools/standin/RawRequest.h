#pragma once

#include <string>
#include <utility>
#include <vector>

using HeaderList = std::vector<std::pair<std::string, std::string>>;

//==============================================================================
/** One part of a multipart form, as it stood on the wire. */
struct RawPart
{
    std::string name;
    std::string fileName;
    bool hasFileName = false;
    std::string contentType;
    HeaderList headers;
    std::string data;
};

//==============================================================================
/** A request read back from the exact bytes the client sent: the request line,
    the headers in their order, the body (de-chunked) and, for a multipart form,
    its parts in their order. */
struct RawRequest
{
    std::string method;
    std::string target;
    std::string path;
    std::string query;
    std::string version;
    HeaderList headers;
    std::string body;
    bool isMultipart = false;
    bool multipartIsValid = false;
    std::vector<RawPart> parts;

    /** The first header of that name (compared ignoring case), or empty text. */
    std::string header (const std::string& name) const;
    bool hasHeader (const std::string& name) const;

    /** The first part of that name, or null. */
    const RawPart* part (const std::string& name) const;

    /** The path split at "/" with each segment percent-decoded; the leading "/"
        gives no segment, a trailing "/" gives an empty last segment. */
    std::vector<std::string> pathSegments() const;

    /** The query's parameters, form-decoded ("+" is a space), in order. */
    HeaderList queryParameters() const;

    static RawRequest parse (const std::string& bytes);

    static std::string percentDecode (const std::string& text, bool plusIsSpace);
};
