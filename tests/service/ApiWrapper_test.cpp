/*
 * Exercises ApiWrapper against a ClientStandin that journals every request it receives and can be
 * told to answer, fail, hold, truncate, close or redirect the next call. The JSON requests are
 * called as statics and read the stored session at each call. The form posts (login, checkSession,
 * logout, sendLog, sendRin, sendImage and sendMultipartFormdata) run on a wrapper instance. The
 * tests pin what each kind puts on the wire, the status it reports for each outcome, the limits
 * that end a request, and what reaches AppLog, with secrets replaced by "[redacted]".
 */
#include "service/ApiWrapper.h"

#include "documents/SessionConfig.h"
#include "service/AppLog.h"
#include "service/ServiceAddress.h"
#include "support/ClientStandin.h"
#include "support/SignedInStandin.h"
#include "support/TemporaryHome.h"
#include "support/UnlimitedRequests.h"
#include "support/WaitBounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include <sys/stat.h>

namespace
{
    using SignedInUser = SignedInStandin;

    /** The log entries written since it was made, with every time stamp
        replaced by "<time>", so that they can be compared byte for byte. */
    struct LogSince
    {
        // Byte length of the log at construction; text() returns only what was appended
        // afterwards, so each case compares just its own entries.
        size_t start = (size_t) AppLog::getInstance().getText().toStdString().size();

        std::string text() const
        {
            const auto added = AppLog::getInstance().getText().toStdString().substr (start);
            // Each entry starts with a blank line and a time stamp line: a day of one or two
            // digits, a three-letter month, a four-digit year and an h:mm:ss time. Replacing that
            // line makes the expected texts fixed.
            static const std::regex stamp ("\n\n[0-9]{1,2} [A-Z][a-z]{2} [0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2}\n");
            return std::regex_replace (added, stamp, "\n\n<time>\n");
        }
    };

