#include "StandinClient.h"

#include "support/WaitBounds.h"

#include <juce_events/juce_events.h>

#include <httplib.h>

#include <algorithm>
#include <stdexcept>

namespace
{
    // Header names compare without regard to case, so "content-type" finds a header sent as
    // "Content-Type".
    bool sameIgnoringCase (const std::string& a, const std::string& b)
    {
        return juce::String (a).equalsIgnoreCase (juce::String (b));
    }

    // Renders any JSON value as std::string: a missing property (void) gives an empty string, and
    // a number is written out as text.
    std::string text (const juce::var& value)
    {
        return value.toString().toStdString();
    }

    StandinClient::HeaderList headersFrom (const juce::var& list)
    {
        StandinClient::HeaderList headers;

        if (auto* array = list.getArray())
            for (auto& pair : *array)
                headers.emplace_back (text (pair[0]), text (pair[1]));

        return headers;
    }

    juce::var headersToVar (const StandinClient::HeaderList& headers)
    {
        juce::Array<juce::var> list;

        for (auto& [name, value] : headers)
            list.add (juce::Array<juce::var> { juce::String (name), juce::String (value) });

        return list;
    }

    /** An output stream that appends to a std::string, whose capacity grows
        geometrically: JSON of a body of tens of megabytes is written in one
        pass, not copied again at every megabyte as a MemoryOutputStream does. */
    class StringOutput final : public juce::OutputStream
    {
    public:
        explicit StringOutput (std::string& target) : text (target) {}

        void flush() override {}
        // The stream only appends, so it cannot seek; its position is always the length written so
        // far.
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return (juce::int64) text.size(); }

        bool write (const void* data, size_t size) override
        {
            text.append (static_cast<const char*> (data), size);
            return true;
        }

    private:
        std::string& text;
    };

    // Writes compact JSON on one line straight into the returned string.
    std::string toJson (const juce::var& value)
    {
        std::string text;
        StringOutput out (text);
        juce::JSON::writeToStream (out, value, true);
        return text;
    }

    // Builds a JSON object from name/value pairs in one expression. The returned var takes
    // ownership of the reference-counted DynamicObject, and a repeated name keeps its last value.
    juce::var object (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        auto* o = new juce::DynamicObject();

        for (auto& [name, value] : properties)
            o->setProperty (name, value);

        return juce::var (o);
    }

    /** "rin" names every method's requests of that endpoint, "POST rin" one method's. */
    bool isOf (const StandinClient::Request& request, const std::string& endpoint)
    {
        // Example: a request "POST rin" matches both "rin" and "POST rin", but not "PUT rin".
        return request.endpoint == endpoint || request.method + " " + request.endpoint == endpoint;
    }

    // Maps one stored-file item of the store reading; fields absent from the item come back as
    // empty strings.
    StandinClient::StoredFile storedFileFrom (const juce::var& item)
    {
        StandinClient::StoredFile file;
        file.fileName = text (item["file_name"]);
        file.contentType = text (item["content_type"]);
        file.data = StandinClient::decodeBase64 (item["data_base64"].toString());
        file.ownerKind = text (item["owner"]);
        file.ownerHashid = text (item["owner_hashid"]);
        file.pathHash = text (item["path_hash"]);
        file.attribution = text (item["attribution"]);
        file.attributionLink = text (item["attribution_link"]);
        return file;
    }
}

//==============================================================================
std::string StandinClient::Request::header (const std::string& name) const
{
    // Scans in sent order, so with duplicates the first one wins.
    for (auto& [key, value] : headers)
        if (sameIgnoringCase (key, name))
            return value;

    return {};
}

bool StandinClient::Request::hasHeader (const std::string& name) const
{
    return headerCount (name) > 0;
}

int StandinClient::Request::headerCount (const std::string& name) const
{
    // Counts every occurrence, which lets a test tell a header sent twice from one sent once.
    return (int) std::count_if (headers.begin(), headers.end(), [&] (auto& h) { return sameIgnoringCase (h.first, name); });
}

