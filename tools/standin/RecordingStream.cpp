/*
 * Serves one accepted socket to cpp-httplib as its stream while recording the exchange. Reads pass
 * through a refill buffer and are added to consumed() only as they are handed out, and each wait
 * for request bytes has a deadline that grows with what was consumed. Writes are scanned for the
 * final status and a capped copy of the body, and can be cut at a body limit or dropped while
 * still reported as written. Every wait polls in short slices and ends once the shared stop flag
 * is set.
 */
#include "RecordingStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace
{
    // Small slices, so that a stopping server never waits long for a worker.
    constexpr int pollSliceMs = 10;
    // readLimitMs caps a single wait for request bytes, writeLimitMs each wait to send, and
    // maximumBodyCopy the size of writtenBody().
    constexpr int readLimitMs = 30000;
    constexpr int writeLimitMs = 30000;
    constexpr size_t maximumBodyCopy = 1024 * 1024;

    // A request, head and body, must arrive within this grace period plus
    // the time its bytes take at this rate, far below any local client's.
    constexpr auto requestGrace = std::chrono::seconds (5);
    // After 1 MiB consumed, 1048576 * 1000 / 65536 gives 16000 ms, so the request has 21 s from
    // its first byte.
    constexpr long long minimumRequestBytesPerSecond = 64 * 1024;

    // For another family ip becomes empty and port is left as it was.
    void addressOf (const sockaddr_storage& address, std::string& ip, int& port)
    {
        char text[INET6_ADDRSTRLEN] = {};

        if (address.ss_family == AF_INET)
        {
            auto& v4 = reinterpret_cast<const sockaddr_in&> (address);
            inet_ntop (AF_INET, &v4.sin_addr, text, sizeof (text));
            port = ntohs (v4.sin_port);
        }
        else if (address.ss_family == AF_INET6)
        {
            auto& v6 = reinterpret_cast<const sockaddr_in6&> (address);
            inet_ntop (AF_INET6, &v6.sin6_addr, text, sizeof (text));
            port = ntohs (v6.sin6_port);
        }

        ip = text;
    }
}

RecordingStream::RecordingStream (int socketToUse, const std::atomic<bool>& stopFlag)
    : sock (socketToUse), stopping (stopFlag)
{
}

bool RecordingStream::waitFor (short events, int limitMs) const
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (limitMs);

    while (! stopping)
    {
        pollfd descriptor { sock, events, 0 };
        // poll counts hang-up and error as ready, so the recv or send that follows reports them.
        auto result = ::poll (&descriptor, 1, pollSliceMs);

        if (result > 0)
            return true;

        if (result < 0 && errno != EINTR)
            return false;

        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }

    return false;
}

bool RecordingStream::waitForRequestBytes() const
{
    // The time left runs from requestStart, set by waitForNextRequest; requestLate is mutable so
    // this const wait can record lateness.
    const auto allowed = requestGrace + std::chrono::milliseconds ((long long) consumedBytes.size() * 1000 / minimumRequestBytesPerSecond);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (requestStart + allowed - std::chrono::steady_clock::now()).count();

    if (left > 0 && waitFor (POLLIN, (int) std::min<long long> (left, readLimitMs)))
        return true;

    requestLate = true;
    return false;
}

bool RecordingStream::is_readable() const
{
    // Buffered bytes count as readable without a wait or a deadline check.
    return inputPosition < inputBuffer.size() || waitForRequestBytes();
}

bool RecordingStream::is_writable() const
{
    return waitFor (POLLOUT, writeLimitMs);
}

ssize_t RecordingStream::read (char* buffer, size_t size)
{
    if (inputPosition >= inputBuffer.size())
    {
        if (! waitForRequestBytes())
            return -1;

        char chunk[16384];
        ssize_t received;

        do
            received = ::recv (sock, chunk, sizeof (chunk), 0);
        while (received < 0 && errno == EINTR);

        if (received <= 0)
            return received;

        inputBuffer.assign (chunk, (size_t) received);
        inputPosition = 0;
    }

    auto count = std::min (size, inputBuffer.size() - inputPosition);
    std::copy_n (inputBuffer.data() + inputPosition, count, buffer);
    // Only bytes handed to the caller are recorded, so read-ahead of a pipelined request stays out
    // of consumed().
    consumedBytes.append (inputBuffer, inputPosition, count);
    inputPosition += count;
    return (ssize_t) count;
}

