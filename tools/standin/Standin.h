#pragma once

#include "CreditsService.h"
#include "FailurePlan.h"
#include "HeldRequests.h"
#include "Journal.h"
#include "StandinHttpServer.h"

#include <atomic>
#include <memory>
#include <optional>
#include <chrono>

//==============================================================================
/** The whole stand-in: an HTTP server on 127.0.0.1 whose service side answers
    like the online credits service, with a journal and failure instructions for
    tests, and control endpoints under "/__" that only the stand-in has. */
class Standin
{
public:
    struct RunOptions
    {
        /** Stop when the process that started this one goes away. */
        bool exitWithParent = false;
    };

    Standin();
    ~Standin();

    /** Adds an account that a reset keeps; throws std::invalid_argument. */
    void addAccount (const CreditsService::AccountDetails& details);

    /** The secret that every control request ("/__/...") must carry in its
        "Standin-Control-Secret" header. Until one is set, no control request
        is answered. */
    void setControlSecret (const std::string& secret);

    static constexpr const char* controlSecretHeader = "Standin-Control-Secret";

    /** The largest body read from a client whose headers name no open
        session (or, on a control path, not the secret): larger ones are
        answered unread. */
    static constexpr unsigned long long largestBodyWithoutSession = 16ull * 1024 * 1024;

    /** The largest body read from anyone. */
    static constexpr unsigned long long largestBody = 256ull * 1024 * 1024;

    /** Listens on 127.0.0.1 at the given port, 0 for a free one; returns the
        port, or -1 when it cannot listen there. */
    int bind (int port);

    /** Serves until stopped; returns when every connection has ended. */
    void run (const RunOptions& options);

    /** Asks the server to stop; safe from any thread and from a signal handler. */
    void requestStop();

private:
    bool carriesControlSecret (const RawRequest&) const;
    bool refuseBeforeTheBody (httplib::Response&);
    void handle (const httplib::Request&, httplib::Response&);
    struct Planned
    {
        std::vector<std::string> keys;
        std::optional<FailurePlan::Instruction> instruction;
        long holdTicket = 0;
    };

    Planned plan (const RawRequest&, const CreditsService::Route&);
    std::shared_ptr<const Reply> answer (const RawRequest&, const CreditsService::Route&, Planned, RecordingStream&, httplib::Response&);
    bool answerRequestWithoutBody (const httplib::Request&, httplib::Response&);
    void journalRefusedRequest (const httplib::Response&);
    void handleControl (const RawRequest&, httplib::Response&);
    void finishExchange (RecordingStream&, bool handlerRan);
    void sleepUnlessStopping (int milliseconds) const;
    static void send (Reply, httplib::Response&);
    static void sendInPlace (std::shared_ptr<const Reply>, httplib::Response&);

    StandinHttpServer server;
    CreditsService service;
    FailurePlan failures;
    HeldRequests held;
    Journal journal;
    int port = 0;
    std::string controlSecret;

    std::atomic<bool> stopRequested { false };
    int wakePipe[2] = { -1, -1 };
};
