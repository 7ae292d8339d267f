/*
 * Checks that the server run by StandinProcess reads requests from libcurl's MIME form API and
 * from JUCE URL input streams exactly as they arrive. SignedInStandin starts a process and opens a
 * session for a new account. Each test then sends requests through one stack and compares the
 * server's journal with what was sent: method, query, headers, body and form parts. It also checks
 * the stored results.
 */
#include "StandinCalls.h"
#include "support/StandinProcess.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

// The client speaks through JUCE's URL streams and libcurl's MIME API; the
// stand-in must read both exactly as they go on the wire.

namespace
{
    struct SignedInStandin
    {
        // Adds an account and opens a session through the control side, without going through the
        // log-in form.
        SignedInStandin()
        {
            standin.client().addAccount ("io@vellum.test", "pw");
            session = standin.client().openSession ("io@vellum.test");
        }

        // JUCE extra-header text has one header per line, so this is appended to other headers
        // after a newline.
        std::string userHeaders() const
        {
            return "Publisher-User-Id: " + session.userId + "\nPublisher-User-Token: " + session.token;
        }

        StandinProcess standin;
        StandinClient::Session session;
    };

    // libcurl write callback. It appends each received chunk to the std::string given as
    // CURLOPT_WRITEDATA and returns the full byte count, because any smaller count makes libcurl
    // abort the transfer.
    size_t collect (char* data, size_t size, size_t count, void* buffer)
    {
        static_cast<std::string*> (buffer)->append (data, size * count);
        return size * count;
    }

    // Sends one request through a JUCE URL stream and returns the whole body, or an empty string
    // if no stream opens; status receives the HTTP code. Only POST and PUT carry the body. No
    // redirect is followed, so the server's own status is seen.
    juce::String juceRequest (const std::string& url, const char* command, const juce::String& headers, const juce::String& body, int& status)
    {
        auto postLike = juce::String (command) == "POST" || juce::String (command) == "PUT";
        auto target = postLike ? juce::URL (url).withPOSTData (body) : juce::URL (url);
        auto options = juce::URL::InputStreamOptions (postLike ? juce::URL::ParameterHandling::inPostData
                                                               : juce::URL::ParameterHandling::inAddress)
                           .withExtraHeaders (headers)
                           .withConnectionTimeoutMs (5000)
                           .withStatusCode (&status)
                           .withNumRedirectsToFollow (0)
                           .withHttpRequestCmd (command);

        auto stream = target.createInputStream (options);
        return stream != nullptr ? stream->readEntireStreamAsString() : juce::String();
    }
}