    juce::File writeFile (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
    {
        // replaceWithData overwrites any file of the same name left by an earlier case.
        auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    std::string api (const std::string& rest)
    {
        // The standin records targets with the /api/ prefix, so api ("batch/") gives
        // "/api/batch/".
        return "/api/" + rest;
    }
}

//==============================================================================
TEST (ApiWrapper, UrlEncodeKeepsUnreservedBytesAndEncodesEveryOther)
{
    // Letters, digits, '-', '_', '.' and '~' stay as they are. Every other byte becomes %XX in
    // upper-case hex, each byte of a multi-byte UTF-8 character on its own. The slash is encoded,
    // so "../x" cannot add a path segment, and '%' itself becomes %25.
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        { "A-z_0.9~", "A-z_0.9~" },
        { " ", "%20" },
        { "&", "%26" },
        { "a b/\xc3\xa9", "a%20b%2F%C3%A9" },
        { "../x?y#z", "..%2Fx%3Fy%23z" },
        { "%", "%25" },
        { "+=;:@", "%2B%3D%3B%3A%40" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (ApiWrapper::urlEncode (juce::String::fromUTF8 (c.text)), juce::String (c.expected));
    }
}

//==============================================================================
TEST (ApiWrapper, JsonVerbsSendTheirMethodTargetHeadersAndBody)
{
    SignedInUser user;

    struct Case
    {
        const char* name;
        std::function<juce::String (int*)> request;
        const char* endpoint;
        std::string method, target, body, batchHeader;
    };

    // The body must reach the standin byte for byte, newlines and indentation included.
    const juce::String json ("{\n  \"is_locked\": \"1\"\n}");

    // An empty id still yields a trailing slash, and search terms pass through urlEncode. In
    // sendJson, batch number 0 sends no Publisher-Batch-Id header while 42 sends "42", and a third
    // argument of true selects PUT.
    const Case cases[] = {
        { "GET with an empty id",
          [] (int* s) { return ApiWrapper::getItem ("batch", {}, s); },
          "batch", "GET", api ("batch/"), "", "" },
        { "GET of the users path with a search term",
          [] (int* s) { return ApiWrapper::getUserItems ("recordings", "17", juce::String::fromUTF8 ("a b/\xc3\xa9"), s); },
          "recordings", "GET", api ("recordings/users/17/search/a%20b%2F%C3%A9"), "", "" },
        { "GET with an id that needs encoding",
          [] (int* s) { return ApiWrapper::getItem ("professionals/public", "x/../y z", s); },
          "professionals/public", "GET", api ("professionals/public/x%2F..%2Fy%20z"), "", "" },
        { "DELETE",
          [] (int* s) { return ApiWrapper::deleteFromModel ("recordings", "h1", s); },
          "recordings", "DELETE", api ("recordings/h1"), "", "" },
        { "POST without batch",
          [&] (int* s) { return ApiWrapper::sendJson ("surge/recordings", json, false, s, 0); },
          "surge/recordings", "POST", api ("surge/recordings"), json.toStdString(), "" },
        { "POST with batch",
          [&] (int* s) { return ApiWrapper::sendJson ("surge/recordings", json, false, s, 42); },
          "surge/recordings", "POST", api ("surge/recordings"), json.toStdString(), "42" },
        { "PUT",
          [&] (int* s) { return ApiWrapper::sendJson ("albums/h2", json, true, s, 0); },
          "albums", "PUT", api ("albums/h2"), json.toStdString(), "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        user.standin.clearJournal();
        // Each case's answer names the case, so a reply left over from an earlier case cannot
        // pass.
        user.standin.setAnswer (c.endpoint, 200, R"({"answer":"for )" + std::string (c.name) + "\"}");

        // The status starts at 304 so the check below proves the request wrote it.
        int status = 304;
        const auto reply = c.request (&status);

        EXPECT_EQ (status, 200);
        EXPECT_EQ (reply, juce::String (R"({"answer":"for )" + std::string (c.name) + "\"}"));

        const auto journal = user.standin.journal();
        ASSERT_EQ (journal.size(), 1u);
        const auto& sent = journal.front();

        EXPECT_EQ (sent.method, c.method);
        EXPECT_EQ (sent.target, c.target);
        EXPECT_EQ (sent.body, c.body);
        EXPECT_EQ (sent.header ("Content-Type"), "application/json");
        // headerCount catches Content-Type being sent twice, which a lookup of one value would
        // miss.
        EXPECT_EQ (sent.headerCount ("Content-Type"), 1);
        EXPECT_EQ (sent.header ("Publisher-User-Id"), user.session.userId);
        EXPECT_EQ (sent.header ("Publisher-User-Token"), user.session.token);
        // header() reads as empty when the header is absent, so these two lines together check
        // both presence and value.
        EXPECT_EQ (sent.hasHeader ("Publisher-Batch-Id"), ! c.batchHeader.empty());
        EXPECT_EQ (sent.header ("Publisher-Batch-Id"), c.batchHeader);
    }
}

TEST (ApiWrapper, JsonRequestsReadTheIdentityStoredAtTheMomentOfTheRequest)
{
    SignedInUser user;

    // The first call carries the session SignedInUser stored. The second, made after a new session
    // is saved, carries 99 and other-token, so the identity is not kept between calls.
    ApiWrapper::getItem ("users", "first-time");

    SessionConfig config;
    config.setSessionId ("99");
    config.setSessionToken ("other-token");
    config.save();

    ApiWrapper::getItem ("users", "first-time");

    const auto journal = user.standin.journalFor ("users");
    ASSERT_EQ (journal.size(), 2u);
    EXPECT_EQ (journal[0].header ("Publisher-User-Token"), user.session.token);
    EXPECT_EQ (journal[1].header ("Publisher-User-Id"), "99");
    EXPECT_EQ (journal[1].header ("Publisher-User-Token"), "other-token");
}

TEST (ApiWrapper, SessionFileErrorReachesTheCallerBeforeAnythingIsSent)
{
    auto& standin = ClientStandin::fresh();
    TemporaryHome home;
    const auto notAFolder = home.folder().getChildFile ("home-file");
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    ::setenv ("HOME", notAFolder.getFullPathName().toRawUTF8(), 1);

    const LogSince log;
    ApiWrapper wrapper;
    int status = 304;

    // Each of these throws std::runtime_error before anything is sent: the status keeps 304, the
    // standin journals nothing and the log gains no entry. Building the wrapper under this HOME
    // did not throw.
    EXPECT_THROW (ApiWrapper::getItem ("batch", {}, &status), std::runtime_error);
    EXPECT_THROW (ApiWrapper::sendJson ("surge/recordings", "{}", false, &status, 1), std::runtime_error);
    EXPECT_THROW (wrapper.sendLog ("/nonexistent", &status), std::runtime_error);

    EXPECT_EQ (status, 304);
    EXPECT_TRUE (standin.journal().empty());
    EXPECT_EQ (log.text(), "");
}

//==============================================================================
TEST (ApiWrapper, MultipartPostSendsTextThenFileParts)
{
    SignedInUser user;

    juce::MemoryBlock binary;
    // 3000 copies of a NUL, a CR, an LF and a 0xff byte make 12000 bytes that must pass through
    // untouched as binary.
    for (int i = 0; i < 3000; ++i)
        binary.append ("\0\r\n\xff", 4);

    const auto first = writeFile (user.home.folder(), "first.rin", juce::MemoryBlock ("<rin/>", 6));
    const auto second = writeFile (user.home.folder(), juce::String::fromUTF8 ("cover \xc3\xa9.png"), binary);

    // Text parts go first in list order, the empty one included, then the file parts, each named
    // by its file's name and carrying its bytes.
    StringPairList textParts;
    textParts.add ({ "recording", "17" });
    textParts.add ({ "empty", "" });
    textParts.add ({ "note", juce::String::fromUTF8 ("caf\xc3\xa9 & more") });

    StringPairList fileParts;
    fileParts.add ({ "rin", first.getFullPathName() });
    fileParts.add ({ "image", second.getFullPathName() });

    // Parameters travel in the URL query, not in the form. Parsing the query with juce::URL
    // compares their decoded names and values in order.
    juce::StringPairArray parameters;
    parameters.set ("attribution", "Photo: A & B");
    parameters.set ("attribution_link", "https://example.org/?a=1");

    ApiWrapper wrapper;
    int status = 304;
    user.standin.setAnswer ("images", 200, R"({"ok":1})");
    const auto reply = wrapper.sendMultipartFormdata ("images", true, textParts, fileParts, parameters, &status);

    EXPECT_EQ (status, 200);
    EXPECT_EQ (reply, R"({"ok":1})");

    const auto journal = user.standin.journal();
    ASSERT_EQ (journal.size(), 1u);
    const auto& sent = journal.front();

    EXPECT_EQ (sent.method, "POST");
    EXPECT_EQ (sent.path, api ("images"));
    EXPECT_EQ (sent.headerCount ("Content-Type"), 1);
    // rfind at position 0 is a prefix test: the header must start with the multipart type and its
    // boundary.
    EXPECT_EQ (sent.header ("Content-Type").rfind ("multipart/form-data; boundary=", 0), 0u) << sent.header ("Content-Type");
    EXPECT_EQ (sent.header ("Publisher-User-Id"), user.session.userId);
    EXPECT_EQ (sent.header ("Publisher-User-Token"), user.session.token);

    const auto query = juce::URL ("http://127.0.0.1/?" + juce::String (sent.query));
    EXPECT_EQ (query.getParameterNames(), juce::StringArray ({ "attribution", "attribution_link" }));
    EXPECT_EQ (query.getParameterValues(), juce::StringArray ({ "Photo: A & B", "https://example.org/?a=1" }));

    // File parts carry the type that libcurl's file form gives them; text parts none.
    struct ExpectedPart { std::string name, fileName, data; bool isFile; std::string contentType; };
    const std::vector<ExpectedPart> expected {
        { "recording", "", "17", false, "" },
        { "empty", "", "", false, "" },
        { "note", "", "caf\xc3\xa9 & more", false, "" },
        { "rin", "first.rin", "<rin/>", true, "application/octet-stream" },
        { "image", "cover \xc3\xa9.png", std::string ((const char*) binary.getData(), binary.getSize()), true, "image/png" },
    };

    ASSERT_EQ (sent.parts.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (sent.parts[i].name, expected[i].name);
        EXPECT_EQ (sent.parts[i].hasFileName, expected[i].isFile);
        EXPECT_EQ (sent.parts[i].fileName, expected[i].fileName);
        EXPECT_EQ (sent.parts[i].data, expected[i].data);
        EXPECT_EQ (sent.parts[i].contentType, expected[i].contentType);
    }
}

TEST (ApiWrapper, FilePartsCarryTheTypeOfLibcurlsFileFormByTheirEnding)
{
    SignedInUser user;
    ApiWrapper wrapper;

    struct Case { const char* fileName; const char* contentType; };
    // The type follows the file ending regardless of case; a name with no ending or an unknown one
    // gets application/octet-stream.
    const Case cases[] = {
        { "song.rin", "application/octet-stream" },
        { "temp_1f2e.rin", "application/octet-stream" },
        { "no ending", "application/octet-stream" },
        { "cover.png", "image/png" },
        { "photo.jpg", "image/jpeg" },
        { "PHOTO.JPEG", "image/jpeg" },
        { "notes.txt", "text/plain" },
        { "credits.xml", "application/xml" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        user.standin.clearJournal();
        const auto file = writeFile (user.home.folder(), c.fileName, juce::MemoryBlock ("x", 1));
        StringPairList fileParts;
        fileParts.add ({ "file", file.getFullPathName() });
        // No text parts and no parameters, so the file part is the only part.
        wrapper.sendMultipartFormdata ("log", true, {}, fileParts, {});

        const auto journal = user.standin.journal();
        ASSERT_EQ (journal.size(), 1u);
        ASSERT_EQ (journal[0].parts.size(), 1u);
        EXPECT_EQ (journal[0].parts[0].contentType, c.contentType);
    }
}

TEST (ApiWrapper, NamedFormPostsSendTheirPartsAndHeaders)
{
    SignedInUser user;
    const auto file = writeFile (user.home.folder(), "a.rin", juce::MemoryBlock ("x", 1));
    const auto path = file.getFullPathName();
    ApiWrapper wrapper;

    using Parts = std::vector<std::pair<std::string, std::string>>;

    struct Case
    {
        const char* name;
        std::function<void()> post;
        std::string endpoint;
        bool userHeaders;
        Parts parts;
        std::string query;
    };

    // The account forms (login, check and logout) send no user headers, while log, rin and images
    // do. sendImage adds path_hash only for a non-empty hash. It adds the attribution query only
    // when the attribution text is non-empty, so a link alone sends no query.
    const Case cases[] = {
        { "login", [&] { wrapper.login ("ada@example.org", "pw-of-ada"); },
          "account/login", false, { { "email", "ada@example.org" }, { "password", "pw-of-ada" } }, "" },
        { "check", [&] { wrapper.checkSession ("17", "tok"); },
          "account/check", false, { { "user_id", "17" }, { "token", "tok" } }, "" },
        { "logout", [&] { wrapper.logout ("17", "tok"); },
          "account/logout", false, { { "user_id", "17" }, { "token", "tok" } }, "" },
        { "log", [&] { wrapper.sendLog (path); },
          "log", true, { { "log", "x" } }, "" },
        { "rin", [&] { wrapper.sendRin (path, "recording", "5"); },
          "rin", true, { { "recording", "5" }, { "rin", "x" } }, "" },
        { "image with hash and attribution",
          [&] { wrapper.sendImage (path, "album", "h7", "hash", { "By me", "https://l.example/" }); },
          "images", true, { { "album", "h7" }, { "path_hash", "hash" }, { "image", "x" } },
          "attribution=By%20me&attribution_link=https%3A%2F%2Fl.example%2F" },
        { "image without hash, link but no attribution text",
          [&] { wrapper.sendImage (path, "recording", "h8", "", { "", "https://l.example/" }); },
          "images", true, { { "recording", "h8" }, { "image", "x" } }, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        user.standin.clearJournal();
        c.post();

        const auto journal = user.standin.journal();
        ASSERT_EQ (journal.size(), 1u);
        const auto& sent = journal.front();

        EXPECT_EQ (sent.endpoint, c.endpoint);
        EXPECT_EQ (sent.hasHeader ("Publisher-User-Id"), c.userHeaders);
        EXPECT_EQ (sent.hasHeader ("Publisher-User-Token"), c.userHeaders);
        // Both sides are unescaped before comparing, so two valid encodings of the same query
        // match.
        EXPECT_EQ (juce::URL::removeEscapeChars (sent.query), juce::URL::removeEscapeChars (c.query));

        Parts parts;
        // Only names and data are compared here; content types and file names are covered by the
        // multipart test.
        for (const auto& part : sent.parts)
            parts.emplace_back (part.name, part.data);

        EXPECT_EQ (parts, c.parts);
    }
}

//==============================================================================
TEST (ApiWrapper, StatusesAndRepliesOfEveryKindOfRequest)
{
    SignedInUser user;
    const auto file = writeFile (user.home.folder(), "a.rin", juce::MemoryBlock ("x", 1));

    struct Request
    {
        const char* name;
        const char* endpoint;
        std::function<juce::String (int*)> send;
        bool isForm;
    };

    const Request requests[] = {
        { "GET", "batch", [] (int* s) { return ApiWrapper::getItem ("batch", {}, s); }, false },
        { "DELETE", "recordings", [] (int* s) { return ApiWrapper::deleteFromModel ("recordings", "h", s); }, false },
        { "POST", "surge/recordings", [] (int* s) { return ApiWrapper::sendJson ("surge/recordings", "{}", false, s, 0); }, false },
        { "PUT", "recordings", [] (int* s) { return ApiWrapper::sendJson ("recordings/h", "{}", true, s, 0); }, false },
        // A new wrapper each time: libcurl sends a post again, once, when a
        // connection it kept from an earlier post turns out to be closed.
        { "form", "rin", [&] (int* s) { return ApiWrapper().sendRin (file.getFullPathName(), "recording", "1", s); }, true },
    };

    struct Outcome
    {
        const char* name;
        std::function<void (StandinClient&, const std::string&)> arrange;
        int jsonStatus;       // the status a JSON request reports
        int formStatus;       // the status a form post reports (304: left alone)
        bool replied;
    };

    // A JSON request reports the HTTP status of any reply it read, errors included, and 0 when no
    // complete reply arrived. A form post reports the status only when a reply arrived and
    // otherwise leaves 304. Every reply that arrives is returned, whatever its status.
    const Outcome outcomes[] = {
        { "200", [] (StandinClient& s, const std::string& e) { s.setAnswer (e, 200, R"({"message":"fine"})"); }, 200, 200, true },
        { "404", [] (StandinClient& s, const std::string& e) { s.failNext (e, 1, 404, R"({"message":"fine"})"); }, 404, 404, true },
        { "422", [] (StandinClient& s, const std::string& e) { s.failNext (e, 1, 422, R"({"message":"fine"})"); }, 422, 422, true },
        { "500", [] (StandinClient& s, const std::string& e) { s.failNext (e, 1, 500, R"({"message":"fine"})"); }, 500, 500, true },
        { "closed connection", [] (StandinClient& s, const std::string& e) { s.closeConnectionOn (e, 1); }, 0, 304, false },
        { "reply cut short", [] (StandinClient& s, const std::string& e) { s.truncateNext (e, 1, 3); }, 0, 304, false },
        // One byte more than any reply may hold.
        { "reply over 64 MiB", [] (StandinClient& s, const std::string& e) { s.setRepeatedAnswer (e, 200, " ", ApiWrapper::maxReplyBytes + 1); },
          0, 304, false },
    };

    for (const auto& request : requests)
        for (const auto& outcome : outcomes)
        {
            SCOPED_TRACE (std::string (request.name) + ", " + outcome.name);
            // The previous pair's failures and answers are cleared, so each outcome applies to one
            // request only.
            user.standin.clearFailures();
            user.standin.clearAnswers();
            outcome.arrange (user.standin, request.endpoint);

            int status = 304;
            const auto reply = request.send (&status);

            // Each of the five requests meets each of the seven outcomes, 35 runs in all.
            EXPECT_EQ (status, request.isForm ? outcome.formStatus : outcome.jsonStatus);
            EXPECT_EQ (reply, outcome.replied ? juce::String (R"({"message":"fine"})") : juce::String());
        }
}

TEST (ApiWrapper, TheEntryListMayBeFarLargerThanOtherRepliesButNotWithoutBound)
{
    SignedInUser user;

    struct Case { const char* name; juce::int64 size; bool replied; };
    // maxReplyBytes + 1 still fits within the entry list's own, larger bound; maxEntryListBytes +
    // 1 does not.
    const Case cases[] = {
        { "a label's catalogue, beyond the limit of other replies", ApiWrapper::maxReplyBytes + 1, true },
        { "one byte more than the list may hold", ApiWrapper::maxEntryListBytes + 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        user.standin.setRepeatedAnswer ("GET recordings", 200, " ", c.size);

        int status = 304;
        std::string reply;
        // getEntryList returns whether a reply arrived and fills the string. Over the bound it
        // returns false, the string has size 0 and the status is 0.
        EXPECT_EQ (ApiWrapper::getEntryList ("recordings", user.session.userId, {}, &status, reply), c.replied);
        EXPECT_EQ ((juce::int64) reply.size(), c.replied ? c.size : 0);
        EXPECT_EQ (status, c.replied ? 200 : 0);
    }
}

TEST (ApiWrapper, AnEntryListLargerThanTheLogIsLoggedByItsBeginningWithItsSecretsRedacted)
{
    SignedInUser user;

    // A token named only past what the log keeps still is redacted where
    // its value shows earlier.
    const std::string secret = "s3cr3t-named-late";
    // The secret first appears as an ordinary title. Only the final entry, far past what the log
    // keeps, names it as a token.
    std::string reply = R"([{"title":")" + secret + R"("})";
    const std::string filler = R"(,{"title":")" + std::string (1000, 'x') + R"("})";

    // Filler entries of about 1000 bytes each grow the reply to 1 MiB past AppLog::maxLogBytes.
    while (reply.size() < AppLog::maxLogBytes + 1024 * 1024)
        reply += filler;

    reply += R"(,{"token":")" + secret + R"("}])";
    user.standin.setAnswer ("GET recordings", 200, reply);

    std::string received;
    // A null status pointer is accepted here.
    ASSERT_TRUE (ApiWrapper::getEntryList ("recordings", user.session.userId, {}, nullptr, received));
    // EXPECT_TRUE on == avoids printing megabytes of text on failure, which EXPECT_EQ would do.
    EXPECT_TRUE (received == reply);

    const auto log = AppLog::getInstance().getText();
    // The logged beginning shows the title's value replaced, so redaction must take in the whole
    // reply before the log cuts it.
    EXPECT_TRUE (log.contains (R"(Server response: [{"title":"[redacted]"})"));
    EXPECT_FALSE (log.contains (juce::String (secret)));
}

TEST (ApiWrapper, RequestWithoutReplyReportsNoStatusAndOnlyAGetIsLogged)
{
    SignedInUser user;
    ApiWrapper wrapper;
    const LogSince log;

    user.standin.closeConnectionOn ("batch", 1);
    user.standin.closeConnectionOn ("recordings", 1);
    user.standin.closeConnectionOn ("account/login", 1);

    int status = 304;
    // A GET and a DELETE without a reply report status 0, while the form log-in below leaves 304.
    EXPECT_EQ (ApiWrapper::getItem ("batch", {}, &status), "");
    EXPECT_EQ (status, 0);

    status = 304;
    EXPECT_EQ (ApiWrapper::deleteFromModel ("recordings", "h", &status), "");
    EXPECT_EQ (status, 0);

    status = 304;
    EXPECT_EQ (wrapper.login ("ada@example.org", "pw", &status), "");
    EXPECT_EQ (status, 304);

    // A GET logs its request and the failure; the other two log nothing.
    const auto url = juce::String (user.standin.apiUrl()) + "batch/";
    // Only the GET writes to the log: its request entry with the token redacted, then the entry
    // reporting that no input stream opened.
    EXPECT_EQ (log.text(),
               "\n\n<time>\nVellum API\nGET Request (ApiWrapper::getFromModel) : \nURL: " + url.toStdString()
               + "\nHeaders: Content-Type: application/json\nPublisher-User-Id: " + user.session.userId
               + "\nPublisher-User-Token: [redacted]\n"
               + "\n\n<time>\nVellum API\n*** The input stream could not be opened for this URL!\n");
}

//==============================================================================
TEST (ApiWrapper, LogEntriesForEachKindOfRequestWithSecretsRedacted)
{
    SignedInUser user;
    ApiWrapper wrapper;
    const auto base = user.standin.apiUrl();
    const auto id = user.session.userId;
    const auto token = user.session.token;

    // A reply that names the session token and a portal_token; its logged form keeps the user id
    // and redacts both values.
    const std::string tokenReply = R"({"response_code":200,"token":")" + token
                                   + R"(","user":{"id":")" + id + R"(","portal_token":"pt-secret"}})";
    const std::string redactedReply = R"({"response_code":200,"token":"[redacted]","user":{"id":")" + id
                                      + R"(","portal_token":"[redacted]"}})";
    const auto logFile = writeFile (user.home.folder(), "log.txt", juce::MemoryBlock ("x", 1)).getFullPathName().toStdString();

    struct Case
    {
        const char* name;
        const char* endpoint;
        std::function<void()> request;
        std::string expected;
    };

    // Each kind logs in its own layout. A GET logs request and reply as two entries and shows an
    // empty status when given no pointer. A DELETE puts id and token on lines of their own. A JSON
    // post adds its target, batch header and body. A form post writes the status before the form
    // data, redacts password and token parts, and names a file part by its path.
    const Case cases[] = {
        { "GET", "users",
          [] { int s = 0; ApiWrapper::getItem ("users", "first-time", &s); },
          "\n\n<time>\nVellum API\nGET Request (ApiWrapper::getFromModel) : \nURL: " + base + "users/first-time"
          + "\nHeaders: Content-Type: application/json\nPublisher-User-Id: " + id + "\nPublisher-User-Token: [redacted]\n"
          + "\n\n<time>\nVellum API\nHTTP Status: 200\nServer response: " + redactedReply + "\n\n\n" },
        { "GET without status", "batch",
          [] { ApiWrapper::getItem ("batch", {}); },
          "\n\n<time>\nVellum API\nGET Request (ApiWrapper::getFromModel) : \nURL: " + base + "batch/"
          + "\nHeaders: Content-Type: application/json\nPublisher-User-Id: " + id + "\nPublisher-User-Token: [redacted]\n"
          + "\n\n<time>\nVellum API\nHTTP Status: \nServer response: " + redactedReply + "\n\n\n" },
        { "DELETE", "recordings",
          [] { int s = 0; ApiWrapper::deleteFromModel ("recordings", "h1", &s); },
          "\n\n<time>\nVellum API\nDELETE Request (ApiWrapper::deleteFromModel): \nURL: " + base + "recordings/h1"
          + "\nId: Publisher-User-Id: " + id + "\nToken: Publisher-User-Token: [redacted]"
          + "\nHTTP Status: 200\nServer response: " + redactedReply + "\n\n\n" },
        { "JSON POST", "surge/recordings",
          [] { int s = 0; ApiWrapper::sendJson ("surge/recordings", "{\"a\": \"b\"}", false, &s, 42); },
          "\n\n<time>\nVellum API\nPOST Request (ApiWrapper::sendJson) : \nURL: " + base + "surge/recordings\n"
          + "Target: surge/recordings"
          + "\nHeaders: Content-Type: application/json\nPublisher-User-Id: " + id + "\nPublisher-User-Token: [redacted]"
          + "\nPublisher-Batch-Id: 42"
          + "\nJSON Content: {\"a\": \"b\"}\nHTTP Status: 200\nServer response: " + redactedReply + "\n\n\n" },
        { "JSON PUT", "albums",
          [] { int s = 0; ApiWrapper::sendJson ("albums/h2", "{}", true, &s); },
          "\n\n<time>\nVellum API\nPUT Request (ApiWrapper::sendJson) : \nURL: " + base + "albums/h2\n"
          + "Target: albums/h2"
          + "\nHeaders: Content-Type: application/json\nPublisher-User-Id: " + id + "\nPublisher-User-Token: [redacted]"
          + "\nJSON Content: {}\nHTTP Status: 200\nServer response: " + redactedReply + "\n\n\n" },
        { "form post without user headers", "account/login",
          [&] { int s = 0; wrapper.login ("ada@example.org", "pw-of-ada", &s); },
          "\n\n<time>\nVellum API\nPOST Request (ApiWrapper::sendMultipartFormdata) : \nURL: " + base + "account/login"
          + "\nHeaders: Content-Type: multipart/form-data\nHTTP Status: 200"
          + "\nForm Data: email : ada@example.org ;\npassword : [redacted] ;\n"
          + "\nServer response: " + redactedReply + "\n\n\n" },
        { "form post with token part", "account/check",
          [&] { int s = 0; wrapper.checkSession (id, token, &s); },
          "\n\n<time>\nVellum API\nPOST Request (ApiWrapper::sendMultipartFormdata) : \nURL: " + base + "account/check"
          + "\nHeaders: Content-Type: multipart/form-data\nHTTP Status: 200"
          + "\nForm Data: user_id : " + id + " ;\ntoken : [redacted] ;\n"
          + "\nServer response: " + redactedReply + "\n\n\n" },
        { "form post with user headers and a file", "log",
          [&] { int s = 0; wrapper.sendLog (logFile, &s); },
          "\n\n<time>\nVellum API\nPOST Request (ApiWrapper::sendMultipartFormdata) : \nURL: " + base + "log"
          + "\nHeaders: Content-Type: multipart/form-data;Publisher-User-Id: " + id + ";Publisher-User-Token: [redacted]"
          + "\nHTTP Status: 200\nForm Data: log : " + logFile + " ;\n"
          + "\nServer response: " + redactedReply + "\n\n\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Every endpoint answers with the token-naming reply, so each case also checks redaction
        // of the reply.
        user.standin.setAnswer (c.endpoint, 200, tokenReply);

        const LogSince log;
        c.request();
        const auto text = log.text();

        EXPECT_EQ (text, c.expected);
        // Beyond the exact text, none of the three secrets may appear anywhere in the new log
        // text.
        EXPECT_EQ (text.find (token), std::string::npos);
        EXPECT_EQ (text.find ("pw-of-ada"), std::string::npos);
        EXPECT_EQ (text.find ("pt-secret"), std::string::npos);
    }
}