bool RecordingStream::waitForNextRequest (int idleLimitMs)
{
    // Bytes already buffered mean the next request has begun; otherwise one byte is peeked and
    // left in the socket for read, and 0 means the peer closed.
    if (inputPosition >= inputBuffer.size())
    {
        if (! waitFor (POLLIN, idleLimitMs))
            return false;

        char probe;
        ssize_t peeked;

        do
            peeked = ::recv (sock, &probe, 1, MSG_PEEK);
        while (peeked < 0 && errno == EINTR);

        if (peeked <= 0)
            return false;
    }

    // The request's time runs from its first byte.
    requestStart = std::chrono::steady_clock::now();
    return true;
}

void RecordingStream::startNextExchange()
{
    consumedBytes.clear();
    headText.clear();
    inBody = false;
    finalStatus = 0;
    bodyBytesSeen = 0;
    bodyCopy.clear();
    dropping = false;
    bodyLimit = -1;
}

// Head bytes gather one at a time until a blank line; a 1xx head is discarded and scanning goes
// on, so a 100 Continue head followed by a 200 head gives 200. After the final head, the rest of
// every write counts as body.
void RecordingStream::observeWritten (const char* data, size_t size)
{
    size_t position = 0;

    while (position < size)
    {
        if (inBody)
        {
            auto count = size - position;

            if (bodyCopy.size() < maximumBodyCopy)
                bodyCopy.append (data + position, std::min (count, maximumBodyCopy - bodyCopy.size()));

            bodyBytesSeen += (long long) count;
            return;
        }

        headText.push_back (data[position++]);

        if (headText.size() >= 4 && headText.compare (headText.size() - 4, 4, "\r\n\r\n") == 0)
        {
            // "HTTP/1.1 100 Continue" comes before the real reply; skip it.
            auto space = headText.find (' ');
            auto status = space == std::string::npos ? 0 : std::atoi (headText.c_str() + space + 1);
            headText.clear();

            if (status >= 200)
            {
                finalStatus = status;
                inBody = true;
            }
        }
    }
}

bool RecordingStream::sendAll (const char* data, size_t size)
{
    while (size > 0)
    {
        if (! waitFor (POLLOUT, writeLimitMs))
            return false;

        // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; partial sends loop until all is
        // out.
        auto sent = ::send (sock, data, size, MSG_NOSIGNAL);

        if (sent < 0)
        {
            if (errno == EINTR || errno == EAGAIN)
                continue;

            return false;
        }

        data += sent;
        size -= (size_t) sent;
    }

    return true;
}

ssize_t RecordingStream::write (const char* data, size_t size)
{
    // Dropped bytes are still reported as written, so cpp-httplib carries on.
    if (dropping)
        return (ssize_t) size;

    auto bodyBefore = bodyBytesSeen;
    auto wasInBody = inBody;
    observeWritten (data, size);

    auto toSend = size;

    if (bodyLimit >= 0 && inBody)
    {
        // Head bytes of this write go out whole; body bytes only up to the limit.
        auto headPart = wasInBody ? 0 : size - (size_t) (bodyBytesSeen - bodyBefore);
        auto allowedBody = std::max (0LL, bodyLimit - bodyBefore);
        auto bodyPart = std::min ((long long) (size - headPart), allowedBody);
        toSend = headPart + (size_t) bodyPart;

        if (bodyBytesSeen >= bodyLimit)
        {
            dropping = true;
            closeAfterExchange = true;
        }
    }

    if (toSend > 0 && ! sendAll (data, toSend))
        return -1;

    return (ssize_t) size;
}

void RecordingStream::get_remote_ip_and_port (std::string& ip, int& port) const
{
    sockaddr_storage address {};
    socklen_t length = sizeof (address);

    if (::getpeername (sock, reinterpret_cast<sockaddr*> (&address), &length) == 0)
        addressOf (address, ip, port);
}

void RecordingStream::get_local_ip_and_port (std::string& ip, int& port) const
{
    sockaddr_storage address {};
    socklen_t length = sizeof (address);

    if (::getsockname (sock, reinterpret_cast<sockaddr*> (&address), &length) == 0)
        addressOf (address, ip, port);
}
