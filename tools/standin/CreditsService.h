#pragma once

#include "RawRequest.h"
#include "Reply.h"

#include <map>
#include <mutex>
#include <optional>
#include <random>

//==============================================================================
/** The service side of the stand-in: accounts and sessions, batches, recordings
    with their RIN files and images, releases, professionals, entry flags,
    deletions, download links and the files behind them, the log upload, and the
    version and maintenance replies. All state lives in memory. */
class CreditsService
{
public:
    /** Where a request goes: the endpoint's name, as tests name it, and the
        values taken from its path. */
    struct Route
    {
        std::string name;
        std::vector<std::string> values;
        bool methodAllowed = true;

        /** "METHOD name" and "name": the keys that failure instructions match. */
        std::vector<std::string> keys (const std::string& method) const;
    };

    struct AccountDetails
    {
        std::string email;
        std::string password;
        std::string firstName;
        std::string lastName;
        std::string imagePath;
        std::string thumbnailPath;
    };

    CreditsService();

    /** The stand-in's own address ("http://127.0.0.1:PORT/"), used in download links. */
    void setOwnAddress (const std::string& rootAddress);

    static Route route (const std::string& method, const std::vector<std::string>& segments);

    Reply handle (const Route& route, const RawRequest& request);

    /** Adds an account; returns its user id. Throws std::invalid_argument for an
        empty or already known e-mail address or an empty password. Accounts from
        the command line survive a reset. */
    long addAccount (const AccountDetails& details, bool survivesReset);

    /** Opens a session for an account as a log-in would; returns (user id, token). */
    std::optional<std::pair<std::string, std::string>> openSession (const std::string& email);

    /** Ends the open sessions of an account (of every account when email is
        empty), as the service does when a session expires: requests that
        name one are answered with {"response_code": 401, "response_message":
        "Session expired"}, under the status 401, or under 200 when
        answerWithOk. Returns how many sessions ended. */
    int endSessions (const std::string& email, bool answerWithOk);

    /** Whether the request names an open session: in its user headers, or in
        the "user_id" and "token" parts of its form. */
    bool namesAnOpenSession (const RawRequest&) const;

    /** Everything stored, file bytes in Base64, for byte-level assertions. */
    Json storeToJson() const;

    /** 40 hex digits from the system's random source: tokens and secrets
        that must not be guessable. */
    static std::string newSecret();

    /** Publishes a label's catalogue for the account with that e-mail address at
        once, for tests of large accounts: count recordings, each with
        creditsEach credits drawn from a pool of participants, ten to a
        release. Returns the number of recordings the account has then, or
        nothing when there is no such account. */
    std::optional<size_t> seedCatalogue (const std::string& email, int count, int creditsEach);

    /** Back to the state after start-up: only the command-line accounts remain. */
    void reset();

private:
    //==============================================================================
    struct Account
    {
        long id = 0;
        AccountDetails details;
        bool survivesReset = false;
    };

    struct Session
    {
        long userId = 0;
        std::string portalToken;
    };

    /** The answer to a request that names an ended session, or none. */
    std::optional<Reply> endedSessionAnswer (const RawRequest& request) const;

    struct StoredFile
    {
        std::string fileName;
        std::string contentType;
        std::string data;
        std::string uploadedAt;
    };

    struct Party
    {
        long id = 0;
        std::string hashid;
        std::string kind;
        Json fields;
    };

    struct Credit
    {
        long partyId = 0;
        std::string role;
    };

    struct Track
    {
        long recordingId = 0;
        std::string trackNumber;
        std::string discNumber;
    };

    struct Release
    {
        long id = 0;
        std::string hashid;
        long ownerId = 0;
        Json fields;
        int isSearchable = 1;
        int isViewable = 1;
        int isPublic = 1;
        int isLocked = 0;
        std::vector<Track> tracks;
        std::string createdAt;
    };

    struct Recording
    {
        long id = 0;
        std::string hashid;
        long ownerId = 0;
        long batchId = 0;
        Json fields;
        int isSearchable = 1;
        int isPublic = 1;
        int isLocked = 0;
        int isViewable = 1;
        std::vector<Credit> professionals;
        std::vector<Credit> organizations;
        std::vector<std::string> equipment;
        std::optional<StoredFile> rin;
        std::string createdAt;
        std::string updatedAt;
    };

