/*
 * Rebuilds a request from the bytes a client sent, keeping what a parsed request loses: header
 * order and duplicates, the exact body and each multipart part. parse splits the request line,
 * takes the head up to the first blank line, undoes chunked coding and, for multipart/form-data,
 * cuts the body into parts with the helpers above it. The accessors then read the fields parse
 * filled in, decoding on each call.
 */
#include "RawRequest.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace
{
    // Bytes are cast to unsigned char before tolower, so values above 127 never reach it as
    // negative numbers.
    bool equalsIgnoringCase (const std::string& a, const std::string& b)
    {
        return a.size() == b.size()
            && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y)
                           { return std::tolower ((unsigned char) x) == std::tolower ((unsigned char) y); });
    }

    // Only spaces and tabs are stripped; all-blank text gives an empty string.
    std::string trimmed (const std::string& text)
    {
        auto start = text.find_first_not_of (" \t");
        if (start == std::string::npos)
            return {};

        auto end = text.find_last_not_of (" \t");
        return text.substr (start, end - start + 1);
    }

    // Pairs keep their order and duplicates; a last line without CRLF still counts, lines without
    // a colon are dropped, and only values are trimmed.
    HeaderList parseHeaderLines (const std::string& block)
    {
        HeaderList headers;
        size_t position = 0;

        while (position < block.size())
        {
            auto end = block.find ("\r\n", position);
            if (end == std::string::npos)
                end = block.size();

            auto line = block.substr (position, end - position);
            position = end + 2;

            auto colon = line.find (':');
            if (colon != std::string::npos)
                headers.emplace_back (line.substr (0, colon), trimmed (line.substr (colon + 1)));
        }

        return headers;
    }

    // Each size line is read as hex up to its first non-hex byte, so chunk extensions are ignored;
    // a zero size or a line without CRLF ends the body and trailers are never read. For
    // "4\r\nWiki\r\n0\r\n\r\n": size 4, data from 3, position then 9, size 0 there, result "Wiki".
    std::string dechunk (const std::string& body)
    {
        std::string result;
        size_t position = 0;

        while (position < body.size())
        {
            auto lineEnd = body.find ("\r\n", position);
            if (lineEnd == std::string::npos)
                break;

            auto size = std::strtoull (body.c_str() + position, nullptr, 16);
            position = lineEnd + 2;

            if (size == 0)
                break;

            result.append (body, position, std::min ((size_t) size, body.size() - position));
            position += size + 2;
        }

        return result;
    }

    // A value of a header parameter (name="x"; filename=y), unquoted.
    bool headerParameter (const std::string& header, const std::string& name, std::string& value)
    {
        size_t position = 0;

        // The text before the first ';', such as "form-data", is never taken as a parameter; a
        // parameter without '=' ends the search with false.
        while ((position = header.find (';', position)) != std::string::npos)
        {
            ++position;

            while (position < header.size() && header[position] == ' ')
                ++position;

            auto equals = header.find ('=', position);
            if (equals == std::string::npos)
                return false;

            auto key = trimmed (header.substr (position, equals - position));
            auto valueStart = equals + 1;
            std::string text;
            size_t valueEnd;

            // In a quoted value a backslash takes the next byte literally, so name="a\"b" gives
            // a"b; the search resumes past the closing quote.
            if (valueStart < header.size() && header[valueStart] == '"')
            {
                valueEnd = valueStart + 1;

                while (valueEnd < header.size() && header[valueEnd] != '"')
                {
                    if (header[valueEnd] == '\\' && valueEnd + 1 < header.size())
                        ++valueEnd;

                    text.push_back (header[valueEnd++]);
                }

                ++valueEnd;
            }
            else
            {
                valueEnd = header.find (';', valueStart);
                if (valueEnd == std::string::npos)
                    valueEnd = header.size();

                text = trimmed (header.substr (valueStart, valueEnd - valueStart));
            }

            if (equalsIgnoringCase (key, name))
            {
                value = text;
                return true;
            }

            position = valueEnd;
        }

        return false;
    }

    // After each delimiter, "--" ends the form with success, CRLF starts a part and anything else
    // fails; a part's data runs up to the CRLF before the next delimiter. For boundary "b" and
    // body "--b\r\nX: y\r\n\r\nhi\r\n--b--", one part with data "hi" is kept. Parts read before a
    // failure stay in parts.
    bool parseMultipart (const std::string& body, const std::string& boundary, std::vector<RawPart>& parts)
    {
        if (boundary.empty())
            return false;

        auto delimiter = "--" + boundary;
        auto position = body.find (delimiter);

        if (position == std::string::npos)
            return false;

        position += delimiter.size();

        for (;;)
        {
            if (body.compare (position, 2, "--") == 0)
                return true;

            if (body.compare (position, 2, "\r\n") != 0)
                return false;

            position += 2;
            auto headEnd = body.find ("\r\n\r\n", position);
            if (headEnd == std::string::npos)
                return false;

            auto next = body.find ("\r\n" + delimiter, headEnd + 4);
            if (next == std::string::npos)
                return false;

            RawPart part;
            part.headers = parseHeaderLines (body.substr (position, headEnd - position));
            part.data = body.substr (headEnd + 4, next - (headEnd + 4));

            for (auto& [name, value] : part.headers)
            {
                if (equalsIgnoringCase (name, "Content-Disposition"))
                {
                    // hasFileName tells an empty filename parameter from none.
                    headerParameter (value, "name", part.name);
                    part.hasFileName = headerParameter (value, "filename", part.fileName);
                }
                else if (equalsIgnoringCase (name, "Content-Type"))
                {
                    part.contentType = value;
                }
            }

            parts.push_back (std::move (part));
            position = next + 2 + delimiter.size();
        }
    }
}

