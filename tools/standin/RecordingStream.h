#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>

//==============================================================================
/** The byte stream of one accepted connection, handed to cpp-httplib in place of
    its own socket stream. It keeps the exact bytes that each request consumed,
    which cpp-httplib's parsed request loses (header order, multipart layout),
    sees the status line that goes out, and can drop a reply or cut it short so
    that tests can watch the client meet a broken server. */
class RecordingStream : public httplib::Stream
{
public:
    RecordingStream (int socketToUse, const std::atomic<bool>& stopFlag);

    //==============================================================================
    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read (char* buffer, size_t size) override;
    ssize_t write (const char* data, size_t size) override;
    void get_remote_ip_and_port (std::string& ip, int& port) const override;
    void get_local_ip_and_port (std::string& ip, int& port) const override;
    int socket() const override { return sock; }

    //==============================================================================
    /** Waits until the next request starts to arrive; false when the peer closed
        the connection, it stayed idle too long, or the server stops. From
        then on, reading fails once the request takes longer to arrive than a
        short grace period plus the time its bytes would take at a rate far
        below any local client's: a client that trickles its request cannot
        hold a worker. */
    bool waitForNextRequest (int idleLimitMs);

    /** Forgets what the finished exchange read and wrote. */
    void startNextExchange();

    /** The bytes the current request consumed so far: head and body. */
    const std::string& consumed() const { return consumedBytes; }

    /** The final (not 1xx) status written for the current request; 0 for none. */
    int writtenStatus() const { return finalStatus; }

    /** The body bytes written after the final status line, at most a bounded copy. */
    const std::string& writtenBody() const { return bodyCopy; }

    /** From now on nothing more is sent, and the connection is closed afterwards. */
    void dropEverythingFromNowOn() { dropping = true; closeAfterExchange = true; }

    bool isDroppingEverything() const { return dropping; }

    /** The connection is closed once the reply is out: what the client still
        sends is never read. */
    void closeAfterThisExchange() { closeAfterExchange = true; }

    /** Sends at most this many body bytes of the reply, then closes the connection. */
    void limitBodyTo (long long byteCount) { bodyLimit = byteCount; }

    /** The limit of limitBodyTo, or -1 for none. */
    long long bodyLimitBytes() const { return bodyLimit; }

    bool mustCloseAfterExchange() const { return closeAfterExchange; }

    /** True once the current request did not arrive in time. */
    bool requestWasLate() const { return requestLate; }

private:
    bool waitFor (short events, int limitMs) const;

    /** Waits for more of the current request, as long as it is not late. */
    bool waitForRequestBytes() const;
    void observeWritten (const char* data, size_t size);
    bool sendAll (const char* data, size_t size);

    int sock;
    const std::atomic<bool>& stopping;

    std::string inputBuffer;
    size_t inputPosition = 0;
    std::string consumedBytes;
    std::chrono::steady_clock::time_point requestStart = std::chrono::steady_clock::now();

    // What the reply looks like so far, to find its status and its body.
    std::string headText;
    bool inBody = false;
    int finalStatus = 0;
    long long bodyBytesSeen = 0;
    std::string bodyCopy;

    bool dropping = false;
    bool closeAfterExchange = false;
    mutable bool requestLate = false;
    long long bodyLimit = -1;
};