    struct Image
    {
        long id = 0;
        std::string ownerKind;
        std::string ownerHashid;
        std::string pathHash;
        std::string attribution;
        std::string attributionLink;
        StoredFile file;
    };

    struct Upload
    {
        long userId = 0;
        StoredFile file;
    };

    struct DownloadLink
    {
        std::string kind;
        std::string hashid;
    };

    //==============================================================================
    Reply login (const RawRequest&);
    /** The session that a form's "user_id" and "token" parts name, or end(). */
    std::map<std::string, Session>::iterator formSession (const RawRequest&);
    static Reply sessionExpired();
    Reply checkSession (const RawRequest&);
    Reply logout (const RawRequest&);
    Reply user (const std::string& id);
    Reply receiveLog (const Account&, const RawRequest&);
    Reply newBatch();
    Reply uploadRecording (const Account&, const RawRequest&);
    Reply receiveRin (const Account&, const RawRequest&);
    Reply receiveImage (const Account&, const RawRequest&);
    Reply listRecordings (const Account&, const Route&);
    Reply updateFlag (const Account&, const RawRequest&, bool isRelease, const std::string& id);
    Reply deleteRecording (const Account&, const std::string& id);
    Reply deleteRelease (const Account&, const std::string& id);
    Reply getRelease (const std::string& hashid);
    Reply createRelease (const Account&, const RawRequest&);
    Reply rinLink (const Account&, const std::string& id);
    Reply archiveLink (const Account&, const std::string& hashid);
    Reply publicProfessional (const std::string& id);
    Reply serveFile (const Route&);
    static Reply sitePage (const std::string& name);
    Reply version();
    Reply maintenance();

    //==============================================================================
    const Account* signedInUser (const RawRequest&) const;
    bool isOpenSession (const std::string& userId, const std::string& token) const;
    Account* accountWithEmail (const std::string& email);
    Account* accountWithId (long id);
    Json userJson (const Account&, const Session&) const;
    /** Everything stored of a recording, for the store's view. */
    Json recordingJson (const Recording&) const;
    /** A recording as the entry list sends it. */
    Json entryJson (const Recording&) const;
    /** The same with the releases it is on and its track on each, in the
        order of the releases, as entryJson finds them. */
    using ReleaseTracks = std::vector<std::pair<const Release*, const Track*>>;
    Json entryJson (const Recording&, const ReleaseTracks&) const;
    /** The releases of every recording, in one pass over the releases. */
    std::map<long, ReleaseTracks> releasesByRecording() const;
    /** The reply to a recording upload. */
    Json uploadReplyJson (const Recording&) const;
    Json partyJson (const Credit&, const std::vector<std::string>& keys) const;
    Json creditJson (const Credit&) const;
    static void addReleaseFlags (Json&, const Release&);
    Json releaseOfRecordingJson (const Release&, const Track&) const;
    Json releaseJson (const Release&) const;
    Recording* recordingWithHashid (const std::string& hashid);
    Recording* recordingWithId (long id);
    Release* releaseWithId (long id);
    Release* releaseWithHashid (const std::string& hashid);
    Party* partyWithHashid (const std::string& hashid);
    std::string newHashid();
    std::string downloadLink (const std::string& kind, const std::string& hashid, const std::string& fileName);

    //==============================================================================
    mutable std::mutex lock;
    std::string ownAddress;
    std::mt19937_64 hashidRandom;

    std::vector<Account> accounts;
    long nextUserId = 1001;
    std::map<std::string, Session> sessions;

    // Token of an ended session -> whether it is answered with the status 200.
    std::map<std::string, bool> endedSessions;
    long lastBatchId = 0;
    std::map<long, Recording> recordings;
    long nextRecordingId = 1;
    std::map<long, Release> releases;
    long nextReleaseId = 1;
    std::map<long, Party> parties;
    std::map<std::string, long> partyByName;
    long nextPartyId = 1;
    std::vector<Image> images;
    long nextImageId = 1;
    std::vector<Upload> logs;
    std::map<std::string, DownloadLink> downloads;
};
