#include "Standin.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <thread>

namespace
{
    // The journal entry of the request being answered on this worker thread.
    thread_local long currentSequence = 0;

    // Set by "/__/stop": the server stops once that reply is out.
    thread_local bool stopAfterThisExchange = false;

    Json parseBody (const RawRequest& request)
    {
        if (request.body.empty())
            return Json::object();

        auto body = Json::parse (request.body, nullptr, false);

        if (body.is_discarded())
            throw std::invalid_argument ("the body is not JSON");

        return body;
    }

    std::string fieldOf (const Json& body, const char* key)
    {
        return body.contains (key) && body[key].is_string() ? body[key].get<std::string>() : std::string();
    }
}

Standin::Standin()
{
    // The monitor sleeps on this pipe, so a stop request wakes it at once.
    if (::pipe2 (wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;

    auto handler = [this] (const httplib::Request& request, httplib::Response& response) { handle (request, response); };

    // Every path goes to one handler, which routes on the raw path itself:
    // cpp-httplib decodes "%2F" before matching, which would split a search term.
    const std::string everything = "[\\s\\S]*";
    server.Get (everything, handler);
    server.Post (everything, handler);
    server.Put (everything, handler);
    server.Patch (everything, handler);
    server.Delete (everything, handler);
    server.Options (everything, handler);

    // A body sent in chunks, whose length is known only at its end, is
    // bounded as it arrives.
    server.set_payload_max_length ((size_t) largestBody);

    // Runs once the head has arrived and before the body is read.
    server.set_pre_routing_handler ([this] (const httplib::Request&, httplib::Response& response)
    {
        return refuseBeforeTheBody (response) ? httplib::Server::HandlerResponse::Handled
                                              : httplib::Server::HandlerResponse::Unhandled;
    });

    server.set_error_handler (httplib::Server::HandlerWithResponse ([this] (const httplib::Request& request, httplib::Response& response)
    {
        if (answerRequestWithoutBody (request, response))
            return httplib::Server::HandlerResponse::Handled;

        journalRefusedRequest (response);
        return httplib::Server::HandlerResponse::Unhandled;
    }));

    server.setExchangeFinishedCallback ([this] (RecordingStream& stream, bool handlerRan) { finishExchange (stream, handlerRan); });
}

Standin::~Standin()
{
    for (auto descriptor : wakePipe)
        if (descriptor >= 0)
            ::close (descriptor);
}

void Standin::requestStop()
{
    stopRequested = true;

    if (wakePipe[1] >= 0)
    {
        char byte = 1;
        [[maybe_unused]] auto written = ::write (wakePipe[1], &byte, 1);
    }
}

void Standin::setControlSecret (const std::string& secret)
{
    controlSecret = secret;
}

bool Standin::carriesControlSecret (const RawRequest& request) const
{
    const auto given = request.header (controlSecretHeader);

    if (controlSecret.empty() || given.size() != controlSecret.size())
        return false;

    // Compared in full whatever differs, so the time taken tells nothing.
    unsigned char difference = 0;
    for (size_t i = 0; i < given.size(); ++i)
        difference |= (unsigned char) (given[i] ^ controlSecret[i]);

    return difference == 0;
}

bool Standin::refuseBeforeTheBody (httplib::Response& response)
{
    auto* stream = StandinHttpServer::currentStream();

    if (stream == nullptr)
        return false;

    // What was consumed so far is the head alone: credentials are known from
    // the headers, and a stranger's gigabyte is refused without being read.
    const auto request = RawRequest::parse (stream->consumed());
    const auto declared = request.header ("Content-Length");
    const auto length = ! declared.empty() && declared.find_first_not_of ("0123456789") == std::string::npos
                          ? std::strtoull (declared.c_str(), nullptr, 10) : 0ull;
    const auto isControl = request.path == "/__" || request.path.rfind ("/__/", 0) == 0;
    const auto trusted = isControl ? carriesControlSecret (request) : service.namesAnOpenSession (request);

    std::optional<Reply> refusal;

    if (! trusted && length > largestBodyWithoutSession)
        refusal = isControl ? Reply::json (403, { { "ok", false }, { "error", "the control secret is missing or wrong" } })
                            : Reply::error (401, "Unauthenticated.");
    else if (length > largestBody)
        refusal = Reply::error (413, "The request is too large.");

    if (! refusal)
        return false;

    // Control requests stay out of the journal, as they always do.
    if (isControl)
        currentSequence = -1;

    stream->closeAfterThisExchange();
    send (std::move (*refusal), response);
    return true;
}

void Standin::addAccount (const CreditsService::AccountDetails& details)
{
    service.addAccount (details, true);
}

int Standin::bind (int requestedPort)
{
    // Loopback only: the stand-in is never reachable from another machine.
    port = requestedPort == 0 ? server.bind_to_any_port ("127.0.0.1")
                              : (server.bind_to_port ("127.0.0.1", requestedPort) ? requestedPort : -1);

    if (port > 0)
    {
        server.widenListenQueue();
        service.setOwnAddress ("http://127.0.0.1:" + std::to_string (port) + "/");
    }

    return port;
}

void Standin::run (const RunOptions& options)
{
    auto parent = getppid();
    std::atomic<bool> listening { true };

    // A stop asked for before the server loop has started would be lost by
    // cpp-httplib, so the monitor keeps asking until the loop has ended.
    std::thread monitor ([this, options, parent, &listening]
    {
        while (listening)
        {
            pollfd wake { wakePipe[0], POLLIN, 0 };

            if (::poll (&wake, wakePipe[0] >= 0 ? 1 : 0, 20) > 0)
            {
                char drained[64];
                while (::read (wakePipe[0], drained, sizeof (drained)) > 0) {}
            }

            auto orphaned = options.exitWithParent && getppid() != parent;

            if (stopRequested || orphaned || server.stopFlag())
                server.stopServing();
        }
    });

    server.listen_after_bind();
    listening = false;
    requestStop();
    monitor.join();
    server.stopServing();
}

void Standin::sleepUnlessStopping (int milliseconds) const
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    for (auto now = std::chrono::steady_clock::now(); now < end && ! server.stopFlag(); now = std::chrono::steady_clock::now())
        std::this_thread::sleep_for (std::min<std::chrono::steady_clock::duration> (std::chrono::milliseconds (10), end - now));
}

namespace
{
    void setStatusAndHeaders (const Reply& reply, httplib::Response& response)
    {
        response.status = reply.status;

        for (auto& [name, value] : reply.headers)
            response.set_header (name, value);

        if (! reply.contentType.empty())
        {
            response.headers.erase ("Content-Type");
            response.set_header ("Content-Type", reply.contentType);
        }
    }
}

void Standin::send (Reply reply, httplib::Response& response)
{
    setStatusAndHeaders (reply, response);

    // Moved, not copied: a reply may be a body of many megabytes.
    response.body = reply.bodyRepeat == 1 ? std::move (reply.body) : reply.bodyPrefix (reply.bodySize());
}

void Standin::sendInPlace (std::shared_ptr<const Reply> reply, httplib::Response& response)
{
    // A standing answer is sent from where it is kept, never copied: it may
    // be a body of many megabytes, sent again at every call.
    const auto size = reply->bodySize();

    if (size > 0)
    {
        // A repeated body goes out in pieces of one window: the unit repeated
        // a piece's length past its first copy, so every piece starts inside
        // that copy and the whole body is never made.
        constexpr size_t pieceBytes = 256 * 1024;
        std::shared_ptr<const std::string> window;

        if (reply->bodyRepeat > 1)
            window = std::make_shared<const std::string> (reply->bodyPrefix (pieceBytes + reply->body.size()));

        response.set_content_provider ((size_t) size, {},
                                       [reply, window] (size_t offset, size_t length, httplib::DataSink& sink)
                                       {
                                           if (window == nullptr)
                                               return sink.write (reply->body.data() + offset, length);

                                           const auto start = offset % reply->body.size();
                                           return sink.write (window->data() + start, std::min (length, window->size() - start));
                                       });

        // The provider's own, empty type; the reply's headers decide, as in send().
        response.headers.erase ("Content-Type");
    }

    setStatusAndHeaders (*reply, response);
}

//==============================================================================
void Standin::handle (const httplib::Request&, httplib::Response& response)
{
    StandinHttpServer::noteHandlerRan();

    auto* stream = StandinHttpServer::currentStream();
    auto request = RawRequest::parse (stream->consumed());

    if (request.path == "/__" || request.path.rfind ("/__/", 0) == 0)
    {
        // Any local user can reach this port: only the one who started the
        // stand-in, and holds its secret, may steer it or read what it holds.
        if (! carriesControlSecret (request))
            return send (Reply::json (403, { { "ok", false }, { "error", "the control secret is missing or wrong" } }), response);

        handleControl (request, response);
        return;
    }

    auto route = CreditsService::route (request.method, request.pathSegments());

    // A held request is registered before it shows in the journal, so a test
    // that saw it there and releases it cannot miss it.
    auto planned = plan (request, route);
    auto sequence = journal.add (request, route.name, service.namesAnOpenSession (request));
    currentSequence = sequence;

    const auto answeredInPlace = answer (request, route, std::move (planned), *stream, response);

    // The outcome is recorded before any byte of it goes out, so that a test
    // reading the journal right after its request always finds it complete.
    if (stream->isDroppingEverything())
    {
        journal.finish (sequence, 0, true, {});
        return;
    }

    // Only what the journal keeps of the reply is made.
    const auto limit = stream->bodyLimitBytes();
    const auto sentSize = answeredInPlace != nullptr ? answeredInPlace->bodySize() : (unsigned long long) response.body.size();
    const auto cutShort = limit >= 0 && (unsigned long long) limit < sentSize;
    const auto kept = std::min<unsigned long long> (cutShort ? (unsigned long long) limit : sentSize, Journal::maximumReplyBytes);

    journal.finish (sequence, response.status, cutShort,
                    answeredInPlace != nullptr ? answeredInPlace->bodyPrefix (kept) : response.body.substr (0, (size_t) kept));
}

Standin::Planned Standin::plan (const RawRequest& request, const CreditsService::Route& route)
{
    Planned planned;
    planned.keys = route.keys (request.method == "HEAD" ? std::string ("GET") : request.method);
    planned.instruction = failures.take (planned.keys);

    if (planned.instruction && planned.instruction->hold)
        planned.holdTicket = held.arrive (planned.keys);

    return planned;
}

std::shared_ptr<const Reply> Standin::answer (const RawRequest& request, const CreditsService::Route& route, Planned planned,
                                              RecordingStream& stream, httplib::Response& response)
{
    const auto& keys = planned.keys;
    auto& instruction = planned.instruction;

    if (instruction)
    {
        std::optional<Reply> handled;

        if (instruction->handleFirst)
            handled = service.handle (route, request);

        if (planned.holdTicket != 0)
            held.wait (planned.holdTicket, server.stopFlag());

        if (instruction->delayMs > 0)
            sleepUnlessStopping (instruction->delayMs);

        if (instruction->closeConnection)
        {
            stream.dropEverythingFromNowOn();
            return nullptr;
        }

        if (instruction->truncateBodyAt >= 0)
            stream.limitBodyTo (instruction->truncateBodyAt);

        if (instruction->reply)
        {
            send (std::move (*instruction->reply), response);
            return nullptr;
        }

        if (handled)
        {
            send (std::move (*handled), response);
            return nullptr;
        }
    }

    if (auto standing = failures.answerFor (keys))
    {
        sendInPlace (standing, response);
        return standing;
    }

    send (service.handle (route, request), response);
    return nullptr;
}

bool Standin::answerRequestWithoutBody (const httplib::Request& request, httplib::Response& response)
{
    if (StandinHttpServer::handlerRanForCurrentExchange())
        return false;

    auto* stream = StandinHttpServer::currentStream();
    if (stream == nullptr)
        return false;

    // cpp-httplib refuses a POST, PUT or PATCH that names no length; such a
    // request simply has no body, and gets the answer that its endpoint
    // gives to an empty body.
    const auto head = RawRequest::parse (stream->consumed());
    const auto expectsBody = head.method == "POST" || head.method == "PUT" || head.method == "PATCH";

    if (! expectsBody || ! head.header ("Content-Length").empty() || ! head.header ("Transfer-Encoding").empty())
        return false;

    handle (request, response);
    return true;
}

void Standin::journalRefusedRequest (const httplib::Response& response)
{
    if (StandinHttpServer::handlerRanForCurrentExchange())
        return;

    // cpp-httplib refused the request before any handler saw it (a form it
    // cannot read, say); the test still needs to see that it came.
    if (auto* stream = StandinHttpServer::currentStream())
    {
        auto request = RawRequest::parse (stream->consumed());
        auto route = CreditsService::route (request.method, request.pathSegments());
        currentSequence = journal.add (request, route.name, service.namesAnOpenSession (request));
        journal.finish (currentSequence, response.status, false, response.body);
    }
}

void Standin::finishExchange (RecordingStream& stream, bool handlerRan)
{
    if (! handlerRan && currentSequence == 0)
    {
        auto request = RawRequest::parse (stream.consumed());
        auto route = CreditsService::route (request.method, request.pathSegments());
        auto sequence = journal.add (request, route.name, service.namesAnOpenSession (request));
        journal.finish (sequence, stream.writtenStatus(), stream.mustCloseAfterExchange(), stream.writtenBody());
    }

    currentSequence = 0;

    if (stopAfterThisExchange)
    {
        stopAfterThisExchange = false;
        requestStop();
    }
}

//==============================================================================
void Standin::handleControl (const RawRequest& request, httplib::Response& response)
{
    auto& path = request.path;
    auto& method = request.method;

    try
    {
        if (path == "/__/health" && method == "GET")
            return send (Reply::json (200, { { "ok", true }, { "port", port }, { "pid", (long) getpid() } }), response);

        if (path == "/__/journal" && method == "GET")
        {
            long after = 0;

            for (auto& [key, value] : request.queryParameters())
                if (key == "after")
                    after = std::stol (value);

            return send (Reply::json (200, journal.toJson (after)), response);
        }

        if (path == "/__/journal" && method == "DELETE")
        {
            journal.clear();
            return send (Reply::json (200, { { "ok", true } }), response);
        }

        if (path == "/__/failures" && method == "POST")
        {
            auto body = parseBody (request);

            if (body.is_array())
                for (auto& instruction : body)
                    failures.add (instruction);
            else
                failures.add (body);

            return send (Reply::json (200, { { "ok", true } }), response);
        }

        if (path == "/__/failures" && method == "GET")
        {
            auto state = failures.toJson();
            state["held"] = held.toJson();
            return send (Reply::json (200, state), response);
        }

        if (path == "/__/release" && method == "POST")
        {
            const auto released = held.release (fieldOf (parseBody (request), "endpoint"));
            return send (Reply::json (200, { { "ok", true }, { "released", released } }), response);
        }

        if (path == "/__/failures" && method == "DELETE")
        {
            failures.clearInstructions();
            return send (Reply::json (200, { { "ok", true } }), response);
        }

        if (path == "/__/answers" && method == "POST")
        {
            failures.setAnswer (parseBody (request));
            return send (Reply::json (200, { { "ok", true } }), response);
        }

        if (path == "/__/answers" && method == "DELETE")
        {
            failures.clearAnswers();
            return send (Reply::json (200, { { "ok", true } }), response);
        }

        if (path == "/__/accounts" && method == "POST")
        {
            auto body = parseBody (request);
            CreditsService::AccountDetails details { fieldOf (body, "email"), fieldOf (body, "password"),
                                                     fieldOf (body, "first_name"), fieldOf (body, "last_name"),
                                                     fieldOf (body, "image_path"), fieldOf (body, "thumbnail_path") };
            auto id = service.addAccount (details, false);
            return send (Reply::json (200, { { "ok", true }, { "id", id } }), response);
        }

        if (path == "/__/sessions" && method == "POST")
        {
            auto session = service.openSession (fieldOf (parseBody (request), "email"));

            if (! session)
                return send (Reply::json (404, { { "ok", false }, { "error", "no account with that e-mail address" } }), response);

            return send (Reply::json (200, { { "ok", true }, { "user_id", session->first }, { "token", session->second } }), response);
        }

        if (path == "/__/sessions/end" && method == "POST")
        {
            auto body = parseBody (request);
            const auto answerWithOk = body.is_object() && body.contains ("status") && body["status"] == 200;
            const auto ended = service.endSessions (fieldOf (body, "email"), answerWithOk);
            return send (Reply::json (200, { { "ok", true }, { "ended", ended } }), response);
        }

        if (path == "/__/catalogue" && method == "POST")
        {
            auto body = parseBody (request);
            const auto count = body.value ("recordings", 0);
            const auto creditsEach = body.value ("credits", 0);

            if (count < 0 || count > 100000 || creditsEach < 0 || creditsEach > 100)
                return send (Reply::json (400, { { "ok", false }, { "error", "recordings 0 to 100000, credits 0 to 100" } }), response);

            const auto total = service.seedCatalogue (fieldOf (body, "email"), count, creditsEach);

            if (! total)
                return send (Reply::json (404, { { "ok", false }, { "error", "no account with that e-mail address" } }), response);

            return send (Reply::json (200, { { "ok", true }, { "recordings", *total } }), response);
        }

        if (path == "/__/store" && method == "GET")
            return send (Reply::json (200, service.storeToJson()), response);

        if (path == "/__/reset" && method == "POST")
        {
            service.reset();
            failures.reset();
            held.release ({});
            journal.clear();
            return send (Reply::json (200, { { "ok", true } }), response);
        }

        if (path == "/__/stop" && method == "POST")
        {
            stopAfterThisExchange = true;
            return send (Reply::json (200, { { "ok", true } }), response);
        }

        send (Reply::json (404, { { "ok", false }, { "error", "no control endpoint " + method + " " + path } }), response);
    }
    catch (const std::exception& e)
    {
        send (Reply::json (400, { { "ok", false }, { "error", e.what() } }), response);
    }
}
