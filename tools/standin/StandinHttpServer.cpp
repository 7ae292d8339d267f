#include "StandinHttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

namespace
{
    struct ExchangeContext
    {
        RecordingStream* stream = nullptr;
        bool handlerRan = false;
    };

    thread_local ExchangeContext currentExchange;

    constexpr int keepAliveIdleMs = 5000;
    constexpr int maximumRequestsPerConnection = 100;
    constexpr size_t workerThreads = 128;
}

StandinHttpServer::StandinHttpServer()
{
    // Idle keep-alive connections each hold a worker, and the client keeps its
    // form-post connection open between posts: leave plenty of workers, so
    // that clients still sending their requests (for at most the stream's
    // time limit) never keep another from being answered.
    new_task_queue = [] { return new httplib::ThreadPool (workerThreads); };
}

RecordingStream* StandinHttpServer::currentStream()
{
    return currentExchange.stream;
}

void StandinHttpServer::noteHandlerRan()
{
    currentExchange.handlerRan = true;
}

bool StandinHttpServer::handlerRanForCurrentExchange()
{
    return currentExchange.handlerRan;
}

void StandinHttpServer::widenListenQueue()
{
    ::listen (svr_sock_, SOMAXCONN);
}

void StandinHttpServer::stopServing()
{
    stopping = true;
    stop();
}

bool StandinHttpServer::process_and_close_socket (int sock)
{
    RecordingStream stream (sock, stopping);
    auto result = true;

    for (int remaining = maximumRequestsPerConnection; remaining > 0 && ! stopping; --remaining)
    {
        if (! stream.waitForNextRequest (keepAliveIdleMs))
            break;

        currentExchange = { &stream, false };
        auto connectionClosed = false;
        result = process_request (stream, remaining == 1, connectionClosed, nullptr);
        auto handlerRan = currentExchange.handlerRan;
        currentExchange = {};

        if (exchangeFinished && ! stream.consumed().empty())
            exchangeFinished (stream, handlerRan);

        // cpp-httplib answers a request whose headers did not arrive in time
        // and would read on: such a connection ends here.
        if (! result || connectionClosed || stream.mustCloseAfterExchange() || stream.requestWasLate())
            break;

        stream.startNextExchange();
    }

    ::shutdown (sock, SHUT_RDWR);
    ::close (sock);
    return result;
}