//==============================================================================
TEST (ApiWrapper, RedirectIsAFailureAndItsTargetNeverSeesTheSecrets)
{
    SignedInUser user;
    // A second standin process serves as the redirect target; its journal shows whether anything
    // reached it.
    StandinProcess elsewhere;
    auto& target = elsewhere.client();
    const auto file = writeFile (user.home.folder(), "a.rin", juce::MemoryBlock ("x", 1));
    ApiWrapper wrapper;

    struct Case
    {
        const char* name;
        const char* endpoint;
        std::function<juce::String (int*)> send;
        int status;
    };

    const Case cases[] = {
        { "GET", "batch", [] (int* s) { return ApiWrapper::getItem ("batch", {}, s); }, 302 },
        { "DELETE", "recordings", [] (int* s) { return ApiWrapper::deleteFromModel ("recordings", "h", s); }, 307 },
        { "POST", "surge/recordings", [] (int* s) { return ApiWrapper::sendJson ("surge/recordings", "{}", false, s, 3); }, 307 },
        { "PUT", "albums", [] (int* s) { return ApiWrapper::sendJson ("albums/h", "{}", true, s); }, 308 },
        { "log-in form", "account/login", [&] (int* s) { return wrapper.login ("ada@example.org", "pw-of-ada", s); }, 307 },
        { "check form", "account/check", [&] (int* s) { return wrapper.checkSession ("1", "tok", s); }, 301 },
        { "form with user headers", "rin", [&] (int* s) { return wrapper.sendRin (file.getFullPathName(), "recording", "1", s); }, 303 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        target.clearJournal();
        // redirectNext answers the next call with the given redirect code, pointing at the same
        // endpoint on the second process.
        user.standin.redirectNext (c.endpoint, 1, target.apiUrl() + c.endpoint, c.status);

        int status = 304;
        const auto reply = c.send (&status);

        // The redirect code is reported as the status, with an empty reply, for JSON requests and
        // forms alike. The redirect is not followed, so neither headers nor form parts reach the
        // target.
        EXPECT_EQ (status, c.status);
        EXPECT_EQ (reply, "");
        EXPECT_TRUE (target.journal().empty());
    }
}

//==============================================================================
TEST (ApiWrapper, SilentRequestsEndAtTheStallLimitOrAtTheirDeadline)
{
    SignedInUser user;
    const auto file = writeFile (user.home.folder(), "a.rin", juce::MemoryBlock ("x", 1));
    ApiWrapper wrapper;
    // The limits apply to every request in the process; they are saved here and restored at the
    // end for later tests. Only EXPECT checks run in the loop, so a failed check does not skip the
    // restore.
    const auto saved = ApiWrapper::getRequestLimits();

    // One-second limits for connecting, stalling and JSON requests end a held request quickly,
    // with no lower bound on its time.
    ApiWrapper::RequestLimits stallLimits;
    stallLimits.connectSeconds = 1;
    stallLimits.stallSeconds = 1;
    stallLimits.jsonSeconds = 1;

    // Stall limits that allow the silence: only the deadline ends it.
    ApiWrapper::RequestLimits deadline;
    deadline.connectSeconds = 60;
    deadline.stallSeconds = 600;
    deadline.jsonSeconds = 600;
    deadline.deadlineSeconds = 2;

    struct Limits { const char* name; ApiWrapper::RequestLimits limits; juce::uint32 atLeastMs; };
    // The deadline set must take at least 1900 ms of its 2-second deadline, which leaves 100 ms of
    // slack.
    const Limits limitSets[] = { { "stall limit", stallLimits, 0 }, { "deadline", deadline, 1900 } };

    struct Case { const char* name; const char* endpoint; std::function<juce::String (int*)> send; int status; };
    // A JSON request that ends this way reports status 0; a form post leaves 304.
    const Case cases[] = {
        { "JSON", "batch", [] (int* s) { return ApiWrapper::getItem ("batch", {}, s); }, 0 },
        { "form", "rin", [&] (int* s) { return wrapper.sendRin (file.getFullPathName(), "recording", "1", s); }, 304 },
    };

    for (const auto& set : limitSets)
    {
        ApiWrapper::setRequestLimits (set.limits);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (set.name) + ", " + c.name);
            // Held until the request has ended: an empty reply is the limit's.
            user.standin.holdNext (c.endpoint);

            int status = 304;
            const auto started = juce::Time::getMillisecondCounter();
            EXPECT_EQ (c.send (&status), "");
            const auto elapsed = juce::Time::getMillisecondCounter() - started;

            // A deadline never ends a request before its time; when after it
            // a busy machine gets to end it is no concern of this test.
            EXPECT_EQ (status, c.status);
            EXPECT_GE (elapsed, set.atLeastMs);
            // release returns how many held calls it let go. Exactly one shows that the request
            // reached the standin and was held rather than answered.
            EXPECT_EQ (user.standin.release (c.endpoint), 1);
        }
    }

    ApiWrapper::setRequestLimits (saved);
}

