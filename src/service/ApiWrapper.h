#pragma once

#include "service/StringPairList.h"
#include "service/ImageAttribution.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string>

class StreamDeadline;

/** The program's only client of the service's API.

    The JSON requests (GET, POST, PUT, DELETE) are static and may be called
    from any thread; the multipart form posts belong to an object, which owns
    one libcurl handle for its whole life and is used by one thread at a time.
    Every request runs on the calling thread, returns the reply text (empty
    when no reply was read), reports the HTTP status through the optional
    status pointer and writes its entries to the request log.

    Every request carries the user's identity or another secret, so none of
    them follows a redirect: a redirect answer is a failed request whose reply
    is dropped. Each has a connection time-out, a stall limit and a deadline
    for the whole request, and ends early when the calling juce::Thread is
    asked to exit.

    The user headers are those of the session of this run (UserSession);
    before the first log-in of a run they come from the session file, whose
    error ("Could not create session file") is not caught here and reaches
    the caller. A request that the service answers as one of an ended
    session is reported to UserSession. */
class ApiWrapper
{
public:
    ApiWrapper();
    ~ApiWrapper();

    //==============================================================================
    /** GET of the API base, model, "/" and the percent-encoded id: one item
        ("albums/<hashid>", "users/first-time"), or with an empty id the
        model's own address ("batch/"). */
    static juce::String getItem (const juce::String& model, const juce::String& id, int* status = nullptr);

    /** GET of the API base, model, "/users/", the percent-encoded user id
        and, when searchTerm is not empty, "/search/" and the percent-encoded
        term: the user's own items of that model. */
    static juce::String getUserItems (const juce::String& model,
                                      const juce::String& userId,
                                      const juce::String& searchTerm = {},
                                      int* status = nullptr);

    /** DELETE of the API base, model, "/" and the percent-encoded id. */
    static juce::String deleteFromModel (const juce::String& model,
                                         const juce::String& id,
                                         int* status = nullptr);

    /** POST, or PUT when usePut, of json to the API base followed by path.
        A batchId other than 0 adds the header Publisher-Batch-Id. The caller
        percent-encodes any id inside path. */
    static juce::String sendJson (const juce::String& path,
                                  const juce::String& json,
                                  bool usePut = false,
                                  int* status = nullptr,
                                  int batchId = 0);

    //==============================================================================
    /** POSTs a multipart form to the API base followed by path: the text parts,
        then the file parts, in list order, with urlParameters in the query.
        When the post does not complete, the reply is empty, status keeps the
        caller's value and nothing is logged. */
    juce::String sendMultipartFormdata (const juce::String& path,
                                        bool withUserHeaders,
                                        StringPairList textParts,
                                        StringPairList fileParts,
                                        juce::StringPairArray urlParameters,
                                        int* status = nullptr);

    juce::String login (const juce::String& email, const juce::String& password, int* status = nullptr);
    juce::String checkSession (const juce::String& userId, const juce::String& token, int* status = nullptr);
    juce::String logout (const juce::String& userId, const juce::String& token, int* status = nullptr);

    /** Uploads the file at logFile as the file part "log". */
    juce::String sendLog (const juce::String& logFile, int* status = nullptr);

    /** Uploads a RIN file as the file part "rin" with one text part. */
    juce::String sendRin (const juce::String& rinFile,
                          const juce::String& partName,
                          const juce::String& partValue,
                          int* status = nullptr);

    /** Uploads an image as the file part "image" with one text part, then
        "path_hash" when pathHash is not empty. The attribution's text and
        link go into the query as "attribution" and "attribution_link", both
        only when the text is not empty. */
    juce::String sendImage (const juce::String& imageFile,
                            const juce::String& partName,
                            const juce::String& partValue,
                            const juce::String& pathHash,
                            const ImageAttribution& attribution,
                            int* status = nullptr);

    /** False when libcurl gave no handle; such a wrapper sends no form posts. */
    bool hasCurlSession() const noexcept { return curl != nullptr; }

    //==============================================================================
    /** Percent-encoding of one path segment: the UTF-8 bytes of the text, with
        ASCII letters, digits and "-", ".", "_", "~" kept and every other byte
        written as "%" and two upper-case hexadecimal digits. */
    static juce::String urlEncode (const juce::String& text);