std::vector<std::string> StandinClient::Request::headerNames() const
{
    // Keeps sent order, original case and duplicates.
    std::vector<std::string> names;

    for (auto& header : headers)
        names.push_back (header.first);

    return names;
}

const StandinClient::Part* StandinClient::Request::part (const std::string& name) const
{
    // Part names compare exactly, unlike header names. The pointer stays valid only while this
    // Request and its parts vector are unchanged.
    for (auto& p : parts)
        if (p.name == name)
            return &p;

    return nullptr;
}

//==============================================================================
StandinClient::StandinClient (int port, std::string controlSecret)
    : portNumber (port), secret (std::move (controlSecret))
{
}

std::string StandinClient::baseUrl() const
{
    // Uses the numeric loopback address, the same host that call() connects to.
    return "http://127.0.0.1:" + std::to_string (portNumber) + "/";
}

std::string StandinClient::apiUrl() const
{
    return baseUrl() + "api/";
}

std::string StandinClient::decodeBase64 (const juce::String& encoded)
{
    // Decodes into memory first, so a failed decode throws instead of yielding partial bytes. The
    // result may hold NULs and any other byte, since std::string keeps its length.
    juce::MemoryOutputStream out;

    if (! juce::Base64::convertFromBase64 (out, encoded))
        throw std::runtime_error ("the stand-in sent bytes that are not Base64");

    return std::string (static_cast<const char*> (out.getData()), out.getDataSize());
}

juce::var StandinClient::call (const std::string& method, const std::string& path, const std::string& body) const
{
    // A new client per call, so no connection is kept between control requests. The 30-second read
    // timeout leaves room for large journal and store readings.
    httplib::Client client ("127.0.0.1", portNumber);
    client.set_connection_timeout (5, 0);
    client.set_read_timeout (30, 0);
    client.set_default_headers ({ { "Standin-Control-Secret", secret } });

    // Starts as a failed result, so a method other than GET, POST or DELETE falls through to the
    // throw below.
    httplib::Result result { nullptr, httplib::Error::Unknown };

    if (method == "GET")
        result = client.Get (path);
    else if (method == "POST")
        result = client.Post (path, body, "application/json");
    else if (method == "DELETE")
        result = client.Delete (path);

    // No reply at all (refused connection, timeout): the message names the port and httplib's
    // error.
    if (! result)
        throw std::runtime_error ("the stand-in on port " + std::to_string (portNumber) + " did not answer " + method + " " + path
                                  + ": " + httplib::to_string (result.error()));

    // Parsed before the status check; a body that is not JSON parses to a void var, which callers
    // read as empty or zero.
    auto reply = juce::JSON::parse (juce::String::fromUTF8 (result->body.data(), (int) result->body.size()));

    if (result->status != 200)
        throw std::runtime_error ("the stand-in refused " + method + " " + path + " with " + std::to_string (result->status) + ": " + result->body);

    return reply;
}