TEST (ApiWrapper, RequestsEndWhenTheirThreadIsAskedToExit)
{
    SignedInUser user;
    const auto file = writeFile (user.home.folder(), "a.rin", juce::MemoryBlock ("x", 1));

    struct Case { const char* name; const char* endpoint; std::function<juce::String (ApiWrapper&, int*)> send; int status; };
    const Case cases[] = {
        { "GET", "batch", [] (ApiWrapper&, int* s) { return ApiWrapper::getItem ("batch", {}, s); }, 0 },
        { "PUT", "albums", [] (ApiWrapper&, int* s) { return ApiWrapper::sendJson ("albums/h", "{}", true, s); }, 0 },
        { "form", "rin", [&] (ApiWrapper& w, int* s) { return w.sendRin (file.getFullPathName(), "recording", "1", s); }, 304 },
    };

    // Held back, and no limit ends the request: only the request to exit can.
    UnlimitedRequests limits;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The reply is held back, so only the request to exit can end the call.
        user.standin.holdNext (c.endpoint);

        struct RequestThread final : public juce::Thread
        {
            // Keeps a reference to the case, which lives in the array for the whole test; each
            // thread builds its own wrapper.
            explicit RequestThread (const Case& requestCase) : juce::Thread ("request"), which (requestCase) {}

            void run() override
            {
                reply = which.send (wrapper, &status);
                finished = true;
            }

            const Case& which;
            ApiWrapper wrapper;
            int status = 304;
            // Starts as "unchanged", so an empty reply afterwards proves that send returned.
            juce::String reply { "unchanged" };
            // Written by the request thread and read here after that thread has exited.
            std::atomic<bool> finished { false };
        };

        RequestThread thread (c);
        thread.startThread();

        // Once the request has reached the stand-in, the thread is asked to exit.
        ASSERT_TRUE (user.standin.waitForCall (c.endpoint));
        thread.signalThreadShouldExit();
        // WaitBounds::scaled bounds the wait, so a request that ignores the exit fails the test
        // instead of hanging it.
        ASSERT_TRUE (thread.waitForThreadToExit (WaitBounds::scaled (20000)));

        EXPECT_TRUE (thread.finished);
        EXPECT_EQ (thread.reply, "");
        EXPECT_EQ (thread.status, c.status);
        // Releasing the held call keeps it from carrying over into the next case.
        EXPECT_EQ (user.standin.release (c.endpoint), 1);
        user.standin.clearJournal();
    }
}

