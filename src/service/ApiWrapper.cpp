#include "service/ApiWrapper.h"

#include "documents/JsonGuard.h"
#include "documents/PictureReader.h"
#include "documents/XmlFileReader.h"
#include "service/AppLog.h"
#include "service/CancelOnThreadExit.h"
#include "service/JsonReply.h"
#include "service/SecretRedaction.h"
#include "service/ServiceAddress.h"
#include "service/StreamDeadline.h"
#include "service/UserSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace
{
    std::atomic<int> connectSecondsLimit { ApiWrapper::RequestLimits().connectSeconds };
    std::atomic<int> stallSecondsLimit { ApiWrapper::RequestLimits().stallSeconds };
    std::atomic<int> jsonSecondsLimit { ApiWrapper::RequestLimits().jsonSeconds };
    std::atomic<int> deadlineSecondsLimit { ApiWrapper::RequestLimits().deadlineSeconds };
    std::atomic<int> deadlineBytesPerSecondLimit { ApiWrapper::RequestLimits().deadlineBytesPerSecond };

    // 0: the process-wide limit holds on this thread.
    thread_local int jsonSecondsOnThisThread = 0;

    // Null: the requests of this thread carry the session of the moment.
    thread_local const ApiWrapper::ScopedIdentity* identityOnThisThread = nullptr;

    int currentJsonSeconds()
    {
        return jsonSecondsOnThisThread > 0 ? jsonSecondsOnThisThread : jsonSecondsLimit.load();
    }

    /** True when the type a reply declares is that of a page (an error page
        of a server in front of the service), not of JSON. */
    bool isPageType (const juce::String& contentType)
    {
        const auto type = contentType.upToFirstOccurrenceOf (";", false, false).trim().toLowerCase();
        return type.isNotEmpty() && ! type.contains ("json");
    }

    /** What the log shows of a reply, and the secrets the reply names. A
        reply meant as JSON is guarded first: one the guard refuses is not
        searched, and the log says why it was refused in its place. A page,
        by its type or its first character, is no JSON: it is kept as it came,
        with its secrets redacted, so that the log shows what the server said. */
    struct LoggedReply
    {
        juce::String text;
        juce::StringArray secrets;

        static LoggedReply of (const juce::String& reply, const juce::String& contentType = {})
        {
            if (! isPageType (contentType))
                if (const auto guard = JsonGuard::check (reply, JsonGuard::Numbers::anyLength); guard.failed())
                    return { "*** The reply was refused: " + guard.getErrorMessage() + ".", {} };

            return { SecretRedaction::redactJsonSecrets (reply), SecretRedaction::secretValuesIn (reply) };
        }
    };

    /** Appends an entry with every appearance of the request's secrets, of
        those that the reply names and of those known before, redacted. */
    void logApiMessage (const juce::String& message, SecretRedaction::Found secrets, const LoggedReply& reply = {})
    {
        secrets.kept.addArray (reply.secrets);
        AppLog::getInstance().appendApiEntry (message, secrets);
    }

    juce::String statusText (const int* status)
    {
        return status != nullptr ? juce::String (*status) : juce::String();
    }

    /** The text of a reply's bytes. */
    juce::String textOf (const std::string& bytes)
    {
        return JsonReply::textOf (bytes.data(), bytes.size());
    }

    /** The part of a reply that its log entry shows. The log keeps at most
        AppLog::maxLogBytes of an entry, so of a longer reply (a label's entry
        list) only that beginning is made into text and searched for secrets;
        the secrets of the whole reply are added to secrets only when its rest
        may name one, so that a value named there is redacted here too. */
    juce::String loggedReplyText (const std::string& reply, juce::StringArray& secrets)
    {
        if (reply.size() <= AppLog::maxLogBytes)
            return textOf (reply);

        // Cut at a character boundary, so the text stays valid UTF-8.
        auto cut = AppLog::maxLogBytes;

        while (cut > 0 && (static_cast<unsigned char> (reply[cut]) & 0xc0) == 0x80)
            --cut;

        const std::string_view rest (reply.data() + cut, reply.size() - cut);

        if (rest.find ("token") != std::string_view::npos || rest.find ("\\u") != std::string_view::npos)
            secrets.addArray (SecretRedaction::secretValuesIn (textOf (reply)));

        return JsonReply::textOf (reply.data(), cut);
    }

    /** What the log shows of a reply given as bytes. A reply longer than the
        log keeps (a label's entry list) is checked by its own reader; only
        its beginning is shown, and redacted. */
    LoggedReply loggedReplyOf (const std::string& reply, const juce::String& contentType)
    {
        if (reply.size() <= AppLog::maxLogBytes)
            return LoggedReply::of (textOf (reply), contentType);

        juce::StringArray secrets;
        const auto shown = loggedReplyText (reply, secrets);
        secrets.addArray (SecretRedaction::secretValuesIn (shown));
        return { SecretRedaction::redactJsonSecrets (shown), secrets };
    }

    using NamedText = std::pair<juce::String, juce::String>;

    StringPairList partsOf (std::initializer_list<NamedText> parts)
    {
        StringPairList list;

        for (const auto& part : parts)
            list.add (part);

        return list;
    }

    bool isRedirect (long status)
    {
        return status >= 300 && status < 400;
    }

    //==============================================================================
    /** The user headers of the session at the moment of the request. */
    struct UserHeaders
    {
        juce::String idLine;
        juce::String tokenLine;
        juce::String loggedTokenLine;
        SecretRedaction::Found secrets;
        juce::String token;

        static UserHeaders read()
        {
            const auto session = identityOnThisThread != nullptr
                                     ? UserSession::Credentials { identityOnThisThread->userId, identityOnThisThread->token }
                                     : UserSession::getInstance().getCredentials();

            return { "Publisher-User-Id: " + session.id,
                     "Publisher-User-Token: " + session.token,
                     "Publisher-User-Token: " + SecretRedaction::placeholder(),
                     { session.token.isNotEmpty() ? juce::StringArray { session.token } : juce::StringArray(), {} },
                     session.token };
        }

        /** Tells the session when the service answered this request as one of an ended session. */
        void noteAnswer (int status, const juce::String& reply) const
        {
            if (UserSession::isEndedSessionAnswer (status, reply))
                UserSession::getInstance().reportEnded (token, reply);
        }
    };

    /** The header text of a JSON request as sent, and as the log shows it. */
    struct JsonHeaders
    {
        juce::String sent;
        juce::String logged;
        UserHeaders user;

        static JsonHeaders make (int batchId = 0)
        {
            JsonHeaders headers;
            headers.user = UserHeaders::read();

            const juce::String contentType ("Content-Type: application/json");
            headers.sent = contentType + "\n" + headers.user.idLine + "\n" + headers.user.tokenLine;
            headers.logged = contentType + "\n" + headers.user.idLine + "\n" + headers.user.loggedTokenLine;

            if (batchId != 0)
            {
                const auto batchLine = "\nPublisher-Batch-Id: " + juce::String (batchId);
                headers.sent << batchLine;
                headers.logged << batchLine;
            }

            return headers;
        }
    };

    struct JsonExchange
    {
        bool replied = false;
        int status = 0;
        std::string reply;
        juce::String contentType;
    };

    /** One JSON request through JUCE's web stream. A request that got no
        complete reply counts as no reply (status 0); a redirect is not followed
        and its reply is dropped.

        The stream is made here rather than by URL::createInputStream, which
        connects before it hands the stream back: only a stream that exists
        while it connects can be cancelled when the thread is asked to exit. */
    JsonExchange exchangeJson (const juce::URL& url,
                               bool postLike,
                               const juce::String& headers,
                               const juce::String& command,
                               juce::int64 maxReplyBytes = ApiWrapper::maxReplyBytes)
    {
        ApiWrapper::initialiseCurl();

        JsonExchange exchange;
        juce::WebInputStream stream (url, postLike);
        stream.withExtraHeaders (headers)
              .withConnectionTimeout (currentJsonSeconds() * 1000)
              .withNumRedirectsToFollow (0)
              .withCustomRequestCommand (command);

        const CancelOnThreadExit canceller (stream);
        StreamDeadline deadline (stream);
        deadline.allowFor ((juce::int64) url.getPostDataAsMemoryBlock().getSize());

        if (! stream.connect (nullptr) || stream.isError())
            return exchange;

        std::string reply;

        if (! ApiWrapper::readReplyBytes (stream, reply, maxReplyBytes, &deadline))
            return exchange;

        exchange.replied = true;
        exchange.status = stream.getStatusCode();
        exchange.contentType = stream.getResponseHeaders()["Content-Type"];

        if (! isRedirect (exchange.status))
            exchange.reply = std::move (reply);

        return exchange;
    }
}