//==============================================================================
std::vector<StandinClient::Request> StandinClient::journal (long afterSequence) const
{
    // Asks only for entries with a sequence above afterSequence; 0 returns the whole journal.
    auto list = call ("GET", "/__/journal?after=" + std::to_string (afterSequence));
    std::vector<Request> requests;

    if (auto* array = list.getArray())
    {
        for (auto& item : *array)
        {
            Request r;
            // Converted through int64, which var supports directly, then narrowed to long.
            r.sequence = (long) (juce::int64) item["sequence"];
            r.endpoint = text (item["endpoint"]);
            r.method = text (item["method"]);
            r.target = text (item["target"]);
            r.path = text (item["path"]);
            r.query = text (item["query"]);
            r.version = text (item["version"]);
            r.headers = headersFrom (item["headers"]);
            // Flags absent from the item read as false, and an absent status below reads as 0.
            r.headersCutShort = (bool) item["headers_cut_short"];
            r.body = decodeBase64 (item["body_base64"].toString());
            r.bodyCutShort = (bool) item["body_cut_short"];
            r.multipart = (bool) item["multipart"];
            r.finished = (bool) item["finished"];
            r.status = (int) item["status"];
            r.cutShort = (bool) item["cut_short"];
            r.reply = decodeBase64 (item["reply_base64"].toString());

            if (auto* parts = item["parts"].getArray())
            {
                for (auto& p : *parts)
                {
                    Part part;
                    part.name = text (p["name"]);
                    // A filename present but empty differs from none at all: hasFileName tells
                    // them apart, and fileName stays empty when it is absent.
                    part.hasFileName = ! p["filename"].isVoid();
                    part.fileName = part.hasFileName ? text (p["filename"]) : std::string();
                    part.contentType = text (p["content_type"]);
                    part.headers = headersFrom (p["headers"]);
                    part.data = decodeBase64 (p["data_base64"].toString());
                    r.parts.push_back (std::move (part));
                }
            }

            requests.push_back (std::move (r));
        }
    }

    return requests;
}

std::vector<StandinClient::Request> StandinClient::journalFor (const std::string& endpoint) const
{
    std::vector<Request> matching;

    // Reads the whole journal each time and filters it here with isOf.
    for (auto& request : journal())
        if (isOf (request, endpoint))
            matching.push_back (request);

    return matching;
}

bool StandinClient::waitForCall (const std::string& endpoint, size_t calls, int timeoutMs) const
{
    // The deadline is counted on the millisecond counter; WaitBounds::scaled adjusts the given
    // bound before it is added.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) WaitBounds::scaled (timeoutMs);
    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    size_t seen = 0;
    // Holds the highest sequence seen so far, so each look fetches only later entries, and seen
    // accumulates across looks rather than being recounted. Example: with calls = 2, a first look
    // finding one match and a second finding one more returns true on the second look.
    long lastSequence = 0;

    for (;;)
    {
        // Only what arrived since the last look: a journal of large uploads
        // is not fetched again and again.
        for (auto& request : journal (lastSequence))
        {
            // max keeps the bound from going back, whatever order the entries come in.
            lastSequence = std::max (lastSequence, request.sequence);

            if (isOf (request, endpoint))
                ++seen;
        }

        // Uses >= so that more calls than asked for still count as success.
        if (seen >= calls)
            return true;

        // The deadline is checked only after a look, so at least one look always happens, even
        // with a zero bound.
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        // On the message thread, sleeping would stall whatever the test started there. Running the
        // dispatch loop for 10 ms delivers its messages while waiting; elsewhere a 5 ms sleep
        // spaces the looks.
        if (onMessageThread)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        else
            juce::Thread::sleep (5);
    }
}

void StandinClient::clearJournal()
{
    call ("DELETE", "/__/journal");
}

//==============================================================================
void StandinClient::inject (const Failure& failure)
{
    // Sends one Failure as a JSON instruction; the object is handed to a var at the end, which
    // owns it.
    auto* o = new juce::DynamicObject();
    o->setProperty ("endpoint", juce::String (failure.endpoint));
    o->setProperty ("call", failure.call);

    // A status of 0 keeps the normal reply, so no replacement status, body, content type or
    // headers are sent. The remaining switches (hold, delay, close, cut, handleFirst) go out in
    // every case.
    if (failure.status != 0)
    {
        o->setProperty ("status", failure.status);
        o->setProperty ("body", juce::String::fromUTF8 (failure.body.data(), (int) failure.body.size()));
        o->setProperty ("content_type", juce::String (failure.contentType));
        o->setProperty ("headers", headersToVar (failure.headers));
    }

    o->setProperty ("hold", failure.hold);
    o->setProperty ("delay_ms", failure.delayMs);
    o->setProperty ("close", failure.closeConnection);
    // Sent as int64 so a cut point beyond the int range survives; the default -1 goes out as it
    // is.
    o->setProperty ("truncate_body_at", (juce::int64) failure.truncateBodyAt);
    o->setProperty ("handle_first", failure.handleFirst);
    call ("POST", "/__/failures", toJson (juce::var (o)));
}