    //==============================================================================
    /** How long a request may wait. A slow service must not hold a worker, and
        with it the program's shutdown, for ever. */
    struct RequestLimits
    {
        /** Form posts: time allowed to connect. */
        int connectSeconds = 15;

        /** Form posts: the transfer ends when below 1 byte per second arrives
            for this long. */
        int stallSeconds = 60;

        /** JSON requests: JUCE's stream uses one value both to connect and to
            end a transfer that stays below 100 bytes per second for as long. */
        int jsonSeconds = 30;

        /** Every request, downloads included, ends at its deadline however
            its bytes trickle in: this long after it started... */
        int deadlineSeconds = 120;

        /** ...and one second later for every this many bytes that it sends
            or that have arrived, so that a large upload or download on a slow
            line has its time: a 5 MB cover on a 24 kbit/s line needs more
            than 4 KiB a second allows. The stall limits still end a dead
            line, and the user who wants to stop has Cancel. */
        int deadlineBytesPerSecond = 1024;
    };

    static RequestLimits getRequestLimits();

    /** The seconds that a request which sends or receives this many bytes may
        take from its start. Within a ScopedJsonTimeLimit, that limit alone. */
    static double secondsAllowedFor (juce::int64 bytes);

    /** For its lifetime, the JSON requests of the calling thread wait at most
        the given number of seconds, in all, whatever the process-wide limits
        say. For a request that must not hold the message thread for long. */
    class ScopedJsonTimeLimit
    {
    public:
        explicit ScopedJsonTimeLimit (int seconds);
        ~ScopedJsonTimeLimit();

    private:
        int previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedJsonTimeLimit)
    };

    /** For its lifetime, the requests of the calling thread carry this user
        id and token instead of those of the session of the moment: a request
        made for one session never goes out in the next user's. */
    class ScopedIdentity
    {
    public:
        ScopedIdentity (const juce::String& userId, const juce::String& token);
        ~ScopedIdentity();

        const juce::String userId;
        const juce::String token;

    private:
        const ScopedIdentity* previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedIdentity)
    };

    /** Changes the limits of every later request of the process. */
    static void setRequestLimits (RequestLimits newLimits);

    /** libcurl's global set-up, done once per process before the first
        request; its clean-up runs once when the process ends. */
    static void initialiseCurl();

    /** The list of the user's published entries (see getUserItems), as the
        bytes of the reply, which may be up to maxEntryListBytes. False when
        no reply was read. */
    static bool getEntryList (const juce::String& model,
                              const juce::String& userId,
                              const juce::String& searchTerm,
                              int* status,
                              std::string& reply);

    /** A reply larger than this is a failed request: no answer of the
        service comes near it, and a hostile server must not fill memory. */
    static constexpr juce::int64 maxReplyBytes = 64 * 1024 * 1024;

    /** The entry list is the one reply that grows with the account: a
        label's 20,000 recordings of 20 credits each take some 155 MB. */
    static constexpr juce::int64 maxEntryListBytes = 256 * 1024 * 1024;

    /** Room left after the bytes of a reply that announced its length, so
        that a parser reading ahead in wide blocks needs no copy. */
    static constexpr size_t paddingBytes = 64;

    /** Reads a whole reply of at most maxReplyBytes; false for a larger one
        or one cut short. The deadline, when given, is told of every byte that
        arrives. */
    static bool readReplyText (juce::WebInputStream& stream, juce::String& text, StreamDeadline* deadline = nullptr);

    /** The same as bytes, of at most maxBytes. */
    static bool readReplyBytes (juce::WebInputStream& stream, std::string& bytes, juce::int64 maxBytes, StreamDeadline* deadline = nullptr);

private:
    static juce::String userItemsPath (const juce::String& model, const juce::String& userId, const juce::String& searchTerm);

    /** GET of the API base followed by path. */
    static bool getBytes (const juce::String& path, int* status, juce::int64 maxBytes, std::string& reply);

    class CurlSession;
    std::unique_ptr<CurlSession> curl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApiWrapper)
};
