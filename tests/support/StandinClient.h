#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <utility>
#include <vector>

//==============================================================================
/** Drives a running vellum-standin through its test control endpoints under
    "/__", on 127.0.0.1 only: reads the journal of the requests it received,
    gives failure instructions, scripts answers, adds accounts and sessions,
    reads what it stored, and resets it. Every call that the stand-in refuses
    throws std::runtime_error, so a broken set-up fails the test loudly.

    Bytes (bodies, parts, stored files) come back as std::string. */
class StandinClient
{
public:
    using HeaderList = std::vector<std::pair<std::string, std::string>>;

    /** One part of a multipart form, as it stood on the wire. */
    struct Part
    {
        std::string name;
        std::string fileName;
        bool hasFileName = false;
        std::string contentType;
        HeaderList headers;
        std::string data;
    };

    /** One request that reached the service side, exactly as it was sent. */
    struct Request
    {
        long sequence = 0;
        std::string endpoint;     // "batch", "surge/recordings", "files", ... or "unknown"
        std::string method;
        std::string target;       // raw path and query, as on the request line
        std::string path;
        std::string query;
        std::string version;
        HeaderList headers;       // in the order they were sent
        bool headersCutShort = false; // only the first headers were kept: a client without a session
        std::string body;         // de-chunked body bytes
        bool bodyCutShort = false; // only part of the body (and parts) was kept: a client without a session
        bool multipart = false;
        std::vector<Part> parts;  // in the order they were sent

        bool finished = false;
        int status = 0;           // the status written back; 0 when none was
        bool cutShort = false;    // the connection was closed without the whole reply
        std::string reply;        // the reply body as written (at most 1 MiB)

        /** The first header of that name, compared ignoring case; empty when absent. */
        std::string header (const std::string& name) const;
        bool hasHeader (const std::string& name) const;
        int headerCount (const std::string& name) const;
        std::vector<std::string> headerNames() const;

        /** The first part of that name, or null. */
        const Part* part (const std::string& name) const;
    };

    /** What to do instead of the normal answer to one call of an endpoint.
        An endpoint is named "METHOD name" ("PUT recordings") or by its name
        alone ("recordings"), which counts the calls of every method. */
    struct Failure
    {
        std::string endpoint;
        int call = 1;                 // 1: the next call of that endpoint, 2: the one after, ...
        int status = 0;               // 0 keeps the normal reply (for a delay or a cut)
        std::string body;
        std::string contentType = "application/json";
        HeaderList headers;
        bool hold = false;            // hold the request until release(), then do the rest
        int delayMs = 0;
        bool closeConnection = false; // close without writing any reply
        long long truncateBodyAt = -1; // send only this many body bytes, then close
        bool handleFirst = false;     // the service keeps what the request carries before the above act
    };

    struct Session
    {
        std::string userId;
        std::string token;
    };

    /** A file as the stand-in stored it. */
    struct StoredFile
    {
        std::string fileName;
        std::string contentType;
        std::string data;
        std::string ownerKind;       // images: "recording" or "album"
        std::string ownerHashid;
        std::string pathHash;
        std::string attribution;
        std::string attributionLink;
    };

    /** The stand-in on that port, steered with the control secret it was started with. */
    StandinClient (int port, std::string controlSecret);

    int port() const { return portNumber; }
    std::string baseUrl() const;   // "http://127.0.0.1:PORT/", the service root
    std::string apiUrl() const;    // baseUrl() + "api/"

    //==============================================================================
    std::vector<Request> journal (long afterSequence = 0) const;

    /** The journal's requests of one endpoint ("rin", or "POST rin"). */
    std::vector<Request> journalFor (const std::string& endpoint) const;

    /** Waits until the journal holds at least `calls` requests of the
        endpoint; true when they came, false when the bound ran out (a
        normal build's time, see WaitBounds). On the message thread it runs
        the message loop meanwhile, so what the test started there goes on.
        Assert its result: a test must not go on as if the call had come. */
    bool waitForCall (const std::string& endpoint, size_t calls = 1, int timeoutMs = 20000) const;
    void clearJournal();

    //==============================================================================
    void inject (const Failure& failure);
    void failNext (const std::string& endpoint, int callNumber, int status, const std::string& body);
    void closeConnectionOn (const std::string& endpoint, int callNumber = 1);

    /** Holds that call of the endpoint, with nothing written back, until
        release() (or a reset): the request stays under way for as long as
        the test needs, however slow the machine. Released, it is answered as
        usual, or, when dropOnRelease, its connection is closed unanswered and
        the service does nothing with it. */
    void holdNext (const std::string& endpoint, int callNumber = 1, bool dropOnRelease = false);

    /** Lets the held requests of the endpoint go on (every held request for
        an empty name); returns how many were held. */
    int release (const std::string& endpoint = {});

    void truncateNext (const std::string& endpoint, int callNumber, long long bodyBytes);
    void redirectNext (const std::string& endpoint, int callNumber, const std::string& location, int status = 302);
    void clearFailures();

    /** A standing answer that replaces the endpoint's reply until cleared or
        reset; its body goes out byte for byte, also when it is no UTF-8. */
    void setAnswer (const std::string& endpoint, int status, const std::string& body, const HeaderList& headers = {});

    /** A standing answer whose body is unit repeated times over: a body of
        tens of megabytes that the stand-in makes itself, so that arranging
        it costs no more than any other answer. */
    void setRepeatedAnswer (const std::string& endpoint, int status, const std::string& unit, long long times);
    /** A standing answer of a web page (text/html) for one of the site's pages. */
    void setPageAnswer (const std::string& endpoint, const std::string& html);
    void setVersionReply (int status, const std::string& body);
    void setMaintenanceStatus (int status, const std::string& body = "{}");
    void clearAnswers();

    //==============================================================================
    /** Adds an account; returns its user id. */
    long addAccount (const std::string& email, const std::string& password,
                     const std::string& firstName = {}, const std::string& lastName = {},
                     const std::string& imagePath = {}, const std::string& thumbnailPath = {});

    /** Signs an account in without the log-in form, for tests of requests that
        need a session. */
    Session openSession (const std::string& email);

    /** Ends the sessions of an account (of all accounts for an empty
        e-mail address) as the service does when they expire; later requests
        naming them are answered with "response_code" 401 under the status
        answerStatus (401 or 200). Returns how many ended. */
    int endSessions (const std::string& email, int answerStatus = 401);

    /** Publishes a label's catalogue for the account at once: recordings of
        creditsEach credits, ten to a release. Returns how many recordings
        the account has then. */
    int seedCatalogue (const std::string& email, int recordings, int creditsEach);

    /** Everything the stand-in stored, as JSON (file bytes in Base64). */
    juce::var store() const;

    /** The RIN file stored for a recording; throws when there is none. */
    StoredFile rinFileOf (const std::string& recordingHashid) const;
    std::vector<StoredFile> images() const;
    std::vector<StoredFile> logs() const;

    /** Forgets everything but the accounts from its command line. */
    void reset();

    /** Asks the stand-in to stop. */
    void stop();

    static std::string decodeBase64 (const juce::String& text);

private:
    juce::var call (const std::string& method, const std::string& path, const std::string& body = {}) const;

    int portNumber;
    std::string secret;
};