void StandinClient::failNext (const std::string& endpoint, int callNumber, int status, const std::string& body)
{
    Failure failure;
    failure.endpoint = endpoint;
    failure.call = callNumber;
    failure.status = status;
    failure.body = body;
    // Only status and body are set, so the content type stays application/json, the Failure
    // default.
    inject (failure);
}

void StandinClient::closeConnectionOn (const std::string& endpoint, int callNumber)
{
    Failure failure;
    failure.endpoint = endpoint;
    failure.call = callNumber;
    // Status stays 0: the connection is closed in place of the normal reply, with nothing written.
    failure.closeConnection = true;
    inject (failure);
}

void StandinClient::holdNext (const std::string& endpoint, int callNumber, bool dropOnRelease)
{
    Failure failure;
    failure.endpoint = endpoint;
    failure.call = callNumber;
    failure.hold = true;
    // dropOnRelease reuses closeConnection: once released, the held call is closed instead of
    // answered.
    failure.closeConnection = dropOnRelease;
    inject (failure);
}

int StandinClient::release (const std::string& endpoint)
{
    // An empty endpoint goes out as an empty string; the reply's "released" count is returned, or
    // 0 when absent.
    return (int) call ("POST", "/__/release", toJson (object ({ { "endpoint", juce::String (endpoint) } })))["released"];
}

void StandinClient::truncateNext (const std::string& endpoint, int callNumber, long long bodyBytes)
{
    Failure failure;
    failure.endpoint = endpoint;
    failure.call = callNumber;
    // Status stays 0, so the normal reply is sent, but only up to bodyBytes of its body.
    failure.truncateBodyAt = bodyBytes;
    inject (failure);
}

void StandinClient::redirectNext (const std::string& endpoint, int callNumber, const std::string& location, int status)
{
    Failure failure;
    failure.endpoint = endpoint;
    failure.call = callNumber;
    // A redirect is a replacement status plus a Location header, with an empty body; status
    // defaults to 302 in the declaration.
    failure.status = status;
    failure.headers = { { "Location", location } };
    inject (failure);
}

void StandinClient::clearFailures()
{
    call ("DELETE", "/__/failures");
}

void StandinClient::setAnswer (const std::string& endpoint, int status, const std::string& body, const HeaderList& headers)
{
    // A body beyond ASCII goes in Base64, byte for byte: JUCE takes some
    // bytes for UTF-8 that are none (an overlong NUL), and would cut them.
    const auto isText = std::all_of (body.begin(), body.end(), [] (char c) { return (unsigned char) c < 0x80; });
    // Example: a body holding the byte 0xC0 is not all below 0x80, so it goes as body_base64,
    // while "{}" goes as plain body.
    call ("POST", "/__/answers", toJson (object ({ { "endpoint", juce::String (endpoint) },
                                                   { "status", status },
                                                   { isText ? "body" : "body_base64",
                                                     isText ? juce::String::fromUTF8 (body.data(), (int) body.size())
                                                            : juce::Base64::toBase64 (body.data(), body.size()) },
                                                   { "headers", headersToVar (headers) } })));
}

void StandinClient::setRepeatedAnswer (const std::string& endpoint, int status, const std::string& unit, long long times)
{
    call ("POST", "/__/answers", toJson (object ({ { "endpoint", juce::String (endpoint) },
                                                   { "status", status },
                                                   { "body", juce::String::fromUTF8 (unit.data(), (int) unit.size()) },
                                                   { "body_repeat", (juce::int64) times } })));
}