TEST (ApiWrapper, FailedFormPostLeavesTheWrapperReadyForTheNext)
{
    SignedInUser user;
    const auto file = writeFile (user.home.folder(), "a.rin", juce::MemoryBlock ("x", 1));
    ApiWrapper wrapper;
    // The wrapper has its curl session from construction and keeps it across the posts below.
    ASSERT_TRUE (wrapper.hasCurlSession());

    user.standin.closeConnectionOn ("account/login", 1);
    int status = 304;
    EXPECT_EQ (wrapper.login ("ada@example.org", "pw-of-ada", &status), "");
    EXPECT_EQ (status, 304);

    // A missing file fails before anything is sent, also leaving 304.
    EXPECT_EQ (wrapper.sendRin ("/no/such/file.rin", "recording", "1", &status), "");
    EXPECT_EQ (status, 304);

    user.standin.clearJournal();
    user.standin.setAnswer ("rin", 200, "{}");
    EXPECT_EQ (wrapper.sendRin (file.getFullPathName(), "recording", "9", &status), "{}");
    EXPECT_EQ (status, 200);

    const auto journal = user.standin.journal();
    ASSERT_EQ (journal.size(), 1u);
    ASSERT_EQ (journal[0].parts.size(), 2u);
    EXPECT_EQ (journal[0].parts[0].name, "recording");
    EXPECT_EQ (journal[0].parts[0].data, "9");
    // One token header shows that the headers of the failed posts were not left behind and sent
    // again.
    EXPECT_EQ (journal[0].headerCount ("Publisher-User-Token"), 1);
}