//==============================================================================
/** The libcurl easy handle of one wrapper with the form, header list and reply
    buffer of the post under way. Between posts it is armed: only the write
    callback is set and everything else is empty. */
class ApiWrapper::CurlSession
{
public:
    CurlSession()
        : handle (curl_easy_init())
    {
        if (handle == nullptr)
            throw std::runtime_error ("Curl initialization failed.");

        arm();
    }

    ~CurlSession()
    {
        clearRequest();
        curl_easy_cleanup (handle);
    }

    bool setUrl (const juce::String& url)
    {
        return curl_easy_setopt (handle, CURLOPT_URL, url.toRawUTF8()) == CURLE_OK;
    }

    bool setHeaders (const juce::StringArray& lines)
    {
        for (const auto& line : lines)
        {
            auto* extended = curl_slist_append (headers, line.toRawUTF8());

            if (extended == nullptr)
                return false;

            headers = extended;
        }

        return curl_easy_setopt (handle, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
    }

    bool addTextPart (const juce::String& name, const juce::String& value)
    {
        auto* part = newPart (name);
        return part != nullptr && curl_mime_data (part, value.toRawUTF8(), CURL_ZERO_TERMINATED) == CURLE_OK;
    }

    bool addFilePart (const juce::String& name, const juce::String& path)
    {
        // Read now, as a regular file of bounded size: a path that became a
        // pipe or a device after it was chosen would otherwise block the
        // transfer in open(), where no Cancel reaches it, or feed it forever.
        const juce::File file (path);
        juce::MemoryBlock bytes;

        if (! XmlFileReader::readRegularFile (file, bytes, nullptr, maxFilePartSize))
            return false;

        auto* part = newPart (name);
        return part != nullptr
               && curl_mime_data (part, static_cast<const char*> (bytes.getData()), bytes.getSize()) == CURLE_OK
               && curl_mime_filename (part, file.getFileName().toRawUTF8()) == CURLE_OK
               && curl_mime_type (part, fileContentType (file.getFileName())) == CURLE_OK;
    }

    /** The type that libcurl's file form gives a file part, by the ending of
        its name: the service reads the parts as that form sends them, and
        libcurl names no type at all for a part made from memory. */
    static const char* fileContentType (const juce::String& fileName)
    {
        static const std::pair<const char*, const char*> types[] = {
            { ".gif", "image/gif" }, { ".jpg", "image/jpeg" }, { ".jpeg", "image/jpeg" }, { ".png", "image/png" },
            { ".svg", "image/svg+xml" }, { ".txt", "text/plain" }, { ".htm", "text/html" }, { ".html", "text/html" },
            { ".pdf", "application/pdf" }, { ".xml", "application/xml" },
        };

        for (const auto& [ending, type] : types)
            if (fileName.endsWithIgnoreCase (ending))
                return type;

        return "application/octet-stream";
    }

    /** The largest file a form may carry: a picture or a RIN file (the log is smaller). */
    static constexpr juce::int64 maxFilePartSize = std::max (PictureReader::maxFileSize, XmlFileReader::maxXmlFileSize);

    bool setForm()
    {
        return form != nullptr && curl_easy_setopt (handle, CURLOPT_MIMEPOST, form) == CURLE_OK;
    }

    /** Runs the transfer; false when it did not complete. */
    bool perform()
    {
        // The form carries the user's identity or a password, which must not
        // be replayed to wherever a redirect points; TLS is verified (libcurl's
        // default, stated here so that it stays so). Each post has a connection
        // of its own: on a kept connection that the server has closed, libcurl
        // would silently send the post a second time, and an upload that had
        // already arrived would then be stored twice.
        const bool configured =
            curl_easy_setopt (handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK
            && curl_easy_setopt (handle, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK
            && curl_easy_setopt (handle, CURLOPT_FORBID_REUSE, 1L) == CURLE_OK
            && curl_easy_setopt (handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK
            && curl_easy_setopt (handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK
            && curl_easy_setopt (handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
            && curl_easy_setopt (handle, CURLOPT_CONNECTTIMEOUT, (long) connectSecondsLimit.load()) == CURLE_OK
            && curl_easy_setopt (handle, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK
            && curl_easy_setopt (handle, CURLOPT_LOW_SPEED_TIME, (long) stallSecondsLimit.load()) == CURLE_OK
            && curl_easy_setopt (handle, CURLOPT_XFERINFOFUNCTION, &CurlSession::progressCallback) == CURLE_OK
            && curl_easy_setopt (handle, CURLOPT_XFERINFODATA, this) == CURLE_OK
            && curl_easy_setopt (handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;

        transferStart = std::chrono::steady_clock::now();

        return configured
               && ! juce::Thread::currentThreadShouldExit()
               && curl_easy_perform (handle) == CURLE_OK;
    }

    long getResponseCode() const
    {
        long code = 0;
        curl_easy_getinfo (handle, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    /** The type the reply declared; empty when it declared none. */
    juce::String getContentType() const
    {
        const char* type = nullptr;
        curl_easy_getinfo (handle, CURLINFO_CONTENT_TYPE, &type);
        return type != nullptr ? juce::String::fromUTF8 (type) : juce::String();
    }

    juce::String getResponse() const
    {
        return JsonReply::textOf (response.data(), response.size());
    }

    /** Frees the post's form and headers, empties the reply and arms the
        handle again for the next post. */
    void reset()
    {
        clearRequest();
        curl_easy_reset (handle);
        arm();
    }

private:
    curl_mimepart* newPart (const juce::String& name)
    {
        if (form == nullptr)
            form = curl_mime_init (handle);

        if (form == nullptr)
            return nullptr;

        auto* part = curl_mime_addpart (form);

        if (part == nullptr || curl_mime_name (part, name.toRawUTF8()) != CURLE_OK)
            return nullptr;

        return part;
    }

    void clearRequest()
    {
        curl_mime_free (form);
        form = nullptr;
        curl_slist_free_all (headers);
        headers = nullptr;
        response.clear();
    }

    void arm()
    {
        curl_easy_setopt (handle, CURLOPT_WRITEFUNCTION, &CurlSession::writeCallback);
        curl_easy_setopt (handle, CURLOPT_WRITEDATA, &response);

        // A reply that announces more than the limit is refused unread; the
        // write callback still bounds one that announces nothing.
        curl_easy_setopt (handle, CURLOPT_MAXFILESIZE_LARGE, (curl_off_t) ApiWrapper::maxReplyBytes);
    }

    static size_t writeCallback (char* data, size_t size, size_t count, void* buffer)
    {
        auto& response = *static_cast<std::string*> (buffer);

        // Taking less than offered makes libcurl end the transfer as failed.
        if ((juce::int64) (response.size() + size * count) > ApiWrapper::maxReplyBytes)
            return 0;

        response.append (data, size * count);
        return size * count;
    }

    /** Ends the transfer when the worker's thread is asked to exit, or when
        it runs past its deadline: the time allowed for the bytes of the form,
        whose size is known, or for those that arrived, when they are more. */
    static int progressCallback (void* session, curl_off_t, curl_off_t received, curl_off_t toSend, curl_off_t)
    {
        if (juce::Thread::currentThreadShouldExit())
            return 1;

        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now()
                                                      - static_cast<CurlSession*> (session)->transferStart;
        const auto bytes = (juce::int64) std::max (received, toSend);
        return elapsed.count() > ApiWrapper::secondsAllowedFor (bytes) ? 1 : 0;
    }

    CURL* handle;
    std::chrono::steady_clock::time_point transferStart;
    curl_mime* form = nullptr;
    curl_slist* headers = nullptr;
    std::string response;

    JUCE_DECLARE_NON_COPYABLE (CurlSession)
};

//==============================================================================
ApiWrapper::ApiWrapper()
{
    initialiseCurl();

    try
    {
        curl = std::make_unique<CurlSession>();
    }
    catch (const std::runtime_error&)
    {
        // A wrapper without a handle sends no form posts; each post then
        // returns an empty reply and leaves the caller's status alone.
        curl = nullptr;
    }
}

ApiWrapper::~ApiWrapper() = default;

void ApiWrapper::initialiseCurl()
{
    struct CurlGlobal
    {
        CurlGlobal()  { curl_global_init (CURL_GLOBAL_DEFAULT); }
        ~CurlGlobal() { curl_global_cleanup(); }
    };

    static const CurlGlobal curlGlobal;
}

ApiWrapper::ScopedJsonTimeLimit::ScopedJsonTimeLimit (int seconds)
    : previous (jsonSecondsOnThisThread)
{
    jsonSecondsOnThisThread = juce::jmax (1, seconds);
}

ApiWrapper::ScopedJsonTimeLimit::~ScopedJsonTimeLimit()
{
    jsonSecondsOnThisThread = previous;
}

ApiWrapper::ScopedIdentity::ScopedIdentity (const juce::String& userIdToSend, const juce::String& tokenToSend)
    : userId (userIdToSend), token (tokenToSend), previous (identityOnThisThread)
{
    identityOnThisThread = this;
}

ApiWrapper::ScopedIdentity::~ScopedIdentity()
{
    identityOnThisThread = previous;
}

ApiWrapper::RequestLimits ApiWrapper::getRequestLimits()
{
    RequestLimits limits;
    limits.connectSeconds = connectSecondsLimit.load();
    limits.stallSeconds = stallSecondsLimit.load();
    limits.jsonSeconds = jsonSecondsLimit.load();
    limits.deadlineSeconds = deadlineSecondsLimit.load();
    limits.deadlineBytesPerSecond = deadlineBytesPerSecondLimit.load();
    return limits;
}

double ApiWrapper::secondsAllowedFor (juce::int64 bytes)
{
    if (jsonSecondsOnThisThread > 0)
        return jsonSecondsOnThisThread;

    return deadlineSecondsLimit.load() + (double) juce::jmax ((juce::int64) 0, bytes) / deadlineBytesPerSecondLimit.load();
}

void ApiWrapper::setRequestLimits (RequestLimits newLimits)
{
    connectSecondsLimit = juce::jmax (1, newLimits.connectSeconds);
    stallSecondsLimit = juce::jmax (1, newLimits.stallSeconds);
    jsonSecondsLimit = juce::jmax (1, newLimits.jsonSeconds);
    deadlineSecondsLimit = juce::jmax (1, newLimits.deadlineSeconds);
    deadlineBytesPerSecondLimit = juce::jmax (1, newLimits.deadlineBytesPerSecond);
}

//==============================================================================
juce::String ApiWrapper::getItem (const juce::String& model, const juce::String& id, int* status)
{
    std::string reply;
    getBytes (model + "/" + urlEncode (id), status, maxReplyBytes, reply);
    return textOf (reply);
}

juce::String ApiWrapper::getUserItems (const juce::String& model,
                                       const juce::String& userId,
                                       const juce::String& searchTerm,
                                       int* status)
{
    std::string reply;
    getBytes (userItemsPath (model, userId, searchTerm), status, maxReplyBytes, reply);
    return textOf (reply);
}

bool ApiWrapper::getEntryList (const juce::String& model,
                               const juce::String& userId,
                               const juce::String& searchTerm,
                               int* status,
                               std::string& reply)
{
    return getBytes (userItemsPath (model, userId, searchTerm), status, maxEntryListBytes, reply);
}

juce::String ApiWrapper::userItemsPath (const juce::String& model, const juce::String& userId, const juce::String& searchTerm)
{
    auto path = model + "/users/" + urlEncode (userId);

    if (searchTerm.isNotEmpty())
        path << "/search/" << urlEncode (searchTerm);

    return path;
}

bool ApiWrapper::getBytes (const juce::String& path, int* status, juce::int64 maxBytes, std::string& reply)
{
    reply.clear();
    const juce::URL url (apiBaseUrl() + path);
    const auto headers = JsonHeaders::make();

    // The request log's own words for every GET, whichever call made it.
    logApiMessage ("GET Request (ApiWrapper::getFromModel) : \nURL: " + url.toString (true)
                   + "\nHeaders: " + headers.logged + "\n",
                   headers.user.secrets);

    auto exchange = exchangeJson (url, false, headers.sent, "GET", maxBytes);

    if (status != nullptr)
        *status = exchange.status;

    if (! exchange.replied)
    {
        logApiMessage ("*** The input stream could not be opened for this URL!\n", headers.user.secrets);
        return false;
    }

    const auto logged = loggedReplyOf (exchange.reply, exchange.contentType);
    logApiMessage ("HTTP Status: " + statusText (status)
                   + "\nServer response: " + logged.text + "\n\n\n",
                   headers.user.secrets, logged);

    // An ended session's answer is a few dozen bytes: a long list is never made into text for it.
    headers.user.noteAnswer (exchange.status, exchange.reply.size() <= 4096 ? textOf (exchange.reply) : juce::String());
    reply = std::move (exchange.reply);
    return true;
}

juce::String ApiWrapper::deleteFromModel (const juce::String& model, const juce::String& id, int* status)
{
    const juce::URL url (apiBaseUrl() + model + "/" + urlEncode (id));
    const auto headers = JsonHeaders::make();
    const auto exchange = exchangeJson (url, false, headers.sent, "DELETE");

    if (status != nullptr)
        *status = exchange.status;

    if (! exchange.replied)
        return {};

    const auto replyText = textOf (exchange.reply);
    const auto reply = LoggedReply::of (replyText, exchange.contentType);
    logApiMessage ("DELETE Request (ApiWrapper::deleteFromModel): \nURL: " + url.toString (true)
                   + "\nId: " + headers.user.idLine
                   + "\nToken: " + headers.user.loggedTokenLine
                   + "\nHTTP Status: " + statusText (status)
                   + "\nServer response: " + reply.text + "\n\n\n",
                   headers.user.secrets, reply);

    headers.user.noteAnswer (exchange.status, replyText);
    return replyText;
}

juce::String ApiWrapper::sendJson (const juce::String& path,
                                   const juce::String& json,
                                   bool usePut,
                                   int* status,
                                   int batchId)
{
    const auto url = juce::URL (apiBaseUrl() + path).withPOSTData (json);
    const auto headers = JsonHeaders::make (batchId);
    const juce::String verb (usePut ? "PUT" : "POST");
    const auto exchange = exchangeJson (url, true, headers.sent, verb);

    if (status != nullptr)
        *status = exchange.status;

    if (! exchange.replied)
        return {};

    const auto replyText = textOf (exchange.reply);
    const auto reply = LoggedReply::of (replyText, exchange.contentType);
    logApiMessage (verb + " Request (ApiWrapper::sendJson) : \nURL: " + url.toString (true) + "\n"
                   + "Target: " + path
                   + "\nHeaders: " + headers.logged
                   + "\nJSON Content: " + json
                   + "\nHTTP Status: " + statusText (status)
                   + "\nServer response: " + reply.text + "\n\n\n",
                   headers.user.secrets, reply);

    headers.user.noteAnswer (exchange.status, replyText);
    return replyText;
}

//==============================================================================
juce::String ApiWrapper::sendMultipartFormdata (const juce::String& path,
                                                bool withUserHeaders,
                                                StringPairList textParts,
                                                StringPairList fileParts,
                                                juce::StringPairArray urlParameters,
                                                int* status)
{
    if (curl == nullptr)
        return {};

    auto url = juce::URL (apiBaseUrl() + path);

    if (urlParameters.size() > 0)
        url = url.withParameters (urlParameters);

    const auto address = url.toString (true);

    juce::StringArray headerLines { "Content-Type: multipart/form-data" };
    auto loggedHeaderLines = headerLines;
    SecretRedaction::Found secrets;
    UserHeaders user;

    if (withUserHeaders)
    {
        user = UserHeaders::read();
        headerLines.add (user.idLine);
        headerLines.add (user.tokenLine);
        loggedHeaderLines.add (user.idLine);
        loggedHeaderLines.add (user.loggedTokenLine);
        secrets = user.secrets;
    }

    if (! curl->setUrl (address))
    {
        curl->reset();
        return {};
    }

    bool formBuilt = curl->setHeaders (headerLines);
    juce::String formData;

    for (const auto& [name, value] : textParts)
    {
        formBuilt = formBuilt && curl->addTextPart (name, value);
        // The password is held only as long as its request.
        (name == "password" ? secrets.unkept : secrets.kept).addArray (SecretRedaction::secretsOfFormPart (name, value));
        formData << name << " : "
                 << (SecretRedaction::isSecretFormPart (name) ? SecretRedaction::placeholder() : value)
                 << " ;\n";
    }

    for (const auto& [name, filePath] : fileParts)
    {
        formBuilt = formBuilt && curl->addFilePart (name, filePath);
        formData << name << " : " << filePath << " ;\n";
    }

    // The parts are copied into the form; drop this copy of any password now.
    textParts.clear();

    if (! formBuilt || ! curl->setForm() || ! curl->perform())
    {
        // The service may have had the password all the same, and a later
        // reply may repeat it.
        AppLog::getInstance().addSecrets (secrets);
        curl->reset();
        return {};
    }

    const auto code = curl->getResponseCode();

    if (status != nullptr)
        *status = (int) code;

    const auto reply = isRedirect (code) ? juce::String() : curl->getResponse();
    const auto contentType = curl->getContentType();
    curl->reset();

    const auto logged = LoggedReply::of (reply, contentType);
    logApiMessage ("POST Request (ApiWrapper::sendMultipartFormdata) : \nURL: " + address
                   + "\nHeaders: " + loggedHeaderLines.joinIntoString (";")
                   + "\nHTTP Status: " + statusText (status)
                   + "\nForm Data: " + formData
                   + "\nServer response: " + logged.text + "\n\n\n",
                   secrets, logged);

    if (withUserHeaders)
        user.noteAnswer ((int) code, reply);

    return reply;
}

juce::String ApiWrapper::login (const juce::String& email, const juce::String& password, int* status)
{
    return sendMultipartFormdata ("account/login", false,
                                  partsOf ({ { "email", email }, { "password", password } }),
                                  {}, {}, status);
}

juce::String ApiWrapper::checkSession (const juce::String& userId, const juce::String& token, int* status)
{
    return sendMultipartFormdata ("account/check", false,
                                  partsOf ({ { "user_id", userId }, { "token", token } }),
                                  {}, {}, status);
}

juce::String ApiWrapper::logout (const juce::String& userId, const juce::String& token, int* status)
{
    return sendMultipartFormdata ("account/logout", false,
                                  partsOf ({ { "user_id", userId }, { "token", token } }),
                                  {}, {}, status);
}

juce::String ApiWrapper::sendLog (const juce::String& logFile, int* status)
{
    return sendMultipartFormdata ("log", true, {}, partsOf ({ { "log", logFile } }), {}, status);
}

juce::String ApiWrapper::sendRin (const juce::String& rinFile,
                                  const juce::String& partName,
                                  const juce::String& partValue,
                                  int* status)
{
    return sendMultipartFormdata ("rin", true, partsOf ({ { partName, partValue } }), partsOf ({ { "rin", rinFile } }), {}, status);
}

juce::String ApiWrapper::sendImage (const juce::String& imageFile,
                                    const juce::String& partName,
                                    const juce::String& partValue,
                                    const juce::String& pathHash,
                                    const ImageAttribution& attribution,
                                    int* status)
{
    auto textParts = partsOf ({ { partName, partValue } });

    if (pathHash.isNotEmpty())
        textParts.add ({ "path_hash", pathHash });

    juce::StringPairArray parameters;

    if (attribution.text.isNotEmpty())
    {
        parameters.set ("attribution", attribution.text);
        parameters.set ("attribution_link", attribution.link);
    }

    return sendMultipartFormdata ("images", true, textParts, partsOf ({ { "image", imageFile } }), parameters, status);
}

//==============================================================================
juce::String ApiWrapper::urlEncode (const juce::String& text)
{
    static constexpr const char* hexDigits = "0123456789ABCDEF";

    const auto* bytes = text.toRawUTF8();
    juce::MemoryOutputStream out;

    for (auto* p = reinterpret_cast<const unsigned char*> (bytes); *p != 0; ++p)
    {
        const auto c = *p;

        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~')
        {
            out.writeByte ((char) c);
        }
        else
        {
            out.writeByte ('%');
            out.writeByte (hexDigits[c >> 4]);
            out.writeByte (hexDigits[c & 15]);
        }
    }

    return out.toUTF8();
}

//==============================================================================
bool ApiWrapper::readReplyText (juce::WebInputStream& stream, juce::String& text, StreamDeadline* deadline)
{
    std::string bytes;

    if (! readReplyBytes (stream, bytes, maxReplyBytes, deadline))
        return false;

    text = textOf (bytes);
    return true;
}

bool ApiWrapper::readReplyBytes (juce::WebInputStream& stream, std::string& bytes, juce::int64 maxBytes, StreamDeadline* deadline)
{
    bytes.clear();

    // A reply that announces more than the limit is refused unread.
    if (stream.getTotalLength() > maxBytes)
        return false;

    // JUCE's read waits until the buffer is full, and after every read moves
    // the rest of what libcurl received to the front of its block. Reads of
    // 256 KiB keep those moves few on a long reply, and still let the deadline
    // hear of the bytes in time: at the slowest pace it allows, 4 KiB a
    // second, one fills in 64 s, within its two minutes' head start. A reply
    // that announces its length is read into a block of that size, with room
    // for a parser's padding; the others double as they grow.
    constexpr size_t readSize = 256 * 1024;

    if (const auto announced = stream.getTotalLength(); announced > 0)
        bytes.reserve ((size_t) announced + paddingBytes);

    for (;;)
    {
        const auto before = bytes.size();

        // The padding of an announced reply is left for the read that finds
        // its end, so that the block is never copied.
        if (bytes.capacity() - before < paddingBytes)
            bytes.reserve (juce::jmax (before + readSize, bytes.capacity() * 2));

        const auto chunk = juce::jmin (readSize, bytes.capacity() - before);
        bytes.resize (before + chunk);
        const auto count = stream.read (bytes.data() + before, (int) chunk);
        bytes.resize (before + (size_t) juce::jmax (0, count));

        if (count <= 0)
            break;

        if ((juce::int64) bytes.size() > maxBytes)
            return false;

        if (deadline != nullptr)
            deadline->allowFor ((juce::int64) bytes.size());
    }

    return ! stream.isError();
}
