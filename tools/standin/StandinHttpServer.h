#pragma once

#include "RecordingStream.h"

#include <httplib.h>

#include <atomic>
#include <functional>

//==============================================================================
/** cpp-httplib's server with its connection loop replaced, so that every request
    runs over a RecordingStream. A handler reaches the stream of the request it
    answers through currentStream(); after each exchange the finish callback sees
    what was read and written, also when no handler ran (a request that
    cpp-httplib itself refused). */
class StandinHttpServer : public httplib::Server
{
public:
    using ExchangeCallback = std::function<void (RecordingStream&, bool handlerRan)>;

    StandinHttpServer();

    /** Called on the worker thread after every exchange. */
    void setExchangeFinishedCallback (ExchangeCallback callback) { exchangeFinished = std::move (callback); }

    /** The stream of the request being handled on this thread, or null. */
    static RecordingStream* currentStream();

    /** Marks that a handler ran for the current exchange. */
    static void noteHandlerRan();
    static bool handlerRanForCurrentExchange();

    /** Once bound: lets the system queue as many connections as it allows
        until they are accepted, instead of cpp-httplib's five, beyond which
        a burst of clients waits seconds for its connections to be retried. */
    void widenListenQueue();

    /** Ends the accept loop and every connection loop promptly. */
    void stopServing();

    const std::atomic<bool>& stopFlag() const { return stopping; }

private:
    bool process_and_close_socket (int sock) override;

    std::atomic<bool> stopping { false };
    ExchangeCallback exchangeFinished;
};
