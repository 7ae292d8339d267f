#pragma once

#include "support/StandinClient.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

//==============================================================================
/** Requests to a stand-in's service side for its own tests, as the client
    would send them: plain HTTP on 127.0.0.1, with the user headers once a
    session is set. */
struct StandinCalls
{
    explicit StandinCalls (int portToUse) : port (portToUse) {}

    int port;
    std::string userId;
    std::string token;

    httplib::Headers userHeaders() const
    {
        if (token.empty())
            return {};

        return { { "Publisher-User-Id", userId }, { "Publisher-User-Token", token } };
    }

    httplib::Client client() const
    {
        httplib::Client c ("127.0.0.1", port);
        c.set_connection_timeout (5, 0);
        c.set_read_timeout (30, 0);
        return c;
    }

    httplib::Result get (const std::string& path) const                 { return client().Get (path, userHeaders()); }
    httplib::Result del (const std::string& path) const                 { return client().Delete (path, userHeaders()); }
    httplib::Result put (const std::string& path, const std::string& json) const
    {
        return client().Put (path, userHeaders(), json, "application/json");
    }

    httplib::Result postJson (const std::string& path, const std::string& json, int batchId = 0) const
    {
        auto headers = userHeaders();
        if (batchId != 0)
            headers.emplace ("Publisher-Batch-Id", std::to_string (batchId));

        return client().Post (path, headers, json, "application/json");
    }

    httplib::Result postForm (const std::string& path, const httplib::MultipartFormDataItems& items, bool withUserHeaders = true) const
    {
        return client().Post (path, withUserHeaders ? userHeaders() : httplib::Headers(), items);
    }

    /** Signs in through the log-in form, as the client does (password in Base64). */
    httplib::Result login (const std::string& email, const std::string& password)
    {
        auto encoded = juce::Base64::toBase64 (password.data(), password.size()).toStdString();
        auto result = postForm ("/api/account/login", { { "email", email, "", "" }, { "password", encoded, "", "" } }, false);

        if (result && result->status == 200)
        {
            auto reply = json (result);
            userId = reply["user"]["id"].toString().toStdString();
            token = reply["token"].toString().toStdString();
        }

        return result;
    }

    static juce::var json (const httplib::Result& result)
    {
        return result ? juce::JSON::parse (juce::String::fromUTF8 (result->body.data(), (int) result->body.size())) : juce::var();
    }

    static std::string text (const juce::var& value) { return value.toString().toStdString(); }
};

//==============================================================================
/** Sends raw bytes to 127.0.0.1 (or another loopback address) and returns every
    byte that comes back until the server closes the connection. With
    endSending, the client's side is shut after the request, as a client does
    that has nothing more to send. */
inline std::string exchangeRawBytes (int port, const std::string& request, const char* loopbackAddress = "127.0.0.1",
                                     int* connectError = nullptr, bool endSending = false)
{
    auto sock = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons ((uint16_t) port);
    ::inet_pton (AF_INET, loopbackAddress, &address.sin_addr);

    if (::connect (sock, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
    {
        if (connectError != nullptr)
            *connectError = errno;

        ::close (sock);
        return {};
    }

    for (size_t sent = 0; sent < request.size();)
    {
        auto n = ::send (sock, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += (size_t) n;
    }

    if (endSending)
        ::shutdown (sock, SHUT_WR);

    std::string reply;

    for (;;)
    {
        pollfd p { sock, POLLIN, 0 };
        if (::poll (&p, 1, 10000) <= 0)
            break;

        char buffer[4096];
        auto n = ::recv (sock, buffer, sizeof (buffer), 0);
        if (n <= 0)
            break;

        reply.append (buffer, (size_t) n);
    }

    ::close (sock);
    return reply;
}