void StandinClient::setPageAnswer (const std::string& endpoint, const std::string& html)
{
    // Always status 200 with an HTML content type, so the body is served as a page rather than
    // JSON.
    call ("POST", "/__/answers", toJson (object ({ { "endpoint", juce::String (endpoint) },
                                                   { "status", 200 },
                                                   { "body", juce::String::fromUTF8 (html.data(), (int) html.size()) },
                                                   { "content_type", "text/html; charset=utf-8" } })));
}

void StandinClient::setVersionReply (int status, const std::string& body)
{
    // A thin wrapper that scripts the "version" endpoint through setAnswer with no extra headers.
    setAnswer ("version", status, body);
}

void StandinClient::setMaintenanceStatus (int status, const std::string& body)
{
    // The same for the "maintenance" endpoint.
    setAnswer ("maintenance", status, body);
}

void StandinClient::clearAnswers()
{
    call ("DELETE", "/__/answers");
}

//==============================================================================
long StandinClient::addAccount (const std::string& email, const std::string& password,
                                const std::string& firstName, const std::string& lastName,
                                const std::string& imagePath, const std::string& thumbnailPath)
{
    auto reply = call ("POST", "/__/accounts", toJson (object ({ { "email", juce::String (email) },
                                                                  { "password", juce::String (password) },
                                                                  { "first_name", juce::String (firstName) },
                                                                  { "last_name", juce::String (lastName) },
                                                                  { "image_path", juce::String (imagePath) },
                                                                  { "thumbnail_path", juce::String (thumbnailPath) } })));
    return (long) (juce::int64) reply["id"];
}

int StandinClient::seedCatalogue (const std::string& email, int recordings, int creditsEach)
{
    auto reply = call ("POST", "/__/catalogue", toJson (object ({ { "email", juce::String (email) },
                                                                   { "recordings", recordings },
                                                                   { "credits", creditsEach } })));
    // Returns the reply's count of the account's recordings after seeding, which is what the
    // caller checks against.
    return (int) reply["recordings"];
}

StandinClient::Session StandinClient::openSession (const std::string& email)
{
    auto reply = call ("POST", "/__/sessions", toJson (object ({ { "email", juce::String (email) } })));
    // The user id is read through text(), so a numeric id arrives as its decimal string.
    return { text (reply["user_id"]), text (reply["token"]) };
}

int StandinClient::endSessions (const std::string& email, int answerStatus)
{
    auto reply = call ("POST", "/__/sessions/end", toJson (object ({ { "email", juce::String (email) },
                                                                     { "status", answerStatus } })));
    // Returns the reply's count of ended sessions, 0 when absent.
    return (int) reply["ended"];
}

juce::var StandinClient::store() const
{
    return call ("GET", "/__/store");
}

StandinClient::StoredFile StandinClient::rinFileOf (const std::string& recordingHashid) const
{
    // Fetches the whole store, file bytes included, and takes the first recording whose hashid
    // matches and that holds a RIN object. A recording without one is skipped, and no match
    // throws.
    auto recordings = store()["recordings"];

    if (auto* array = recordings.getArray())
        for (auto& recording : *array)
            if (text (recording["hashid"]) == recordingHashid && recording["rin"].isObject())
                return storedFileFrom (recording["rin"]);

    throw std::runtime_error ("the stand-in holds no RIN file for the recording " + recordingHashid);
}

std::vector<StandinClient::StoredFile> StandinClient::images() const
{
    std::vector<StoredFile> files;

    // A missing list yields an empty vector.
    auto list = store()["images"];

    if (auto* array = list.getArray())
        for (auto& item : *array)
            files.push_back (storedFileFrom (item));

    return files;
}

std::vector<StandinClient::StoredFile> StandinClient::logs() const
{
    std::vector<StoredFile> files;

    // As with images(), a missing list yields an empty vector.
    auto list = store()["logs"];

    if (auto* array = list.getArray())
        for (auto& item : *array)
            files.push_back (storedFileFrom (item));

    return files;
}

void StandinClient::reset()
{
    call ("POST", "/__/reset");
}

void StandinClient::stop()
{
    call ("POST", "/__/stop");
}
