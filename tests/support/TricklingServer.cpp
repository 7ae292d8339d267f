/*
 * Runs a loopback HTTP server on one background thread: serve polls the listener and hands each
 * accepted connection in turn to answer, which reads the request's head and declared body, sends
 * the reply's head at once, then trickles the body one byte at a time with a pause before each.
 * The destructor sets stopping, and every wait loop checks it at least every 20 ms, so join
 * returns soon even in the middle of a reply.
 */
#include "support/TricklingServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

TricklingServer::TricklingServer (Reply replyToSend)
    : reply (std::move (replyToSend))
{
    listener = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);

    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and getsockname then reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof (address);

    if (listener < 0
        || ::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0
        || ::listen (listener, 8) != 0
        || ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length) != 0)
    {
        if (listener >= 0)
            ::close (listener);

        throw std::runtime_error ("the trickling server could not listen on 127.0.0.1");
    }

    port = ntohs (address.sin_port);
    // The thread starts only after the listener is bound and port is set, since serve and url rely
    // on both.
    thread = std::thread ([this] { serve(); });
}

TricklingServer::~TricklingServer()
{
    stopping = true;
    thread.join();
    ::close (listener);
}

std::string TricklingServer::url (const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string (port) + path;
}

bool TricklingServer::waitUntilReadable (int connection)
{
    while (! stopping)
    {
        pollfd watched { connection, POLLIN, 0 };

        if (::poll (&watched, 1, 20) > 0)
            return true;
    }

    return false;
}

bool TricklingServer::receiveMore (int connection, std::string& received)
{
    char buffer[65536];

    if (! waitUntilReadable (connection))
        return false;

    const auto count = ::recv (connection, buffer, sizeof (buffer), 0);

    if (count <= 0)
        return false;

    received.append (buffer, (size_t) count);
    return true;
}

bool TricklingServer::pause()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (reply.pauseMs);

    while (! stopping && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));

    return ! stopping;
}

void TricklingServer::serve()
{
    while (! stopping)
    {
        pollfd watched { listener, POLLIN, 0 };

        if (::poll (&watched, 1, 20) <= 0)
            continue;

        const auto connection = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);

        if (connection < 0)
            continue;

        answer (connection);
        ::close (connection);
    }
}

void TricklingServer::answer (int connection)
{
    // The head, then as many body bytes as it announces.
    std::string received;
    size_t headEnd = std::string::npos;

    while (headEnd == std::string::npos)
    {
        if (! receiveMore (connection, received))
            return;

        headEnd = received.find ("\r\n\r\n");
    }

    ++requests;

    size_t bodyLength = 0;
    const auto lengthAt = received.find ("\r\nContent-Length:");

    // Only a Content-Length inside the head counts, and the match is case-sensitive; the offset 17
    // skips the CRLF and the header name, and stoul skips the space after the colon, so
    // "Content-Length: 12" yields 12.
    if (lengthAt != std::string::npos && lengthAt < headEnd)
        bodyLength = std::stoul (received.substr (lengthAt + 17));

    // Waits for the whole body: with the head ending at offset 100 and a 12-byte body, 116 bytes
    // must have arrived, 4 of them for the blank line.
    while (received.size() < headEnd + 4 + bodyLength)
        if (! receiveMore (connection, received))
            return;

    std::string head = "HTTP/1.1 " + std::to_string (reply.status) + " Reply\r\nContent-Type: application/json\r\n";

    if (reply.declareLength)
        head += "Content-Length: " + std::to_string (reply.body.size()) + "\r\n";

    head += "Connection: close\r\n\r\n";

    if (::send (connection, head.data(), head.size(), MSG_NOSIGNAL) != (ssize_t) head.size())
        return;

    // Each byte comes after a pause; a stop or a failed send ends the reply, and MSG_NOSIGNAL
    // makes a closed client show up as a failed send instead of SIGPIPE.
    for (const auto byte : reply.body)
        if (! pause() || ::send (connection, &byte, 1, MSG_NOSIGNAL) != 1)
            return;
}