TEST (StandinInterop, ReadsALibcurlMimeFormWithItsFilesByteForByte)
{
    SignedInStandin s;
    StandinCalls calls (s.standin.port());
    calls.userId = s.session.userId;
    calls.token = s.session.token;
    // The recording is created first, because its hashid names the owner of the uploaded image.
    auto created = StandinCalls::json (calls.postJson ("/api/surge/recordings",
                                                       "{\"user_id\":\"" + s.session.userId + "\",\"title\":\"T\",\"artist_name\":\"A\"}"));
    auto hashid = created["hashid"].toString().toStdString();

    // Big enough for libcurl to ask "Expect: 100-continue" first.
    juce::MemoryBlock imageBytes ((size_t) 3 * 1024 * 1024);
    // A fixed seed gives the same 3 MB of bytes on every run, drawn from the whole 0 to 255 range,
    // so the file is arbitrary binary data.
    juce::Random random (7);
    for (auto& byte : imageBytes)
        byte = (char) random.nextInt (256);

    juce::TemporaryFile imageFile (".png");
    ASSERT_TRUE (imageFile.getFile().replaceWithData (imageBytes.getData(), imageBytes.getSize()));

    auto* curl = curl_easy_init();
    ASSERT_NE (curl, nullptr);
    std::string reply;

    // The query holds percent-encoded values. The journal must keep the query raw, while the
    // stored image keeps the values decoded.
    auto url = s.standin.apiUrl() + "images?attribution=Photo%20by%20Kim&attribution_link=https%3A%2F%2Fexample.org";
    curl_easy_setopt (curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt (curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt (curl, CURLOPT_WRITEDATA, &reply);

    curl_slist* headers = nullptr;
    // The type is set without a boundary. The journal check below requires that exactly one
    // Content-Type arrives and that it carries a boundary.
    headers = curl_slist_append (headers, "Content-Type: multipart/form-data");
    headers = curl_slist_append (headers, ("Publisher-User-Id: " + s.session.userId).c_str());
    headers = curl_slist_append (headers, ("Publisher-User-Token: " + s.session.token).c_str());
    curl_easy_setopt (curl, CURLOPT_HTTPHEADER, headers);

    auto* mime = curl_mime_init (curl);
    auto* part = curl_mime_addpart (mime);
    curl_mime_name (part, "recording");
    curl_mime_data (part, hashid.c_str(), CURL_ZERO_TERMINATED);
    part = curl_mime_addpart (mime);
    curl_mime_name (part, "path_hash");
    // An empty part must arrive as a part with empty data, not be dropped; the check below
    // requires three parts.
    curl_mime_data (part, "", CURL_ZERO_TERMINATED);
    part = curl_mime_addpart (mime);
    curl_mime_name (part, "image");
    // curl_mime_filedata sends the file's contents with its base name as the part's file name, and
    // the journal check compares both.
    curl_mime_filedata (part, imageFile.getFile().getFullPathName().toRawUTF8());
    curl_easy_setopt (curl, CURLOPT_MIMEPOST, mime);

    auto result = curl_easy_perform (curl);
    long status = 0;
    curl_easy_getinfo (curl, CURLINFO_RESPONSE_CODE, &status);
    // Cleanup runs before the assertions, so a failing ASSERT cannot return early and leak the
    // form, header list or handle.
    curl_mime_free (mime);
    curl_slist_free_all (headers);
    curl_easy_cleanup (curl);

    ASSERT_EQ (result, CURLE_OK);
    EXPECT_EQ (status, 200) << reply;

    auto journal = s.standin.client().journalFor ("POST images");
    ASSERT_EQ (journal.size(), 1u);
    auto& request = journal[0];
    EXPECT_EQ (request.query, "attribution=Photo%20by%20Kim&attribution_link=https%3A%2F%2Fexample.org");
    EXPECT_EQ (request.headerCount ("Content-Type"), 1);
    EXPECT_EQ (juce::String (request.header ("Content-Type")).startsWith ("multipart/form-data; boundary="), true);
    EXPECT_EQ (request.header ("Publisher-User-Token"), s.session.token);

    ASSERT_EQ (request.parts.size(), 3u);
    EXPECT_EQ (request.parts[0].name, "recording");
    EXPECT_EQ (request.parts[0].data, hashid);
    EXPECT_EQ (request.parts[1].name, "path_hash");
    EXPECT_EQ (request.parts[1].data, "");
    EXPECT_EQ (request.parts[2].name, "image");
    EXPECT_EQ (request.parts[2].fileName, imageFile.getFile().getFileName().toStdString());
    EXPECT_EQ (request.parts[2].data.size(), imageBytes.getSize());
    // Size and content are checked apart. EXPECT_TRUE on == avoids printing megabytes of bytes on
    // a mismatch.
    EXPECT_TRUE (request.parts[2].data == std::string (static_cast<const char*> (imageBytes.getData()), imageBytes.getSize()));

    auto images = s.standin.client().images();
    ASSERT_EQ (images.size(), 1u);
    // The stored attribution is the decoded query value, while the journal above keeps it encoded.
    EXPECT_EQ (images[0].attribution, "Photo by Kim");
    EXPECT_TRUE (images[0].data == request.parts[2].data);
}

TEST (StandinInterop, AnswersJuceUrlStreamsOfEveryVerb)
{
    SignedInStandin s;
    // The JSON content type goes first and the session headers follow on their own lines.
    auto headers = "Content-Type: application/json\n" + s.userHeaders();
    // A pretty-printed body with newlines, which must reach the journal unchanged.
    auto body = "{\n  \"user_id\": \"" + s.session.userId + "\",\n  \"title\": \"T\",\n  \"artist_name\": \"A\"\n}";

    int status = 0;
    // Only this request carries the batch header, and the journal check confirms it arrived.
    auto created = juce::JSON::parse (juceRequest (s.standin.apiUrl() + "surge/recordings", "POST", headers + "\nPublisher-Batch-Id: 42", body, status));
    EXPECT_EQ (status, 200);
    auto id = created["id"].toString().toStdString();
    ASSERT_FALSE (id.empty());

    // A PUT with a one-flag body; the listing that follows shows the flag took effect.
    juceRequest (s.standin.apiUrl() + "recordings/" + id, "PUT", headers, "{\n  \"is_locked\": \"1\"\n}", status);
    EXPECT_EQ (status, 200);

    auto list = juce::JSON::parse (juceRequest (s.standin.apiUrl() + "recordings/users/" + s.session.userId, "GET", headers, {}, status));
    EXPECT_EQ (status, 200);
    EXPECT_EQ (list[0]["is_locked"].toString(), "1");

    auto deleted = juce::JSON::parse (juceRequest (s.standin.apiUrl() + "recordings/" + id, "DELETE", headers, {}, status));
    EXPECT_EQ (status, 200);
    EXPECT_EQ (deleted["response"].toString(), "200");

    // Without the session headers the same stack gets 401, so the 200s above depended on the
    // headers JUCE sent.
    juceRequest (s.standin.apiUrl() + "batch/", "GET", "Content-Type: application/json", {}, status);
    EXPECT_EQ (status, 401);

    auto journal = s.standin.client().journal();
    // Five journal entries in send order: POST, PUT, GET, DELETE, and the refused GET, which is
    // journaled too.
    ASSERT_EQ (journal.size(), 5u);
    EXPECT_EQ (journal[0].body, body);
    EXPECT_EQ (journal[0].header ("Publisher-Batch-Id"), "42");
    EXPECT_EQ (journal[1].method, "PUT");
    EXPECT_EQ (journal[1].body, "{\n  \"is_locked\": \"1\"\n}");
    EXPECT_EQ (journal[3].method, "DELETE");
    // DELETE goes out with an empty body yet still carries the user headers.
    EXPECT_EQ (journal[3].body, "");
    EXPECT_EQ (journal[3].header ("Publisher-User-Token"), s.session.token);
}