TEST (ApiWrapper, AFilePartThatIsNoRegularFileFailsAtOnceAndSendsNothing)
{
    // The file is read when the form is built: a chosen picture swapped for
    // a pipe would otherwise block the transfer in open(), out of Cancel's
    // reach, and a device would feed it without end.
    SignedInUser user;
    const auto fifo = user.home.folder().getChildFile ("cover.png");
    // A fifo with no writer makes any open for reading wait; mode 0600 lets only the owner use it.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const std::pair<const char*, juce::String> cases[] = {
        { "a pipe without a writer", fifo.getFullPathName() },
        { "an endless device", "/dev/zero" },
        { "a folder", user.home.folder().getFullPathName() },
        { "a missing file", "/no/such/cover.png" },
    };

    ApiWrapper wrapper;
    user.standin.setAnswer ("images", 200, "{}");

    for (const auto& [name, path] : cases)
    {
        SCOPED_TRACE (name);
        user.standin.clearJournal();
        int status = 304;

        StringPairList fileParts;
        fileParts.add ({ "image", path });
        // Every case returns an empty reply, leaves 304 and sends nothing, whatever kind of
        // non-regular path it is.
        EXPECT_EQ (wrapper.sendMultipartFormdata ("images", true, {}, fileParts, {}, &status), "");
        EXPECT_EQ (status, 304);
        EXPECT_TRUE (user.standin.journal().empty());
    }
}