// The first match wins; a missing header and an empty one both give empty text.
std::string RawRequest::header (const std::string& name) const
{
    for (auto& [key, value] : headers)
        if (equalsIgnoringCase (key, name))
            return value;

    return {};
}

bool RawRequest::hasHeader (const std::string& name) const
{
    return std::any_of (headers.begin(), headers.end(), [&] (auto& h) { return equalsIgnoringCase (h.first, name); });
}

const RawPart* RawRequest::part (const std::string& name) const
{
    for (auto& p : parts)
        if (p.name == name)
            return &p;

    return nullptr;
}

// A '%' not followed by two hex digits is kept as is, so "%zz" and a trailing "%4" pass through
// unchanged.
std::string RawRequest::percentDecode (const std::string& text, bool plusIsSpace)
{
    std::string result;

    for (size_t i = 0; i < text.size(); ++i)
    {
        auto c = text[i];

        if (c == '%' && i + 2 < text.size() && std::isxdigit ((unsigned char) text[i + 1]) && std::isxdigit ((unsigned char) text[i + 2]))
        {
            result.push_back ((char) std::strtol (text.substr (i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        }
        else if (c == '+' && plusIsSpace)
        {
            result.push_back (' ');
        }
        else
        {
            result.push_back (c);
        }
    }

    return result;
}

std::vector<std::string> RawRequest::pathSegments() const
{
    std::vector<std::string> segments;
    // One leading slash is skipped; "" and "/" give no segments, and "/a//b/" gives "a", "", "b",
    // "".
    size_t position = path.empty() || path[0] != '/' ? 0 : 1;

    if (path.size() <= 1)
        return segments;

    for (;;)
    {
        auto slash = path.find ('/', position);
        // Decoding after the split keeps an encoded "%2F" inside its segment.
        segments.push_back (percentDecode (path.substr (position, slash == std::string::npos ? std::string::npos : slash - position), false));

        if (slash == std::string::npos)
            return segments;

        position = slash + 1;
    }
}

HeaderList RawRequest::queryParameters() const
{
    HeaderList parameters;
    size_t position = 0;

    // Empty pairs, as between "&&", are skipped and a key without '=' gets an empty value;
    // decoding after the split keeps an encoded '&' or '=' in place.
    while (position < query.size())
    {
        auto end = query.find ('&', position);
        if (end == std::string::npos)
            end = query.size();

        auto pair = query.substr (position, end - position);
        auto equals = pair.find ('=');

        if (! pair.empty())
            parameters.emplace_back (percentDecode (pair.substr (0, equals), true),
                                     equals == std::string::npos ? std::string() : percentDecode (pair.substr (equals + 1), true));

        position = end + 1;
    }

    return parameters;
}

RawRequest RawRequest::parse (const std::string& bytes)
{
    RawRequest request;

    // Without any CRLF every field stays empty.
    auto lineEnd = bytes.find ("\r\n");
    if (lineEnd == std::string::npos)
        return request;

    auto requestLine = bytes.substr (0, lineEnd);
    auto firstSpace = requestLine.find (' ');
    auto lastSpace = requestLine.rfind (' ');

    // The target runs from the first to the last space; a line with fewer than two spaces leaves
    // method, target and version empty.
    if (firstSpace != std::string::npos && lastSpace > firstSpace)
    {
        request.method = requestLine.substr (0, firstSpace);
        request.target = requestLine.substr (firstSpace + 1, lastSpace - firstSpace - 1);
        request.version = requestLine.substr (lastSpace + 1);
    }

    auto question = request.target.find ('?');
    request.path = request.target.substr (0, question);
    request.query = question == std::string::npos ? std::string() : request.target.substr (question + 1);

    auto headEnd = bytes.find ("\r\n\r\n", lineEnd);
    // With no blank line, the rest is all headers and the body stays empty.
    if (headEnd == std::string::npos)
    {
        request.headers = parseHeaderLines (bytes.substr (lineEnd + 2));
        return request;
    }

    request.headers = parseHeaderLines (bytes.substr (lineEnd + 2, headEnd - lineEnd - 2));
    request.body = bytes.substr (headEnd + 4);

    auto transferEncoding = request.header ("Transfer-Encoding");
    std::transform (transferEncoding.begin(), transferEncoding.end(), transferEncoding.begin(), ::tolower);

    // "chunked" may appear anywhere in the lowered value, as in "gzip, Chunked".
    if (transferEncoding.find ("chunked") != std::string::npos)
        request.body = dechunk (request.body);

    auto contentType = request.header ("Content-Type");
    std::string lowerType = contentType;
    std::transform (lowerType.begin(), lowerType.end(), lowerType.begin(), ::tolower);

    // The type is matched as a case-insensitive prefix while the boundary comes from the original
    // text; without one, multipartIsValid stays false.
    if (lowerType.rfind ("multipart/form-data", 0) == 0)
    {
        request.isMultipart = true;
        std::string boundary;
        headerParameter (contentType, "boundary", boundary);
        request.multipartIsValid = parseMultipart (request.body, boundary, request.parts);
    }

    return request;
}
