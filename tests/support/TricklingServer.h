#pragma once

#include <atomic>
#include <string>
#include <thread>

//==============================================================================
/** A hostile HTTP server for one test, on a free port of 127.0.0.1: it reads
    each request whole, answers with its status line and headers at once, then
    sends the body one byte at a time with a pause after each, for as long as
    the client listens: a reply that never stalls long enough for a stall
    limit to end it. One connection at a time; stopped when destroyed. */
class TricklingServer
{
public:
    struct Reply
    {
        int status = 200;
        std::string body;
        int pauseMs = 1000;           // after each byte of the body
        bool declareLength = true;    // send Content-Length; without it the body ends when the connection does
    };

    explicit TricklingServer (Reply reply);
    ~TricklingServer();

    /** "http://127.0.0.1:PORT" followed by the path. */
    std::string url (const std::string& path = "/") const;

    /** Requests whose head arrived so far. */
    int requestsSeen() const { return requests; }

private:
    void serve();
    void answer (int connection);
    bool waitUntilReadable (int connection);

    /** Appends what arrives next; false when the client closed or the server stops. */
    bool receiveMore (int connection, std::string& received);
    bool pause();

    const Reply reply;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping { false };
    std::atomic<int> requests { 0 };
    std::thread thread;

    TricklingServer (const TricklingServer&) = delete;
    TricklingServer& operator= (const TricklingServer&) = delete;
};