TEST (ApiWrapper, FormPostThatLostItsReplyIsNeverSentASecondTime)
{
    SignedInUser user;
    const auto file = writeFile (user.home.folder(), "a.rin", juce::MemoryBlock ("x", 1));
    ApiWrapper wrapper;

    // A first post leaves libcurl a connection it could keep; the second post's
    // reply is lost after the stand-in has received it.
    user.standin.setAnswer ("rin", 200, "{}");
    int status = 304;
    EXPECT_EQ (wrapper.sendRin (file.getFullPathName(), "recording", "1", &status), "{}");

    user.standin.clearJournal();
    // The first post succeeded on a connection libcurl may keep; the second post loses its reply
    // after the standin has received it.
    user.standin.closeConnectionOn ("rin", 1);
    status = 304;
    EXPECT_EQ (wrapper.sendRin (file.getFullPathName(), "recording", "2", &status), "");
    EXPECT_EQ (status, 304);

    const auto journal = user.standin.journal();
    // Exactly one journal entry, carrying 2: the post whose reply was lost was not sent again on a
    // new connection.
    ASSERT_EQ (journal.size(), 1u);
    EXPECT_EQ (journal[0].parts[0].data, "2");
}

TEST (ApiWrapper, SecretsARequestCarriesOrAReplyNamesAreRedactedWhereverTheyAppear)
{
    SignedInUser user;
    ApiWrapper wrapper;
    const auto storedToken = user.session.token;
    const std::string password = "correct horse/battery";
    const auto encodedPassword = juce::Base64::toBase64 (password.data(), password.size());
    const std::string newToken = "n3w-t0ken+from/the-service";
    const auto logFile = writeFile (user.home.folder(), "log.txt", juce::MemoryBlock ("x", 1)).getFullPathName().toStdString();

    // The log-in form carries the password as Base64, as the log-in view sends it.
    struct Case { const char* name; const char* endpoint; std::string reply; std::function<void()> request; };
    // Each reply echoes secrets under keys other than token, or outside JSON altogether, and the
    // log must still hold none of them.
    const Case cases[] = {
        { "log-in reply echoing the password and the new token under other keys", "account/login",
          R"({"response_code":200,"token":")" + newToken + R"(","user":{"id":"7","session":")" + newToken
              + R"("},"debug":{"password":")" + password + R"(","raw":")" + encodedPassword.toStdString() + R"("}})",
          [&] { int s = 0; wrapper.login ("ada@example.org", encodedPassword, &s); } },
        { "list reply echoing the stored token", "recordings",
          R"([{"title":"x","api_key":")" + storedToken + R"("}])",
          [&] { int s = 0; ApiWrapper::getUserItems ("recordings", user.session.userId, {}, &s); } },
        { "error page of a form post echoing the stored token", "log",
          "<html>Unknown session " + storedToken + "</html>",
          [&] { int s = 0; wrapper.sendLog (logFile, &s); } },
        { "JSON post reply echoing the stored token in Base64", "surge/recordings",
          R"({"message":"bad )" + juce::Base64::toBase64 (storedToken.data(), storedToken.size()).toStdString() + R"("})",
          [&] { int s = 0; ApiWrapper::sendJson ("surge/recordings", "{}", false, &s); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        user.standin.setAnswer (c.endpoint, 200, c.reply);
        const LogSince log;

        c.request();
        const auto text = log.text();

        // The reply must have been logged with something in it redacted, so the absence checks
        // below cannot pass on an empty log.
        EXPECT_NE (text.find ("Server response: "), std::string::npos);
        EXPECT_NE (text.find ("[redacted]"), std::string::npos);

        // The values checked are the stored token, the new token from the reply, the password and
        // its Base64 form.
        for (const auto& secret : { storedToken, newToken, password, encodedPassword.toStdString() })
            EXPECT_EQ (text.find (secret), std::string::npos) << secret;
    }
}

