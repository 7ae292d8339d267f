#include "StandinCalls.h"
#include "support/ExternalTool.h"
#include "support/StandinProcess.h"
#include "support/WaitBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // The listening sockets of a port in /proc/net/tcp or tcp6: local address texts.
    std::vector<std::string> listeningAddresses (const char* table, int port)
    {
        // When the table can't be opened, for instance tcp6 on a host without IPv6, every getline
        // fails and the result is simply empty.
        std::ifstream in (table);
        std::string line;
        std::vector<std::string> addresses;
        char portText[8];
        // Four uppercase hex digits with a leading colon, as the kernel tables write ports: port
        // 8080 gives ":1F90". Any port up to 65535 fits, and the buffer of 8 holds the five
        // characters plus the terminator.
        std::snprintf (portText, sizeof (portText), ":%04X", port);

        // The first line is the column heading, not a socket.
        std::getline (in, line);

        while (std::getline (in, line))
        {
            std::istringstream fields (line);
            std::string slot, local, remote, state;
            // Only the first four whitespace-separated fields are needed: slot, local
            // address:port, remote address:port and state.
            fields >> slot >> local >> remote >> state;

            // State 0A is the listening state in these tables. The size check makes sure an
            // address precedes the five-character port suffix, and that suffix is compared against
            // portText before being cut off to leave the address text.
            if (state == "0A" && local.size() > 5 && local.compare (local.size() - 5, 5, portText) == 0)
                addresses.push_back (local.substr (0, local.size() - 5));
        }

        return addresses;
    }

    /** Waits for the stand-in to end by itself; false when it still runs
        once the bound, which only catches one that never ends, is out. */
    bool hasStopped (StandinProcess& standin)
    {
        // The 20000 bound passes through WaitBounds::scaled, and the loop polls every 10 ms until
        // the process ends or the bound passes.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (WaitBounds::scaled (20000));

        while (standin.isRunning() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));

        // Checked again after the loop, so a process that ended right at the bound still counts as
        // stopped.
        return ! standin.isRunning();
    }

    std::string multipartBody()
    {
        // The length 16 is given explicitly because the literal contains a NUL byte. Built from
        // the pointer alone, the string would stop at that NUL and keep only the first 9 bytes.
        std::string fileBytes ("<?xml?>\r\n\0\x01\xff end", 16);
        // Three parts: a plain field "42", a file part whose file name holds a space and whose
        // data is binary, and an empty field. The closing delimiter "--XyZ--" ends the form.
        return "--XyZ\r\n"
               "Content-Disposition: form-data; name=\"recording\"\r\n\r\n"
               "42\r\n"
               "--XyZ\r\n"
               "Content-Disposition: form-data; name=\"rin\"; filename=\"a b.rin\"\r\n"
               "Content-Type: application/octet-stream\r\n\r\n"
               + fileBytes + "\r\n"
               "--XyZ\r\n"
               "Content-Disposition: form-data; name=\"empty\"\r\n\r\n"
               "\r\n"
               "--XyZ--\r\n";
    }
}