TEST (ApiWrapper, ReplyBytesThatJuceWouldMisreadAsUtf8ReadAsReplacementCharactersAndAreLogged)
{
    // An overlong NUL and a surrogate: JUCE took both for UTF-8, and its own
    // String functions then wrote past the end of the text when the log
    // redacted the reply. Each byte that begins no character reads as one
    // replacement.
    SignedInUser user;
    // The overlong NUL is two bytes and becomes two replacements; the surrogate is three bytes and
    // becomes three. Both appear in the message, and the overlong NUL also appears in the token.
    const std::string reply = "{\"message\":\"a\xc0\x80" "b\xed\xa0\x80" "c\",\"token\":\"t\xc0\x80\"}";
    const juce::String replacement (juce::CharPointer_UTF8 ("\xef\xbf\xbd"));
    const auto message = "a" + replacement + replacement + "b" + replacement + replacement + replacement + "c";
    const auto expected = "{\"message\":\"" + message + "\",\"token\":\"t" + replacement + replacement + "\"}";

    user.standin.setAnswer ("GET rin/recording", 200, reply);
    // The log is cleared first, so the check below sees only this request's entries.
    AppLog::getInstance().clear();
    EXPECT_EQ (ApiWrapper::getItem ("rin/recording", "h1"), expected);
    // The token value is still redacted with replacement characters in it.
    EXPECT_TRUE (AppLog::getInstance().getText().contains ("\"message\":\"" + message + "\",\"token\":\"[redacted]\""));

    const auto file = writeFile (user.home.folder(), "a.rin", juce::MemoryBlock ("x", 1));
    ApiWrapper wrapper;
    user.standin.setAnswer ("rin", 200, reply);
    int status = 304;
    // A form post reads the same bytes into the same text.
    EXPECT_EQ (wrapper.sendRin (file.getFullPathName(), "recording", "9", &status), expected);
    EXPECT_EQ (status, 200);
    // The token's value with its replacements must not reach the log from the form post either.
    EXPECT_FALSE (AppLog::getInstance().getText().contains ("t" + replacement));
}