TEST (StandinTransport, ListensOnTheLoopbackAddressOnly)
{
    StandinProcess standin;

    // Exactly one IPv4 listener on the port, and none at all in the IPv6 table.
    EXPECT_EQ (listeningAddresses ("/proc/net/tcp", standin.port()), std::vector<std::string> { "0100007F" });
    EXPECT_TRUE (listeningAddresses ("/proc/net/tcp6", standin.port()).empty());

    int error = 0;
    // The connect failure comes back through the error out-parameter rather than as a reply.
    exchangeRawBytes (standin.port(), "GET /__/health HTTP/1.1\r\n\r\n", "127.0.0.2", &error);
    EXPECT_EQ (error, ECONNREFUSED);

    // Reached, and refused without the run's control secret.
    auto reply = exchangeRawBytes (standin.port(), "GET /__/health HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // rfind at position 0 returning 0 is a starts-with test; the tests use it throughout to check
    // the status line.
    EXPECT_EQ (reply.rfind ("HTTP/1.1 403", 0), 0u) << reply;
}

TEST (StandinTransport, StopsWhenAskedAndReleasesThePort)
{
    StandinProcess standin;
    auto port = standin.port();

    // Stopping is requested over the control connection, not by a signal, so the process has to
    // end by itself.
    standin.client().stop();

    EXPECT_TRUE (hasStopped (standin));
    // Once the process has ended, the port must be gone from the listening table.
    EXPECT_TRUE (listeningAddresses ("/proc/net/tcp", port).empty());
}

TEST (StandinJournal, KeepsTheExactBytesOfAMultipartRequest)
{
    StandinProcess standin;
    auto body = multipartBody();
    // The query holds "+" and "%2F" to show the target is kept undecoded. Publisher-User-Id is
    // sent twice, and Content-Length is taken from the body, which contains a NUL.
    auto request = "POST /api/rin?attribution=a+b&x=%2F HTTP/1.1\r\n"
                   "Host: 127.0.0.1:" + std::to_string (standin.port()) + "\r\n"
                   "Publisher-User-Token: secret-token\r\n"
                   "Content-Type: multipart/form-data; boundary=XyZ\r\n"
                   "Publisher-User-Id: 7\r\n"
                   "Publisher-User-Id: 8\r\n"
                   "Content-Length: " + std::to_string (body.size()) + "\r\n"
                   "Connection: close\r\n\r\n" + body;

    // The reply is ignored; everything is checked through the journal.
    exchangeRawBytes (standin.port(), request);
    auto journal = standin.client().journal();

    ASSERT_EQ (journal.size(), 1u);
    auto& entry = journal[0];
    EXPECT_EQ (entry.endpoint, "rin");
    EXPECT_EQ (entry.method, "POST");
    EXPECT_EQ (entry.target, "/api/rin?attribution=a+b&x=%2F");
    EXPECT_EQ (entry.path, "/api/rin");
    EXPECT_EQ (entry.query, "attribution=a+b&x=%2F");
    // Header names are kept in arrival order and with duplicates, exactly as sent.
    EXPECT_EQ (entry.headerNames(), (std::vector<std::string> { "Host", "Publisher-User-Token", "Content-Type", "Publisher-User-Id",
                                                                 "Publisher-User-Id", "Content-Length", "Connection" }));
    // Lookup ignores case and yields the first of the duplicates, so "7" rather than "8".
    EXPECT_EQ (entry.header ("publisher-user-id"), "7");
    EXPECT_EQ (entry.headerCount ("Publisher-User-Id"), 2);
    // Compared byte for byte, including the NUL and 0xff bytes inside the file part.
    EXPECT_EQ (entry.body, body);

    ASSERT_TRUE (entry.multipart);
    ASSERT_EQ (entry.parts.size(), 3u);
    EXPECT_EQ (entry.parts[0].name, "recording");
    EXPECT_FALSE (entry.parts[0].hasFileName);
    EXPECT_EQ (entry.parts[0].data, "42");
    EXPECT_EQ (entry.parts[1].name, "rin");
    EXPECT_TRUE (entry.parts[1].hasFileName);
    EXPECT_EQ (entry.parts[1].fileName, "a b.rin");
    EXPECT_EQ (entry.parts[1].contentType, "application/octet-stream");
    // The file part's data survives parsing with its embedded NUL intact.
    EXPECT_EQ (entry.parts[1].data, std::string ("<?xml?>\r\n\0\x01\xff end", 16));
    EXPECT_EQ (entry.parts[2].name, "empty");
    EXPECT_EQ (entry.parts[2].data, "");

    // Unknown user: the service side refused it, and the journal says so.
    EXPECT_TRUE (entry.finished);
    EXPECT_EQ (entry.status, 401);
}

TEST (StandinJournal, RecordsEveryRequestInOrderWithItsBodyAndReply)
{
    StandinProcess standin;
    StandinCalls calls (standin.port());

    // No session headers are sent here, which is why the PUT is answered 401 below.
    calls.put ("/api/recordings/abc", "{\n  \"is_locked\": \"1\"\n}");
    calls.get ("/api/recordings/users/17/search/a%20b%2F%C3%A9");
    // Two chunks of 5 and 3 bytes, "{\"a\":" and " 1}", followed by the zero-size chunk that ends
    // the body. The journal stores the decoded result "{\"a\": 1}".
    exchangeRawBytes (standin.port(), "POST /api/surge/recordings HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"
                                      "5\r\n{\"a\":\r\n3\r\n 1}\r\n0\r\n\r\n");
    // A path outside the known endpoints; it is journaled under "unknown" with a 404.
    calls.get ("/nowhere");

    auto journal = standin.client().journal();
    ASSERT_EQ (journal.size(), 4u);

    EXPECT_EQ (journal[0].method, "PUT");
    EXPECT_EQ (journal[0].endpoint, "recordings");
    EXPECT_EQ (journal[0].body, "{\n  \"is_locked\": \"1\"\n}");
    EXPECT_EQ (journal[0].header ("Content-Type"), "application/json");
    EXPECT_EQ (journal[0].status, 401);
    EXPECT_NE (journal[0].reply.find ("Unauthenticated"), std::string::npos);

    EXPECT_EQ (journal[1].target, "/api/recordings/users/17/search/a%20b%2F%C3%A9");
    EXPECT_EQ (journal[2].body, "{\"a\": 1}");
    EXPECT_EQ (journal[3].endpoint, "unknown");
    EXPECT_EQ (journal[3].status, 404);

    // Sequence numbers rise strictly in the order the requests were sent.
    for (size_t i = 1; i < journal.size(); ++i)
        EXPECT_GT (journal[i].sequence, journal[i - 1].sequence);

    // Given journal[1].sequence, the call returns 2 of the 4 entries, which are the two journaled
    // after it.
    EXPECT_EQ (standin.client().journal (journal[1].sequence).size(), 2u);

    standin.client().clearJournal();
    EXPECT_TRUE (standin.client().journal().empty());
}

TEST (StandinJournal, LeavesOutTheControlRequests)
{
    StandinProcess standin;
    // store and addAccount go through control paths, and these never appear in the journal.
    standin.client().store();
    standin.client().addAccount ("a@b.test", "pw");

    EXPECT_TRUE (standin.client().journal().empty());
}

//==============================================================================
TEST (StandinFailures, AnswerTheChosenCallWithTheGivenStatusAndBody)
{
    StandinProcess standin;
    StandinCalls calls (standin.port());
    // Only the second maintenance call fails, with 503 and that body.
    standin.client().failNext ("maintenance", 2, 503, "{\"message\":\"down\"}");

    auto first = calls.get ("/api/maintenance");
    auto second = calls.get ("/api/maintenance");
    auto third = calls.get ("/api/maintenance");

    ASSERT_TRUE (first && second && third);
    // The calls before and after the chosen one pass through normally, so a failure applies to one
    // call number only.
    EXPECT_EQ (first->status, 200);
    EXPECT_EQ (second->status, 503);
    EXPECT_EQ (second->body, "{\"message\":\"down\"}");
    EXPECT_EQ (second->get_header_value ("Content-Type"), "application/json");
    EXPECT_EQ (third->status, 200);
}

TEST (StandinFailures, CountCallsPerMethodOrAcrossMethods)
{
    struct Case
    {
        const char* name;
        const char* endpoint;
        int call;
        std::vector<int> expected;   // statuses of GET, PUT, GET
    };

    // Without a session, recordings calls are normally answered 401, and 418 marks the failed one.
    // Trace of "GET recordings", call 2: only GETs are counted, so the first GET is 1, the PUT is
    // skipped, and the second GET, which is the third request, gets 418. A name without a verb
    // counts every call, so call 2 is the PUT.
    const Case cases[] = {
        { "method named", "GET recordings", 2, { 401, 401, 418 } },
        { "method named, other verb", "PUT recordings", 1, { 401, 418, 401 } },
        { "name alone counts every verb", "recordings", 2, { 401, 418, 401 } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StandinProcess standin;
        StandinCalls calls (standin.port());
        standin.client().failNext (c.endpoint, c.call, 418, "{}");

        std::vector<int> statuses;
        statuses.push_back (calls.get ("/api/recordings/users/1")->status);
        statuses.push_back (calls.put ("/api/recordings/abc", "{}")->status);
        statuses.push_back (calls.get ("/api/recordings/users/1")->status);

        EXPECT_EQ (statuses, c.expected);
    }
}

TEST (StandinFailures, CountFromTheMomentTheyAreGiven)
{
    StandinProcess standin;
    StandinCalls calls (standin.port());

    calls.get ("/api/maintenance");
    calls.get ("/api/maintenance");
    // Counting starts when the failure is given: the two earlier calls don't count, and call 1 is
    // the next one.
    standin.client().failNext ("maintenance", 1, 500, "");

    EXPECT_EQ (calls.get ("/api/maintenance")->status, 500);
    // Once used, the failure is spent and the following call gets the normal reply.
    EXPECT_EQ (calls.get ("/api/maintenance")->status, 200);
}

TEST (StandinFailures, DelayTheReply)
{
    StandinProcess standin;
    StandinCalls calls (standin.port());
    // Only delayMs is set, so the reply itself stays the endpoint's normal 200.
    StandinClient::Failure delay;
    delay.endpoint = "version";
    delay.delayMs = 300;
    standin.client().inject (delay);

    auto start = std::chrono::steady_clock::now();
    auto result = calls.get ("/api/version/publisher/linux/2.0.0");
    auto elapsed = std::chrono::steady_clock::now() - start;

    ASSERT_TRUE (result);
    EXPECT_EQ (result->status, 200);
    // The time is measured around the whole call, so it must cover at least the 300 ms delay.
    EXPECT_GE (elapsed, std::chrono::milliseconds (300));
}

TEST (StandinFailures, HoldTheRequestUntilReleased)
{
    struct Case
    {
        const char* name;
        int status;                                          // 0: the normal reply
        std::function<int (StandinClient&)> letGo;           // how many it let go
        int expectedStatus;
    };

    // reset gives back no count, so its case returns 1 by itself to match the check below.
    const Case cases[] = {
        { "released by its endpoint",       0,   [] (StandinClient& c) { return c.release ("version"); },     200 },
        { "released by its method",         0,   [] (StandinClient& c) { return c.release ("GET version"); }, 200 },
        { "every held request released",    0,   [] (StandinClient& c) { return c.release(); },               200 },
        { "then the rest of the failure",   503, [] (StandinClient& c) { return c.release ("version"); },     503 },
        { "a reset lets it go",             0,   [] (StandinClient& c) { c.reset(); return 1; },              200 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StandinProcess standin;
        StandinCalls calls (standin.port());
        auto& control = standin.client();

        StandinClient::Failure failure;
        failure.endpoint = "version";
        failure.hold = true;
        failure.status = c.status;
        // hold pauses the request until it is released. In the 503 case, the rest of the failure
        // then applies and the held call is answered 503.
        control.inject (failure);

        std::optional<int> status;
        // The held get blocks until release, so it runs on its own thread. status is written there
        // and read only after join.
        std::thread caller ([&] { if (auto result = calls.get ("/api/version/publisher/linux/2.0.0")) status = result->status; });

        ASSERT_TRUE (control.waitForCall ("version"));

        // Held: under way, with nothing written back, whatever else is asked.
        EXPECT_EQ (calls.get ("/api/maintenance")->status, 200);
        // Releasing an endpoint with nothing held lets nothing go and returns 0.
        EXPECT_EQ (control.release ("maintenance"), 0);
        // The held call is already journaled, but not yet finished.
        EXPECT_FALSE (control.journalFor ("version").at (0).finished);

        // Each way of letting go must release exactly the one held request.
        EXPECT_EQ (c.letGo (control), 1);
        caller.join();

        EXPECT_EQ (status, c.expectedStatus);
        // After the release nothing is left held.
        EXPECT_EQ (control.release(), 0);
    }
}

TEST (StandinFailures, AHeldRequestDoesNotKeepTheStandInFromStopping)
{
    StandinProcess standin;
    StandinCalls calls (standin.port());
    standin.client().holdNext ("version");

    std::thread caller ([&] { calls.get ("/api/version/publisher/linux/2.0.0"); });
    ASSERT_TRUE (standin.client().waitForCall ("version"));

    // Asked, not killed: a hold that kept it would leave it running.
    standin.client().stop();
    // The held call returns once its connection ends; only then is the process checked for having
    // stopped by itself.
    caller.join();
    EXPECT_TRUE (hasStopped (standin));
}

TEST (StandinFailures, WaitingForACallThatDoesNotComeSaysSo)
{
    StandinProcess standin;
    StandinCalls calls (standin.port());
    calls.get ("/api/maintenance");

    // The endpoint name alone and the name with its verb both match the one GET that was made.
    EXPECT_TRUE (standin.client().waitForCall ("maintenance"));
    EXPECT_TRUE (standin.client().waitForCall ("GET maintenance"));
    // A second call never came, and a POST doesn't match the GET, so both waits give up after
    // their short bound and return false.
    EXPECT_FALSE (standin.client().waitForCall ("maintenance", 2, 100));
    EXPECT_FALSE (standin.client().waitForCall ("POST maintenance", 1, 100));
}

TEST (StandinFailures, CloseTheConnectionWithoutAReply)
{
    StandinProcess standin;
    StandinCalls calls (standin.port());
    // Only POSTs to log are affected.
    standin.client().closeConnectionOn ("POST log");

    auto body = multipartBody();
    auto reply = exchangeRawBytes (standin.port(), "POST /api/log HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=XyZ\r\n"
                                                   "Content-Length: " + std::to_string (body.size()) + "\r\n\r\n" + body);
    // An empty reply means the connection was closed with nothing written back.
    EXPECT_EQ (reply, "");

    auto journal = standin.client().journal();
    ASSERT_EQ (journal.size(), 1u);
    // Status 0 together with cutShort records that no reply was sent; the body was still parsed
    // into its three parts.
    EXPECT_EQ (journal[0].status, 0);
    EXPECT_TRUE (journal[0].cutShort);
    EXPECT_EQ (journal[0].parts.size(), 3u);

    // Only that call: the next one is answered.
    EXPECT_TRUE (calls.postForm ("/api/log", {}, false));
}

TEST (StandinFailures, CutTheBodyShortAfterTheGivenBytes)
{
    StandinProcess standin;
    standin.client().setAnswer ("maintenance", 200, "0123456789");
    // The first maintenance reply is cut after 4 of its 10 body bytes.
    standin.client().truncateNext ("maintenance", 1, 4);

    auto reply = exchangeRawBytes (standin.port(), "GET /api/maintenance HTTP/1.1\r\nHost: x\r\n\r\n");

    EXPECT_EQ (reply.rfind ("HTTP/1.1 200", 0), 0u) << reply;
    // The head still announces all 10 bytes, so the client sees a body that ends early.
    EXPECT_NE (reply.find ("Content-Length: 10\r\n"), std::string::npos) << reply;
    // Everything after the blank line that ends the head is the 4 bytes actually sent.
    EXPECT_EQ (reply.substr (reply.find ("\r\n\r\n") + 4), "0123");
    EXPECT_TRUE (standin.client().journal()[0].cutShort);
}

TEST (StandinFailures, RedirectWithoutFollowingAnywhere)
{
    StandinProcess standin;
    StandinProcess elsewhere;
    StandinCalls calls (standin.port());
    standin.client().redirectNext ("batch", 1, elsewhere.baseUrl() + "api/batch/", 307);

    auto result = calls.get ("/api/batch/");

    ASSERT_TRUE (result);
    EXPECT_EQ (result->status, 307);
    EXPECT_EQ (result->get_header_value ("Location"), elsewhere.baseUrl() + "api/batch/");
    EXPECT_TRUE (elsewhere.client().journal().empty());
}

TEST (StandinFailures, RefuseMalformedInstructions)
{
    StandinProcess standin;
    StandinClient::Failure noEndpoint;
    noEndpoint.status = 500;

    // A failure without an endpoint is refused, and inject throws.
    EXPECT_THROW (standin.client().inject (noEndpoint), std::runtime_error);

    StandinClient::Failure callZero;
    callZero.endpoint = "batch";
    // Calls are counted from 1, so call 0 is refused.
    callZero.call = 0;
    EXPECT_THROW (standin.client().inject (callZero), std::runtime_error);
}

TEST (StandinAnswers, ReplaceTheReplyUntilCleared)
{
    StandinProcess standin;
    StandinCalls calls (standin.port());
    standin.client().setVersionReply (200, "{\"response\":\"426abc\",\"link\":\"https://example.invalid/get\"}");
    standin.client().setMaintenanceStatus (500);

    // Two rounds show a set answer is not one-shot: it holds until cleared.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (calls.get ("/api/version/publisher/linux/2.0.0")->body, "{\"response\":\"426abc\",\"link\":\"https://example.invalid/get\"}");
        EXPECT_EQ (calls.get ("/api/maintenance")->status, 500);
    }

    // One clear restores both endpoints' normal replies.
    standin.client().clearAnswers();
    EXPECT_EQ (calls.get ("/api/maintenance")->status, 200);

    auto version = StandinCalls::json (calls.get ("/api/version/publisher/linux/2.0.0"));
    // The normal version reply carries "200" in its response field.
    EXPECT_EQ (StandinCalls::text (version["response"]), "200");
}

TEST (StandinAnswers, RepeatABodyThatIsTooLargeToSend)
{
    StandinProcess standin;
    StandinCalls calls (standin.port());
    // Three times "ab" makes "ababab".
    standin.client().setRepeatedAnswer ("maintenance", 200, "ab", 3);
    EXPECT_EQ (calls.get ("/api/maintenance")->body, "ababab");

    // Sent in pieces that start anywhere in the unit; the journal keeps the
    // first 1 MiB of it.
    struct Case { std::string unit; long long times; };

    // "abc" × 200000 is 600000 bytes, under 1 MiB, so the journal keeps all of it. "abcdefg" ×
    // 200000 is 1400000 bytes, over 1048576, so the journal keeps only the first 1048576. Neither
    // 3 nor 7 divides the sizes of the pieces sent, which is why pieces start mid-unit.
    for (const auto& c : { Case { "abc", 200000 }, Case { "abcdefg", 200000 } })
    {
        SCOPED_TRACE (c.unit);
        std::string expected;

        for (long long i = 0; i < c.times; ++i)
            expected += c.unit;

        standin.client().clearJournal();
        standin.client().setRepeatedAnswer ("maintenance", 200, c.unit, c.times);
        const auto reply = calls.get ("/api/maintenance");
        ASSERT_TRUE (reply);
        // Compared with == inside EXPECT_TRUE, so a failure prints sizes rather than megabytes of
        // text.
        EXPECT_TRUE (reply->body == expected) << reply->body.size() << " bytes of " << expected.size();

        const auto journal = standin.client().journal();
        ASSERT_EQ (journal.size(), 1u);
        // For the 600000-byte case substr clamps to the whole string, so the full body is
        // expected.
        EXPECT_TRUE (journal[0].reply == expected.substr (0, 1024 * 1024)) << journal[0].reply.size() << " bytes";
    }

    // Nothing to repeat, no repeat, or more than 1 GiB: refused.
    for (const auto& [unit, times] : { std::pair<std::string, long long> { "", 5 }, { "ab", 0 }, { "ab", (1ll << 29) + 1 } })
    {
        SCOPED_TRACE (unit + " x " + std::to_string (times));
        EXPECT_THROW (standin.client().setRepeatedAnswer ("maintenance", 200, unit, times), std::runtime_error);
    }
}

TEST (StandinJournal, KeepsRequestsThatCannotBeRead)
{
    StandinProcess standin;
    // The 11 bytes "not a form!" match Content-Length but contain no boundary line, so the form
    // can't be parsed.
    auto reply = exchangeRawBytes (standin.port(), "POST /api/log HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=XyZ\r\n"
                                                   "Content-Length: 11\r\nConnection: close\r\n\r\nnot a form!");
    auto journal = standin.client().journal();

    EXPECT_EQ (reply.rfind ("HTTP/1.1 400", 0), 0u) << reply;
    ASSERT_EQ (journal.size(), 1u);
    EXPECT_EQ (journal[0].endpoint, "log");
    EXPECT_EQ (journal[0].body, "not a form!");
    EXPECT_TRUE (journal[0].finished);
    // Though unparsable, the request is journaled as finished, with the 400 it was answered.
    EXPECT_EQ (journal[0].status, 400);
}

TEST (StandinControl, AnswersOnlyRequestsThatCarryTheRunsSecret)
{
    StandinProcess standin;

    struct Case { const char* name; std::string header; const char* status; };
    const Case cases[] = {
        { "no secret",        "",                                      "HTTP/1.1 403" },
        { "a wrong secret",   "Standin-Control-Secret: guessed\r\n",   "HTTP/1.1 403" },
        { "an empty secret",  "Standin-Control-Secret: \r\n",          "HTTP/1.1 403" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Content-Length 2 with "{}" makes a complete request, so the reply comes from the refusal
        // rather than from a wait for more bytes.
        const auto reply = exchangeRawBytes (standin.port(), "POST /__/sessions HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                                                             + c.header + "Content-Length: 2\r\n\r\n{}");
        EXPECT_EQ (reply.rfind (c.status, 0), 0u) << reply;
    }

    // The helpers hold the secret and are answered.
    EXPECT_NO_THROW (standin.client().journal());
}

TEST (StandinControl, RefusesASecretFileThatOthersCouldRead)
{
    // mkstemp replaces the Xs and creates the file readable by its owner only; the chmod to 0644
    // then opens it to everyone.
    char path[] = "/tmp/vellum-standin-test-XXXXXX";
    const auto descriptor = ::mkstemp (path);
    ASSERT_GE (descriptor, 0);
    ASSERT_EQ (::write (descriptor, "shared\n", 7), 7);
    ::close (descriptor);
    ASSERT_EQ (::chmod (path, 0644), 0);

    // The last --control-secret-file counts.
    EXPECT_THROW (StandinProcess ({ "--control-secret-file", path }), std::runtime_error);
    ::unlink (path);
}

TEST (StandinService, RequestsWithoutABodyGetTheirEndpointsAnswer)
{
    StandinProcess standin ({ "--account", "a@vellum.test:pw" });
    // openSession gives the user id and token for the account created at start.
    const auto session = standin.client().openSession ("a@vellum.test");
    const auto user = "Publisher-User-Id: " + session.userId + "\r\nPublisher-User-Token: " + session.token + "\r\n";

    struct Case { const char* name; std::string head; const char* status; const char* body; };
    const Case cases[] = {
        { "log-in form without a body",  "POST /api/account/login",       "HTTP/1.1 422",
          R"({"response_code":422,"response_message":"The email and password fields are required."})" },
        { "upload without a body",       "POST /api/surge/recordings",    "HTTP/1.1 400",
          R"({"response":400,"message":"The request body is not a JSON object."})" },
        { "PATCH of a recording",        "PATCH /api/recordings/abc",     "HTTP/1.1 405",
          R"({"response":405,"message":"Method not allowed."})" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // No length and no body: the request ends where the client stops sending.
        const auto reply = exchangeRawBytes (standin.port(), c.head + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n" + user + "\r\n",
                                             "127.0.0.1", nullptr, true);
        EXPECT_EQ (reply.rfind (c.status, 0), 0u) << reply;
        EXPECT_NE (reply.find (c.body), std::string::npos) << reply;
    }

    // Only the upload case goes to surge/recordings, so this single entry shows the body-less
    // request was journaled.
    EXPECT_EQ (standin.client().journalFor ("surge/recordings").size(), 1u);
}

//==============================================================================
namespace
{
    /** A socket connected to the port, or -1. */
    int connectedSocket (int port)
    {
        // SOCK_CLOEXEC keeps the socket out of any process started afterwards.
        auto sock = ::socket (AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        // The port is put into network byte order.
        address.sin_port = htons ((uint16_t) port);
        ::inet_pton (AF_INET, "127.0.0.1", &address.sin_addr);

        // On failure the socket is closed and -1 returned, which the caller's ASSERT catches.
        if (::connect (sock, reinterpret_cast<sockaddr*> (&address), sizeof (address)) != 0)
        {
            ::close (sock);
            return -1;
        }

        return sock;
    }

    /** True once the other side has closed the connection; what it wrote
        before is read and dropped. */
    bool closedByPeer (int sock)
    {
        for (;;)
        {
            char buffer[4096];
            // MSG_DONTWAIT makes each read return at once instead of blocking.
            const auto n = ::recv (sock, buffer, sizeof (buffer), MSG_DONTWAIT);

            // Data still waiting is read and dropped, and the loop reads again.
            if (n > 0)
                continue;

            // 0 means the peer closed in order. An error other than would-block or EINTR, such as
            // a reset, also counts as closed. Would-block means the connection is still open.
            return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        }
    }
}

TEST (StandinTransport, ClientsThatTrickleTheirRequestsAreCutOffWithoutHoldingTheServer)
{
    StandinProcess standin;

    // 64 clients send a byte of their request now and then: most of them in
    // the head, some in a body that their head announced.
    std::vector<int> sockets;

    // i % 8 == 0 picks 8 of the 64 (0, 8, …, 56). These send a complete POST head announcing
    // 100000 bytes, followed by one body byte; the other 56 stop partway through the Host header.
    for (int i = 0; i < 64; ++i)
    {
        const auto sock = connectedSocket (standin.port());
        ASSERT_GE (sock, 0);
        sockets.push_back (sock);

        const std::string start = i % 8 == 0 ? "POST /api/batch HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n{"
                                             : "GET /api/maintenance HTTP/1.1\r\nHo";
        // MSG_NOSIGNAL turns a send on a closed connection into an error return instead of a
        // SIGPIPE that would end the test.
        ASSERT_EQ (::send (sock, start.data(), start.size(), MSG_NOSIGNAL), (ssize_t) start.size());
    }

    // Atomic because the trickle thread decrements it while the main thread reads it.
    std::atomic<int> open { (int) sockets.size() };

    std::thread trickle ([&]
    {
        std::vector<bool> closed (sockets.size(), false);
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes (2);

        while (open > 0 && std::chrono::steady_clock::now() < end)
        {
            for (size_t i = 0; i < sockets.size(); ++i)
            {
                if (closed[i])
                    continue;

                // One byte per socket every 100 ms: at that pace a 100000-byte body would take
                // nearly three hours, so no request ever completes. A connection counts as closed
                // once the peer is seen closing it or a send fails.
                if (::send (sockets[i], "x", 1, MSG_NOSIGNAL) != 1 || closedByPeer (sockets[i]))
                {
                    closed[i] = true;
                    --open;
                }
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (100));
        }
    });

    // Meanwhile the stand-in answers others.
    EXPECT_NO_THROW (standin.client().journal());
    StandinCalls calls (standin.port());
    const auto maintenance = calls.get ("/api/maintenance");
    ASSERT_TRUE (maintenance);
    EXPECT_EQ (maintenance->status, 200);

    // And it closes every trickling connection before the end of it.
    trickle.join();
    EXPECT_EQ (open, 0);

    for (auto sock : sockets)
        ::close (sock);
}

TEST (StandinControl, RefusesASecretFileThatIsAFifoAtOnce)
{
    char folder[] = "/tmp/vellum-standin-test-XXXXXX";
    ASSERT_NE (::mkdtemp (folder), nullptr);
    const auto path = std::string (folder) + "/secret";
    // A FIFO in a private folder, readable only by its owner, so the permission check passes and
    // only its kind is wrong.
    ASSERT_EQ (::mkfifo (path.c_str(), 0600), 0);

    // Waiting for a writer would hang the start for good: it ends at once,
    // saying why.
    const auto result = runExternalTool (juce::StringArray { juce::String (StandinProcess::binaryPath()), "--port", "0",
                                                             "--control-secret-file", juce::String (path) });

    // The process ended on its own, with a non-zero code and a message naming the missing secret.
    EXPECT_TRUE (result.started && result.finished) << result.output;
    EXPECT_NE (result.exitCode, 0u);
    EXPECT_TRUE (result.output.contains ("no control secret")) << result.output;

    ::unlink (path.c_str());
    ::rmdir (folder);
}

TEST (StandinTransport, ALargeBodyWithoutASessionIsAnsweredUnread)
{
    StandinProcess standin ({ "--account", "a@vellum.test:pw" });
    StandinCalls signedIn (standin.port());
    ASSERT_TRUE (signedIn.login ("a@vellum.test", "pw"));
    const auto session = "Publisher-User-Id: " + signedIn.userId + "\r\nPublisher-User-Token: " + signedIn.token + "\r\n";

    // Only the head is sent: a reply that waited for the body would never come.
    struct Case { const char* name; std::string head; const char* status; };
    // 1073741824 is 2^30 bytes and 1099511627776 is 2^40. Without a session, or with a wrong
    // token, the reply is 401, and on a control path it is 403. Even with a valid session, 2^40
    // bytes gets 413.
    const Case cases[] = {
        { "a gigabyte without a session", "POST /api/surge/recordings HTTP/1.1\r\nContent-Length: 1073741824\r\n", "HTTP/1.1 401" },
        { "a gigabyte with a wrong token", "POST /api/rin HTTP/1.1\r\nPublisher-User-Id: " + signedIn.userId
                                           + "\r\nPublisher-User-Token: guessed\r\nContent-Length: 1073741824\r\n", "HTTP/1.1 401" },
        { "a gigabyte to a control path", "POST /__/sessions HTTP/1.1\r\nContent-Length: 1073741824\r\n", "HTTP/1.1 403" },
        { "a terabyte with a session", "POST /api/surge/recordings HTTP/1.1\r\n" + session + "Content-Length: 1099511627776\r\n", "HTTP/1.1 413" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Only the head goes out; no body bytes are sent.
        const auto reply = exchangeRawBytes (standin.port(), c.head + "Host: x\r\nContent-Type: application/json\r\n\r\n");
        EXPECT_EQ (reply.rfind (c.status, 0), 0u) << reply;
    }

    // A signed-in client's large bodies are still read.
    const std::string large = "\"" + std::string (20 * 1024 * 1024, 'l') + "\"";
    ASSERT_TRUE (signedIn.postJson ("/api/surge/recordings", large));
}

TEST (StandinJournal, KeepsOnlyABoundedPartOfTheBodiesOfClientsWithoutASession)
{
    StandinProcess standin ({ "--account", "a@vellum.test:pw" });
    StandinCalls signedIn (standin.port());
    ASSERT_TRUE (signedIn.login ("a@vellum.test", "pw"));
    // A non-empty token shows the login really opened a session.
    ASSERT_FALSE (signedIn.token.empty());

    StandinCalls stranger (standin.port());
    // The stranger has the right user id but a wrong token, so its calls come from a client
    // without a session.
    stranger.userId = signedIn.userId;
    stranger.token = "not-the-token";

    const std::string megabyte = "\"" + std::string (1024 * 1024, 'm') + "\"";
    const std::string large (100 * 1024, 'x');
    constexpr size_t bodyLimit = 64 * 1024;
    constexpr int strangerPosts = 300;

    ASSERT_TRUE (signedIn.postJson ("/api/surge/recordings", megabyte));
    // A form whose file part carries 100 KiB.
    ASSERT_TRUE (stranger.postForm ("/api/rin", { { "recording", "1", "", "" }, { "rin", large, "a.rin", "application/octet-stream" } }));

    for (int i = 0; i < strangerPosts; ++i)
        ASSERT_TRUE (stranger.postJson ("/api/surge/recordings", std::to_string (i) + large));

    ASSERT_TRUE (signedIn.postJson ("/api/surge/recordings", megabyte));
    ASSERT_TRUE (stranger.login ("a@vellum.test", "wrong"));

    const auto journal = standin.client().journal();
    // Journal order: 0 signed-in login, 1 megabyte post, 2 stranger form, 3 to 302 stranger posts,
    // 303 megabyte post, 304 stranger's login with a wrong password, making 305 entries.
    ASSERT_EQ (journal.size(), 5u + strangerPosts);
    const auto& login = journal[0];
    const auto& form = journal[2];
    // Index 302, the post for i = 299.
    const auto& lastPost = journal[journal.size() - 3];
    const auto& lastLogin = journal.back();

    // A signed-in client's bodies are kept whole.
    for (const auto* entry : { &journal[1], &journal[journal.size() - 2] })
    {
        EXPECT_EQ (entry->body, megabyte);
        EXPECT_FALSE (entry->bodyCutShort);
    }

    // A stranger's are cut, the oldest given up first, and all of them
    // together stay within the bound.
    size_t kept = 0;

    for (const auto& entry : journal)
    {
        // The two signed-in posts are skipped by address, since they alone keep whole bodies.
        if (&entry == &journal[1] || &entry == &journal[journal.size() - 2])
            continue;

        SCOPED_TRACE (entry.sequence);
        size_t partBytes = 0;
        for (auto& part : entry.parts)
            partBytes += part.data.size();

        EXPECT_LE (entry.body.size(), bodyLimit);
        EXPECT_LE (partBytes, bodyLimit);
        kept += entry.body.size() + partBytes;
    }

    // 300 posts of 100 KiB are about 29 MiB, and even cut to 64 KiB each they come to 18.75 MiB.
    // Staying within 16 MiB therefore requires older entries to be emptied.
    EXPECT_LE (kept, (size_t) 16 * 1024 * 1024);

    // The first login was sent before any session existed, so it is kept like a stranger's request
    // and, as one of the oldest, ends up emptied.
    EXPECT_TRUE (login.bodyCutShort);
    EXPECT_TRUE (login.body.empty());
    EXPECT_TRUE (form.bodyCutShort);
    EXPECT_TRUE (form.body.empty());
    ASSERT_EQ (form.parts.size(), 2u);
    EXPECT_EQ (form.parts[1].fileName, "a.rin");
    // The file part keeps its name and file name, but its data is emptied.
    EXPECT_TRUE (form.parts[1].data.empty());

    EXPECT_TRUE (lastPost.bodyCutShort);
    // "299" is 3 characters and 65533 more makes exactly 65536, the per-entry limit.
    EXPECT_EQ (lastPost.body, std::to_string (strangerPosts - 1) + large.substr (0, bodyLimit - 3));

    // A small one stays whole.
    EXPECT_FALSE (lastLogin.bodyCutShort);
    ASSERT_NE (lastLogin.part ("email"), nullptr);
    // The last login is small and recent, so it stays whole, form parts included.
    EXPECT_EQ (lastLogin.part ("email")->data, "a@vellum.test");
}

namespace
{
    /** The resident memory of a process in bytes, from /proc. */
    size_t residentBytes (pid_t pid)
    {
        std::ifstream status ("/proc/" + std::to_string (pid) + "/status");
        std::string line;

        while (std::getline (status, line))
            if (line.rfind ("VmRSS:", 0) == 0)
                return (size_t) std::stoull (line.substr (6)) * 1024;

        // 0 when the status file or its VmRSS line is missing.
        return 0;
    }
}

TEST (StandinJournal, ManyLargeRequestsOfClientsWithoutASessionLeaveItsMemoryBounded)
{
    StandinProcess standin ({ "--account", "a@vellum.test:pw" });

    // Clients at once send a megabyte each time with a made-up session: as a
    // JSON body, a log file, a log-in form, headers, names of form parts.
    constexpr int clients = 6;
    // 6 clients × 64 posts makes 384 requests.
    constexpr int postsPerClient = 64;
    constexpr size_t limit = 64 * 1024;
    const std::string megabyte (1024 * 1024, 'm');

    // 256 fillers of 4080 bytes come to about 1 MiB of header values. httplib::Headers is a
    // multimap sorted by name, so they go out in name order, not insertion order.
    httplib::Headers manyHeaders { { "Publisher-User-Id", "1" }, { "Publisher-User-Token", "not-the-token" } };
    httplib::MultipartFormDataItems manyParts;

    for (int i = 0; i < 256; ++i)
        manyHeaders.emplace ("X-Filler-" + std::to_string (i), std::string (4096 - 16, 'h'));

    // 1000 parts, each with a name of its number followed by 512 'n'.
    for (int i = 0; i < 1000; ++i)
        manyParts.push_back ({ std::to_string (i) + std::string (512, 'n'), "1", "", "" });

    std::atomic<int> answered { 0 };
    std::vector<std::thread> threads;

    for (int c = 0; c < clients; ++c)
    {
        // Each thread has its own StandinCalls, and c is captured by value so each thread keeps
        // its own index.
        threads.emplace_back ([&, c]
        {
            StandinCalls stranger (standin.port());
            stranger.userId = "1";
            stranger.token = "not-the-token";

            for (int i = 0; i < postsPerClient; ++i)
            {
                const auto send = [&] (int kind)
                {
                    switch (kind)
                    {
                        case 0:  return stranger.postJson ("/api/surge/recordings", "\"" + megabyte + "\"");
                        case 1:  return stranger.postForm ("/api/log", { { "log", megabyte, "a.log", "text/plain" } });
                        case 2:  return stranger.postForm ("/api/account/login", { { "email", megabyte, "", "" } }, false);
                        case 3:  return stranger.client().Get ("/api/batch/", manyHeaders);
                        default: return stranger.postForm ("/api/rin", manyParts);
                    }
                };

                // (c + i) % 5 rotates the five kinds, so each thread sends all of them and the
                // kinds arrive mixed at the same time.
                if (send ((c + i) % 5))
                    ++answered;
            }
        });
    }

    for (auto& thread : threads)
        thread.join();

    // Each of the 384 requests got a reply, whatever its status.
    ASSERT_EQ (answered, clients * postsPerClient);

    // 384 MiB arrived; what the stand-in holds afterwards is a small part of
    // it. Built with AddressSanitizer, its allocator keeps what was freed
    // for a while on purpose, so there the size tells nothing.
   #if ! defined (__SANITIZE_ADDRESS__)
    EXPECT_LT (residentBytes (standin.pid()), (size_t) 128 * 1024 * 1024);
   #endif

    const auto journal = standin.client().journal();
    // Every request is journaled, even with its contents cut.
    ASSERT_EQ (journal.size(), (size_t) (clients * postsPerClient));

    for (const auto& entry : journal)
    {
        SCOPED_TRACE (entry.sequence);
        size_t headerBytes = 0, partNameBytes = 0;

        for (auto& [name, value] : entry.headers)
            headerBytes += name.size() + value.size();

        for (auto& part : entry.parts)
            partNameBytes += part.name.size() + part.fileName.size() + part.contentType.size();

        EXPECT_LE (headerBytes, limit);
        EXPECT_LE (partNameBytes, limit);
        // Only the batch GET, which carries the fillers, is cut in its headers. Every other kind
        // is cut in its body.
        EXPECT_EQ (entry.headersCutShort, entry.endpoint == "batch");
        EXPECT_EQ (entry.bodyCutShort, entry.endpoint != "batch");
    }

    // The newest keep their first headers.
    const auto& lastWithHeaders = *std::find_if (journal.rbegin(), journal.rend(), [] (auto& e) { return e.endpoint == "batch"; });
    EXPECT_EQ (lastWithHeaders.header ("Publisher-User-Token"), "not-the-token");
    // In sorted order X-Filler-0 comes early and is kept, while X-Filler-99 sorts last among the
    // fillers. About 16 values of 4080 bytes fit in 64 KiB, so it falls past the bound.
    EXPECT_EQ (lastWithHeaders.headerCount ("X-Filler-0"), 1);
    EXPECT_EQ (lastWithHeaders.headerCount ("X-Filler-99"), 0);
}
