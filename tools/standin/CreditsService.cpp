/*
 * Keeps an in-memory credits service: accounts, sessions, recordings with their credited
 * professionals and organizations, releases, images, logs and download tokens, all guarded by one
 * mutex. route turns a method and path segments into a named Route with its captured values, and
 * handle checks that Route, answers tokens that endSessions ended, requires a signed-in user for
 * most names and passes each name to its own handler. Handlers check their input before changing
 * anything, keep plain structs in maps keyed by id, and answer with Json built by helpers such as
 * entryJson, recordingJson and releaseJson. handle, addAccount, openSession, endSessions, reset,
 * seedCatalogue and storeToJson take the lock themselves, while the helpers they call expect it to
 * be held already.
 */
#include "CreditsService.h"

#include "Base64.h"
#include "ZipWriter.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <set>
#include <stdexcept>

namespace
{
    // Text fields of a recording, in the order replies list them; the upload
    // body names them the same way, except for the three mapped below.
    const std::vector<std::string>& recordingTextKeys()
    {
        // Built once on first call. Uploads copy each of these keys out of the body, entry replies
        // write them back, and seeded recordings start with all of them blank, so a key added here
        // shows up in all three places.
        static const std::vector<std::string> keys {
            "artist_name", "title", "isrc", "iswc", "source_format", "source_samplerate",
            "source_bitdepth", "mix_format", "mix_samplerate", "mix_bitdepth", "contains_samples",
            "genre", "moods", "grid", "record_label", "is_explicit", "key_signature",
            "time_signature", "tempo", "date_mastered", "original_artist", "duration", "emails"
        };
        return keys;
    }

    // Every field stored for a professional or organization. creditJson lists all of them, and
    // uploadRecording copies exactly these from a new participant, so any other key a participant
    // carries in an upload is dropped.
    const std::vector<std::string>& partyKeys()
    {
        static const std::vector<std::string> keys {
            "name", "isni", "email", "address1", "address2", "city", "state", "post_code", "country",
            "rights_organization", "ipi_cae", "publisher", "birth_date", "participation_date",
            "manager", "notes", "apple_artist_id"
        };
        return keys;
    }

    // Fields of a release. Uploads and createRelease copy these from the album object; an upload
    // that joins an existing release fills only those still blank.
    const std::vector<std::string>& releaseKeys()
    {
        static const std::vector<std::string> keys {
            "album_title", "artist_name", "release_date", "notes", "upc_ean", "catalog_id", "primary_image"
        };
        return keys;
    }

    // What the entry list sends of a participant; the upload reply adds the
    // credit's role and what the uploader needs to refer to the participant.
    const std::vector<std::string>& entryParticipantKeys()
    {
        // Unlike partyKeys, leaves out manager, notes and apple_artist_id.
        static const std::vector<std::string> keys {
            "name", "isni", "address1", "address2", "city", "state", "post_code", "country",
            "rights_organization", "email", "ipi_cae", "publisher", "birth_date", "participation_date"
        };
        return keys;
    }

    const std::vector<std::string>& uploadedParticipantKeys()
    {
        // role and hashid are not stored fields: partyJson takes them from the credit and from the
        // party.
        static const std::vector<std::string> keys {
            "name", "isni", "address1", "address2", "city", "state", "post_code", "country",
            "rights_organization", "email", "ipi_cae", "publisher", "birth_date", "role",
            "participation_date", "manager", "notes", "apple_artist_id", "hashid"
        };
        return keys;
    }

    // What the entry list sends of a release the recording is on.
    const std::vector<std::string>& entryReleaseKeys()
    {
        // A subset of releaseKeys, without upc_ean and catalog_id.
        static const std::vector<std::string> keys {
            "album_title", "artist_name", "release_date", "notes", "primary_image"
        };
        return keys;
    }

    // 16 * 1024 * 1024 = 16777216 bytes, the 16384 kilobytes named in the 413 messages. A file of
    // exactly this size still passes, since the checks use >.
    constexpr size_t maximumFileSize = 16 * 1024 * 1024;

    // null gives an empty text and a boolean gives "1" or "0", matching how flags arrive as text;
    // numbers, arrays and objects are written out by dumpJson.
    std::string textOf (const Json& value)
    {
        if (value.is_null())
            return {};

        if (value.is_string())
            return value.get<std::string>();

        if (value.is_boolean())
            return value.get<bool>() ? "1" : "0";

        return dumpJson (value);
    }

    // Empty both when object is not a JSON object and when it lacks key, so callers can test
    // .empty() for a missing, null or blank field alike.
    std::string textOf (const Json& object, const std::string& key)
    {
        return object.is_object() && object.contains (key) ? textOf (object[key]) : std::string();
    }

    // Flags arrive as "1"/"0" texts; numbers and booleans are taken too.
    std::optional<int> flagOf (const Json& value)
    {
        if (value.is_boolean())
            return value.get<bool>() ? 1 : 0;

        // Any nonzero integer counts as set: 5 gives 1. Floating-point numbers fall through to
        // nullopt.
        if (value.is_number_integer())
            return value.get<long long>() != 0 ? 1 : 0;

        // Only these four texts are read; "yes", " 1" or "TRUE" give nullopt.
        if (value.is_string())
        {
            auto text = value.get<std::string>();
            if (text == "1" || text == "true") return 1;
            if (text == "0" || text == "false") return 0;
        }

        return std::nullopt;
    }

    // A missing key and an unreadable value both give fallback: {"is_public": "maybe"} with
    // fallback 1 yields 1.
    int flagOr (const Json& object, const std::string& key, int fallback)
    {
        if (! object.contains (key))
            return fallback;

        return flagOf (object[key]).value_or (fallback);
    }

    // Current UTC time as "YYYY-MM-DD HH:MM:SS", 19 characters plus the terminator, which fits the
    // 32-byte buffer; gmtime_r is the POSIX reentrant form that fills a caller's struct.
    std::string now()
    {
        auto time = std::time (nullptr);
        std::tm parts {};
        gmtime_r (&time, &parts);
        char text[32];
        std::strftime (text, sizeof (text), "%Y-%m-%d %H:%M:%S", &parts);
        return text;
    }

    std::string lowerCase (std::string text)
    {
        // Goes through unsigned char so bytes above 127 never reach tolower as negative values;
        // bytes of multi-byte UTF-8 letters are left as they are.
        std::transform (text.begin(), text.end(), text.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
        return text;
    }

    // Only the haystack is lower-cased here: the needle must already be lower case, which is why
    // listRecordings lower-cases its term once up front.
    bool contains (const std::string& haystack, const std::string& lowerNeedle)
    {
        return lowerCase (haystack).find (lowerNeedle) != std::string::npos;
    }

    // Keeps letters, digits and - . _ ~ and writes every other byte as % and two upper-case hex
    // digits, high nibble first: a space (0x20) becomes %20, so "a b.rin" becomes "a%20b.rin".
    std::string percentEncode (const std::string& text)
    {
        static const char* hex = "0123456789ABCDEF";
        std::string result;

        for (unsigned char c : text)
        {
            if (std::isalnum (c) || c == '-' || c == '.' || c == '_' || c == '~')
            {
                result.push_back ((char) c);
            }
            else
            {
                result.push_back ('%');
                result.push_back (hex[c >> 4]);
                result.push_back (hex[c & 15]);
            }
        }

        return result;
    }

    // A name for a file inside an archive: no folders, no control characters.
    std::string safeFileName (const std::string& name)
    {
        std::string result;

        for (unsigned char c : name)
            result.push_back (c < 32 || c == 127 || std::string ("/\\:*?\"<>|").find ((char) c) != std::string::npos ? '_' : (char) c);

        // A name that would be empty, "." or ".." falls back to "recording".
        return result.empty() || result == "." || result == ".." ? std::string ("recording") : result;
    }

    // Reads only plain decimal digits, one to 18 of them, which keeps the value below 10^18; "",
    // "-3", "12a" and any 19-digit text give -1, which the id lookups are then handed.
    long parseId (const std::string& text)
    {
        if (text.empty() || text.size() > 18 || ! std::all_of (text.begin(), text.end(), ::isdigit))
            return -1;

        return std::stol (text);
    }

    // A 200 download reply. The name goes through safeFileName, so a title holding a quote or
    // slash cannot end the quoted filename value early or name a folder.
    Reply fileReply (const std::string& data, const std::string& contentType, const std::string& fileName)
    {
        Reply reply { 200, data, contentType, {} };
        reply.headers.emplace_back ("Content-Disposition", "attachment; filename=\"" + safeFileName (fileName) + "\"");
        return reply;
    }

    // 422 in the form of a required-field error; field is inserted as given, so "album title"
    // reads with a space.
    Reply missingField (const std::string& field)
    {
        return Reply::error (422, "The " + field + " field is required.");
    }

    // The part's bytes, or nothing when the form has no part of that name.
    std::optional<std::string> partData (const RawRequest& request, const std::string& name)
    {
        // Distinguishes an absent part (nullopt) from a part sent empty (an empty text), which
        // login relies on to refuse both.
        if (auto* part = request.part (name))
            return part->data;

        return std::nullopt;
    }
}

//==============================================================================
std::vector<std::string> CreditsService::Route::keys (const std::string& method) const
{
    // Two lookup keys, most specific first: method "GET" on route users gives {"GET users",
    // "users"}.
    return { method + " " + name, name };
}

// Hashids come from a generator seeded once from random_device; they only need to be distinct,
// while tokens come from newSecret.
CreditsService::CreditsService()
    : hashidRandom (std::random_device {}())
{
}

// downloadLink joins this root directly to "files/", so it must end with '/' for the links to be
// well formed.
void CreditsService::setOwnAddress (const std::string& rootAddress)
{
    std::lock_guard<std::mutex> guard (lock);
    ownAddress = rootAddress;
}

// Maps a method and the path split into segments s to a Route: a name, the segments it captures,
// and whether the method is one that route takes. For example POST with s = {"api", "account",
// "login"} gives account/login, allowed; GET on the same path gives account/login with
// methodAllowed false, which handle answers with 405.
CreditsService::Route CreditsService::route (const std::string& requestMethod, const std::vector<std::string>& s)
{
    auto method = requestMethod == "HEAD" ? std::string ("GET") : requestMethod;
    auto n = s.size();

    // methodAllowed ends true when method equals any of the listed methods; HEAD has already
    // become GET above.
    auto make = [&] (const std::string& name, std::initializer_list<const char*> methods, std::vector<std::string> values = {})
    {
        Route r { name, std::move (values), false };
        for (auto m : methods)
            r.methodAllowed = r.methodAllowed || method == m;
        return r;
    };

    // Download links: values are the kind segment and the token. Further segments, such as the
    // encoded file name downloadLink appends, are ignored.
    if (n >= 3 && s[0] == "files" && (s[1] == "rin" || s[1] == "archives"))
        return make ("files", { "GET" }, { s[1], s[2] });

    // The two pages of the web site that the program shows or opens.
    if (n == 1 && (s[0] == "help" || s[0] == "account"))
        return make (s[0], { "GET" });

    // Unknown paths carry methodAllowed true so that handle answers 404, not 405.
    if (n < 2 || s[0] != "api")
        return { "unknown", {}, true };

    auto& a = s[1];

    if (a == "version" && n == 5)                                      return make ("version", { "GET" }, { s[2], s[3], s[4] });
    if (a == "maintenance" && n == 2)                                  return make ("maintenance", { "GET" });
    if (a == "account" && n == 3 && s[2] == "login")                   return make ("account/login", { "POST" });
    if (a == "account" && n == 3 && s[2] == "check")                   return make ("account/check", { "POST" });
    if (a == "account" && n == 3 && s[2] == "logout")                  return make ("account/logout", { "POST" });
    if (a == "users" && n == 3)                                        return make ("users", { "GET" }, { s[2] });
    if (a == "log" && n == 2)                                          return make ("log", { "POST" });
    // A path ending in a slash leaves an empty third segment, so api/batch and api/batch/ both
    // match.
    if (a == "batch" && (n == 2 || (n == 3 && s[2].empty())))          return make ("batch", { "GET" });
    if (a == "surge" && n == 3 && s[2] == "recordings")                return make ("surge/recordings", { "POST" });
    if (a == "rin" && n == 2)                                          return make ("rin", { "POST" });
    if (a == "rin" && n == 4 && s[2] == "recording")                   return make ("rin/recording", { "GET" }, { s[3] });
    if (a == "rin" && n == 4 && s[2] == "album")                       return make ("rin/album", { "GET" }, { s[3] });
    if (a == "images" && n == 2)                                       return make ("images", { "POST" });
    if (a == "recordings" && n == 4 && s[2] == "users")                return make ("recordings", { "GET" }, { s[3] });
    // The search form adds the term as a second value; listRecordings treats values[1] as
    // optional.
    if (a == "recordings" && n == 6 && s[2] == "users" && s[4] == "search") return make ("recordings", { "GET" }, { s[3], s[5] });
    // One recording by id takes only PUT and DELETE; listing is on the users form above, so GET
    // here is 405.
    if (a == "recordings" && n == 3)                                   return make ("recordings", { "PUT", "DELETE" }, { s[2] });
    if (a == "albums" && n == 2)                                       return make ("albums", { "POST" });
    // GET reads s[2] as a hashid (getRelease) while PUT and DELETE parse it as a numeric id.
    if (a == "albums" && n == 3)                                       return make ("albums", { "GET", "PUT", "DELETE" }, { s[2] });
    if (a == "professionals" && n == 4 && s[2] == "public")            return make ("professionals/public", { "GET" }, { s[3] });

    return { "unknown", {}, true };
}

//==============================================================================
Reply CreditsService::handle (const Route& route, const RawRequest& request)
{
    // All request handling runs under this one std::mutex, so the helpers below take no lock of
    // their own; calling a method that locks, such as addAccount, from inside would lock it twice,
    // which std::mutex does not allow.
    std::lock_guard<std::mutex> guard (lock);

    // The checks run in this order: unknown route 404, wrong method 405, unreadable multipart form
    // 400; only then does a handler see the request.
    if (route.name == "unknown")
        return Reply::error (404, "Not found.");

    if (! route.methodAllowed)
        return Reply::error (405, "Method not allowed.");

    if (request.isMultipart && ! request.multipartIsValid)
        return Reply::error (400, "The form could not be read.");

    auto& name = route.name;
    // The recordings and albums branches below choose by method, so HEAD has to count as GET here
    // as well.
    auto method = request.method == "HEAD" ? std::string ("GET") : request.method;

    // Endpoints that need no signed-in user.
    if (name == "version")              return version();
    if (name == "maintenance")          return maintenance();

    // A token ended by endSessions gets its recorded answer on every route from here on, even
    // those that need no sign-in; version and maintenance come first and never see it.
    if (auto ended = endedSessionAnswer (request))
        return *ended;

    if (name == "account/login")        return login (request);
    if (name == "account/check")        return checkSession (request);
    if (name == "account/logout")       return logout (request);
    if (name == "professionals/public") return publicProfessional (route.values[0]);
    // Files need no sign-in: the token inside the link is their only check.
    if (name == "files")                return serveFile (route);
    if (name == "help" || name == "account") return sitePage (name);

    // Protected routes read only the Publisher-User-Id and Publisher-User-Token headers; the form
    // fields user_id and token count only for check and logout.
    auto* account = signedInUser (request);

    if (account == nullptr)
        return Reply::error (401, "Unauthenticated.");

    if (name == "users")            return user (route.values[0]);
    if (name == "log")              return receiveLog (*account, request);
    if (name == "batch")            return newBatch();
    if (name == "surge/recordings") return uploadRecording (*account, request);
    if (name == "rin")              return receiveRin (*account, request);
    if (name == "images")           return receiveImage (*account, request);
    if (name == "rin/recording")    return rinLink (*account, route.values[0]);
    if (name == "rin/album")        return archiveLink (*account, route.values[0]);

    if (name == "recordings")
    {
        if (method == "GET")    return listRecordings (*account, route);
        if (method == "PUT")    return updateFlag (*account, request, false, route.values[0]);
        // route allows only PUT and DELETE on one recording id, and GET arrives only from the
        // users forms, so what reaches this line is DELETE.
        return deleteRecording (*account, route.values[0]);
    }

    if (name == "albums")
    {
        if (method == "POST")   return createRelease (*account, request);
        if (method == "GET")    return getRelease (route.values[0]);
        if (method == "PUT")    return updateFlag (*account, request, true, route.values[0]);
        // POST has no id and GET, PUT are handled above, so what reaches this line is DELETE.
        return deleteRelease (*account, route.values[0]);
    }

    return Reply::error (404, "Not found.");
}

//==============================================================================
long CreditsService::addAccount (const AccountDetails& details, bool survivesReset)
{
    // Under the lock; the e-mail is matched ignoring case, so a second account whose address
    // differs only in case throws like an exact duplicate, and nothing is added when either check
    // fails.
    std::lock_guard<std::mutex> guard (lock);

    if (details.email.empty() || details.password.empty())
        throw std::invalid_argument ("an account needs an e-mail address and a password");

    if (accountWithEmail (details.email) != nullptr)
        throw std::invalid_argument ("an account with the e-mail address " + details.email + " exists already");

    Account account;
    // Ids count up from nextUserId, which reset sets to 1001 or just past the highest kept
    // account.
    account.id = nextUserId++;
    account.details = details;
    account.survivesReset = survivesReset;

    // An empty first name becomes the part of the address before '@', or the whole address when it
    // has none, since find then returns npos and substr(0, npos) takes everything.
    if (account.details.firstName.empty())
        account.details.firstName = details.email.substr (0, details.email.find ('@'));

    accounts.push_back (account);
    return account.id;
}

std::optional<std::pair<std::string, std::string>> CreditsService::openSession (const std::string& email)
{
    std::lock_guard<std::mutex> guard (lock);
    auto* account = accountWithEmail (email);

    if (account == nullptr)
        return std::nullopt;

    auto token = newSecret();
    sessions[token] = { account->id, newSecret() };
    return std::make_pair (std::to_string (account->id), token);
}

int CreditsService::endSessions (const std::string& email, bool answerWithOk)
{
    std::lock_guard<std::mutex> guard (lock);
    const auto* account = email.empty() ? nullptr : accountWithEmail (email);

    if (! email.empty() && account == nullptr)
        throw std::invalid_argument ("no account with that e-mail address");

    int ended = 0;

    for (auto it = sessions.begin(); it != sessions.end();)
    {
        if (account == nullptr || it->second.userId == account->id)
        {
            // Ended tokens stay in endedSessions until reset, so they keep getting this answer
            // after any later login.
            endedSessions[it->first] = answerWithOk;
            it = sessions.erase (it);
            ++ended;
        }
        else
        {
            ++it;
        }
    }

    return ended;
}

std::optional<Reply> CreditsService::endedSessionAnswer (const RawRequest& request) const
{
    // Looks at the header token first, then the form field token; the first non-empty one that
    // endSessions recorded gets the answer.
    for (const auto& token : { request.header ("Publisher-User-Token"), partData (request, "token").value_or ("") })
    {
        const auto ended = endedSessions.find (token);

        // The body always says 401 and "Session expired"; only the HTTP status follows
        // answerWithOk, 200 when true and 401 when false.
        if (! token.empty() && ended != endedSessions.end())
            return Reply::json (ended->second ? 200 : 401,
                                { { "response_code", 401 }, { "response_message", "Session expired" } });
    }

    return std::nullopt;
}

void CreditsService::reset()
{
    std::lock_guard<std::mutex> guard (lock);
    endedSessions.clear();

    accounts.erase (std::remove_if (accounts.begin(), accounts.end(), [] (auto& a) { return ! a.survivesReset; }), accounts.end());

    // Kept ids 1001 and 1003 give 1004, so new accounts never take the id of a kept one.
    nextUserId = 1001;
    for (auto& account : accounts)
        nextUserId = std::max (nextUserId, account.id + 1);

    sessions.clear();
    lastBatchId = 0;
    recordings.clear();
    nextRecordingId = 1;
    releases.clear();
    nextReleaseId = 1;
    parties.clear();
    partyByName.clear();
    nextPartyId = 1;
    images.clear();
    nextImageId = 1;
    logs.clear();
    downloads.clear();
}

CreditsService::Account* CreditsService::accountWithEmail (const std::string& email)
{
    for (auto& account : accounts)
        if (lowerCase (account.details.email) == lowerCase (email))
            return &account;

    return nullptr;
}

CreditsService::Account* CreditsService::accountWithId (long id)
{
    for (auto& account : accounts)
        if (account.id == id)
            return &account;

    return nullptr;
}

bool CreditsService::isOpenSession (const std::string& userId, const std::string& token) const
{
    auto session = sessions.find (token);
    return ! token.empty() && session != sessions.end() && std::to_string (session->second.userId) == userId;
}

bool CreditsService::namesAnOpenSession (const RawRequest& request) const
{
    std::lock_guard<std::mutex> guard (lock);

    return isOpenSession (request.header ("Publisher-User-Id"), request.header ("Publisher-User-Token"))
        || isOpenSession (partData (request, "user_id").value_or (""), partData (request, "token").value_or (""));
}

const CreditsService::Account* CreditsService::signedInUser (const RawRequest& request) const
{
    auto userId = request.header ("Publisher-User-Id");
    auto token = request.header ("Publisher-User-Token");

    if (! isOpenSession (userId, token))
        return nullptr;

    // This find cannot miss, since isOpenSession has just found the same token.
    auto session = sessions.find (token);

    for (auto& account : accounts)
        if (account.id == session->second.userId)
            return &account;

    return nullptr;
}

std::string CreditsService::newHashid()
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

    for (;;)
    {
        std::string hashid;
        for (int i = 0; i < 10; ++i)
            hashid.push_back (alphabet[hashidRandom() % alphabet.size()]);

        if (recordingWithHashid (hashid) == nullptr && releaseWithHashid (hashid) == nullptr && partyWithHashid (hashid) == nullptr)
            return hashid;
    }
}

std::string CreditsService::newSecret()
{
    // Session tokens must not be guessable: take them from the system's source.
    static const char* hex = "0123456789abcdef";
    std::random_device source;
    std::string secret;

    for (int i = 0; i < 40; ++i)
        secret.push_back (hex[source() & 15]);

    return secret;
}

//==============================================================================
Json CreditsService::userJson (const Account& account, const Session& session) const
{
    return {
        { "id", account.id },
        { "first_name", account.details.firstName },
        { "last_name", account.details.lastName },
        { "image_path", account.details.imagePath },
        { "thumbnail_path", account.details.thumbnailPath },
        { "portal_token", session.portalToken }
    };
}

Reply CreditsService::login (const RawRequest& request)
{
    // Form fields; a missing or empty email or password gives 422 before any lookup.
    auto email = partData (request, "email");
    auto password = partData (request, "password");

    if (! email || email->empty() || ! password || password->empty())
        return Reply::json (422, { { "response_code", 422 }, { "response_message", "The email and password fields are required." } });

    // The client sends the password in Base64; compare exactly that.
    auto* account = accountWithEmail (*email);

    // An unknown address and a wrong password give the same 401. For a stored password "secret"
    // the client must send "c2VjcmV0".
    if (account == nullptr || *password != Base64::encode (account->details.password))
        return Reply::json (401, { { "response_code", 401 }, { "response_message", "These credentials do not match our records." } });

    // Each login opens a new session; earlier sessions of the same account stay open.
    auto token = newSecret();
    auto& session = sessions[token] = { account->id, newSecret() };

    return Reply::json (200, { { "response_code", 200 },
                               { "response_message", "Login successful." },
                               { "user", userJson (*account, session) },
                               { "token", token } });
}

std::map<std::string, CreditsService::Session>::iterator CreditsService::formSession (const RawRequest& request)
{
    const auto userId = partData (request, "user_id").value_or ("");
    const auto token = partData (request, "token").value_or ("");

    return isOpenSession (userId, token) ? sessions.find (token) : sessions.end();
}

Reply CreditsService::sessionExpired()
{
    return Reply::json (401, { { "response_code", 401 }, { "response_message", "Your session has expired. Please log in again." } });
}

Reply CreditsService::checkSession (const RawRequest& request)
{
    const auto session = formSession (request);
    if (session == sessions.end())
        return sessionExpired();

    auto* account = accountWithId (session->second.userId);

    return Reply::json (200, { { "response_code", 200 },
                               { "response_message", "Session is valid." },
                               { "user", userJson (*account, session->second) },
                               { "token", session->first } });
}

Reply CreditsService::logout (const RawRequest& request)
{
    const auto session = formSession (request);
    if (session == sessions.end())
        return sessionExpired();

    sessions.erase (session);
    return Reply::json (200, { { "response_code", 200 }, { "response_message", "You have been logged out." } });
}

Reply CreditsService::user (const std::string& id)
{
    // The client asks only whether this is the user's first visit, and reads
    // nothing of the answer.
    if (id != "first-time")
        return Reply::error (404, "Not found.");

    return Reply::json (200, { { "response", 200 } });
}

Reply CreditsService::receiveLog (const Account& account, const RawRequest& request)
{
    auto* part = request.part ("log");

    if (part == nullptr || ! part->hasFileName)
        return missingField ("log");

    if (part->data.size() > maximumFileSize)
        return Reply::error (413, "The log may not be greater than 16384 kilobytes.");

    logs.push_back ({ account.id, { part->fileName, part->contentType, part->data, now() } });
    return Reply::json (200, { { "response", 200 }, { "message", "Log received." } });
}

Reply CreditsService::newBatch()
{
    return Reply::json (200, { { "batch_id", ++lastBatchId } });
}

//==============================================================================
Reply CreditsService::uploadRecording (const Account& account, const RawRequest& request)
{
    // Stores or replaces a recording from a JSON body in three steps: check everything, build the
    // new Recording with its credits and release tracks, then store it. Every check returns before
    // the first change, so a 4xx reply leaves the store as it was.
    auto body = Json::parse (request.body, nullptr, false);

    if (body.is_discarded() || ! body.is_object())
        return Reply::error (400, "The request body is not a JSON object.");

    // user_id is compared as text with the signed-in user's id written in decimal.
    if (textOf (body, "user_id") != std::to_string (account.id))
        return Reply::error (403, "The user_id does not belong to the signed-in user.");

    if (textOf (body, "title").empty())
        return missingField ("title");

    // Each list may be absent or null; any other value that is not an array is refused.
    for (auto* listName : { "professionals", "organizations", "albums", "equipment" })
        if (body.contains (listName) && ! body[listName].is_null() && ! body[listName].is_array())
            return Reply::error (422, std::string ("The ") + listName + " field must be a list.");

    // Check every participant before anything is stored: a rejected upload
    // leaves no trace.
    for (auto* listName : { "professionals", "organizations" })
    {
        if (! body.contains (listName) || body[listName].is_null())
            continue;

        for (auto& participant : body[listName])
        {
            if (! participant.is_object())
                return Reply::error (422, std::string ("Every entry of ") + listName + " must be an object.");

            // A hashid must name a stored party, and only parties are searched, so the hashid of a
            // recording or release is refused; without a hashid, a name is required.
            auto hashid = textOf (participant, "hashid");

            if (! hashid.empty())
            {
                if (partyWithHashid (hashid) == nullptr)
                    return Reply::error (422, "The professional " + hashid + " does not exist.");
            }
            else if (textOf (participant, "name").empty())
            {
                return Reply::error (422, "Every professional needs a name or a hashid.");
            }
        }
    }

    if (body.contains ("albums") && body["albums"].is_array())
        for (auto& album : body["albums"])
            if (! album.is_object())
                return Reply::error (422, "Every entry of albums must be an object.");

    // A body that names one of the user's recordings replaces it, unless it is locked.
    Recording* existing = nullptr;

    // A hashid that names nothing stored is no error: the upload makes a new recording with a
    // fresh hashid and the one sent is dropped.
    if (auto hashid = textOf (body, "hashid"); ! hashid.empty())
    {
        existing = recordingWithHashid (hashid);

        if (existing != nullptr && existing->ownerId != account.id)
            return Reply::error (403, "This recording belongs to another user.");

        if (existing != nullptr && existing->isLocked != 0)
            return Reply::error (403, "This recording is locked and cannot be edited.");
    }

    Recording recording;

    if (existing != nullptr)
    {
        // A replacement keeps id, hashid, RIN file and creation time; every other field, flag,
        // credit and release track is rebuilt from this body.
        recording.id = existing->id;
        recording.hashid = existing->hashid;
        recording.rin = existing->rin;
        recording.createdAt = existing->createdAt;
    }
    else
    {
        recording.id = nextRecordingId++;
        recording.hashid = newHashid();
        recording.createdAt = now();
    }

    recording.ownerId = account.id;
    // -1 when the header is absent or not a plain number; recordingJson then shows batch_id as
    // null.
    recording.batchId = parseId (request.header ("Publisher-Batch-Id"));
    recording.updatedAt = now();

    // Every key is written, blank when the body lacks it, so a replacement clears fields the body
    // leaves out.
    for (auto& key : recordingTextKeys())
        recording.fields[key] = textOf (body, key);

    // The body's notes and verification are stored under other names; private_notes always starts
    // blank.
    recording.fields["public_notes"] = textOf (body, "notes");
    recording.fields["private_notes"] = "";
    recording.fields["verification_type"] = textOf (body, "verification");
    // Flags default to searchable, public, viewable and unlocked; an unreadable flag also takes
    // its default.
    recording.isSearchable = flagOr (body, "is_searchable", 1);
    recording.isPublic = flagOr (body, "is_public", 1);
    recording.isLocked = flagOr (body, "is_locked", 0);
    recording.isViewable = flagOr (body, "is_viewable", 1);

    for (auto* listName : { "professionals", "organizations" })
    {
        if (! body.contains (listName) || body[listName].is_null())
            continue;

        auto& credits = std::string (listName) == "professionals" ? recording.professionals : recording.organizations;

        for (auto& participant : body[listName])
        {
            auto hashid = textOf (participant, "hashid");
            long partyId;

            if (! hashid.empty())
            {
                // Cannot be null: the checking pass above found every hashid, and nothing since
                // has removed a party.
                partyId = partyWithHashid (hashid)->id;
            }
            else
            {
                // Professionals are known by their exact name: the same name
                // again is the same professional.
                auto name = textOf (participant, "name");
                auto known = partyByName.find (name);

                // A known name reuses the party as it was first stored, so the other fields sent
                // with this participant are ignored. Roles belong to the credit, so one party may
                // hold different roles on different recordings.
                if (known != partyByName.end())
                {
                    partyId = known->second;
                }
                else
                {
                    Party party;
                    party.id = nextPartyId++;
                    party.hashid = newHashid();
                    // kind follows the list the participant came from, but partyByName is shared
                    // by both lists, so a name already known from either list reuses that party.
                    party.kind = std::string (listName) == "professionals" ? "professional" : "organization";

                    for (auto& key : partyKeys())
                        party.fields[key] = textOf (participant, key);

                    partyId = party.id;
                    partyByName[name] = party.id;
                    parties[party.id] = std::move (party);
                }
            }

            // Credits keep the order of the body; a participant without role gets an empty one.
            credits.push_back ({ partyId, textOf (participant, "role") });
        }
    }

    if (body.contains ("equipment") && body["equipment"].is_array())
        for (auto& item : body["equipment"])
            recording.equipment.push_back (textOf (item));

    // Before the albums are added again, a replaced recording is taken off every release it was
    // on; releases left without tracks stay.
    if (existing != nullptr)
        for (auto& [id, release] : releases)
            release.tracks.erase (std::remove_if (release.tracks.begin(), release.tracks.end(),
                                                  [&] (auto& t) { return t.recordingId == recording.id; }),
                                  release.tracks.end());

    // A release is the user's release of that exact title by that exact artist;
    // later uploads of the same release join it. Albums without a title make none.
    if (body.contains ("albums") && body["albums"].is_array())
    {
        for (auto& album : body["albums"])
        {
            auto title = textOf (album, "album_title");
            auto artist = textOf (album, "artist_name");

            if (title.empty())
                continue;

            Release* release = nullptr;

            // When several releases match, the one with the highest id wins, since the map is
            // walked in id order and each match overwrites the last.
            for (auto& [id, candidate] : releases)
                if (candidate.ownerId == account.id && textOf (candidate.fields, "album_title") == title && textOf (candidate.fields, "artist_name") == artist)
                    release = &candidate;

            if (release == nullptr)
            {
                Release created;
                created.id = nextReleaseId++;
                created.hashid = newHashid();
                created.ownerId = account.id;
                created.createdAt = now();
                // A new release takes searchable and viewable from the album object but public and
                // locked from the recording.
                created.isSearchable = flagOr (album, "is_searchable", 1);
                created.isViewable = flagOr (album, "is_viewable", 1);
                created.isPublic = recording.isPublic;
                created.isLocked = recording.isLocked;

                for (auto& key : releaseKeys())
                    created.fields[key] = textOf (album, key);

                release = &(releases[created.id] = std::move (created));
            }
            else
            {
                // Joining an existing release only fills its blank fields; values already set stay
                // even when this album sends others.
                for (auto& key : releaseKeys())
                    if (textOf (release->fields, key).empty())
                        release->fields[key] = textOf (album, key);
            }

            // One track per album entry, so naming the same album twice in one body adds the
            // recording to it twice; track and disc numbers are kept as text.
            release->tracks.push_back ({ recording.id, textOf (album, "track_number"), textOf (album, "disc_number") });
        }
    }

    // Inserts, or for a replacement overwrites under the kept id; the reply is built from the
    // stored copy because the local one has been moved from.
    auto& stored = recordings[recording.id] = std::move (recording);
    return Reply::json (200, uploadReplyJson (stored));
}

Reply CreditsService::receiveRin (const Account& account, const RawRequest& request)
{
    // The recording field is the numeric id here, while receiveImage takes a hashid. Another
    // user's recording answers 404 just like a missing one.
    auto recordingId = partData (request, "recording");
    auto* file = request.part ("rin");

    if (! recordingId)
        return missingField ("recording");

    if (file == nullptr || ! file->hasFileName)
        return missingField ("rin");

    auto* recording = recordingWithId (parseId (*recordingId));

    if (recording == nullptr || recording->ownerId != account.id)
        return Reply::error (404, "Recording not found.");

    // Size is checked before emptiness; the new file replaces any earlier RIN of the recording.
    if (file->data.size() > maximumFileSize)
        return Reply::error (413, "The rin may not be greater than 16384 kilobytes.");

    if (file->data.empty())
        return Reply::error (422, "The rin file is empty.");

    recording->rin = StoredFile { file->fileName, file->contentType, file->data, now() };
    return Reply::json (200, { { "response", 200 }, { "message", "RIN file uploaded." } });
}

Reply CreditsService::receiveImage (const Account& account, const RawRequest& request)
{
    auto recordingHashid = partData (request, "recording");
    auto releaseHashid = partData (request, "album");
    auto* file = request.part ("image");

    // When both recording and album are sent, recording is used and album ignored; sending neither
    // gives the required-field error for recording.
    if (! recordingHashid && ! releaseHashid)
        return missingField ("recording");

    if (file == nullptr || ! file->hasFileName)
        return missingField ("image");

    Image image;

    if (recordingHashid)
    {
        auto* recording = recordingWithHashid (*recordingHashid);

        if (recording == nullptr || recording->ownerId != account.id)
            return Reply::error (404, "Recording not found.");

        image.ownerKind = "recording";
        image.ownerHashid = recording->hashid;
    }
    else
    {
        auto* release = releaseWithHashid (*releaseHashid);

        if (release == nullptr || release->ownerId != account.id)
            return Reply::error (404, "Release not found.");

        image.ownerKind = "album";
        image.ownerHashid = release->hashid;
    }

    // Ownership is checked before size, so a too-large image for another user's recording gets
    // 404, not 413.
    if (file->data.size() > maximumFileSize)
        return Reply::error (413, "The image may not be greater than 16384 kilobytes.");

    if (file->data.empty())
        return Reply::error (422, "The image file is empty.");

    // Images pile up: each upload adds one, and nothing replaces earlier images of the same owner.
    // path_hash is optional and blank when absent.
    image.id = nextImageId++;
    image.pathHash = partData (request, "path_hash").value_or ("");
    image.file = { file->fileName, file->contentType, file->data, now() };

    // Attribution comes from the query string, not the form; a repeated key leaves its last value.
    for (auto& [key, value] : request.queryParameters())
    {
        if (key == "attribution")
            image.attribution = value;
        else if (key == "attribution_link")
            image.attributionLink = value;
    }

    images.push_back (image);

    return Reply::json (200, { { "response", 200 }, { "message", "Image uploaded." } });
}

//==============================================================================
Json CreditsService::creditJson (const Credit& credit) const
{
    // at throws on a missing party, but only reset removes parties and it clears recordings too.
    // The item holds id and hashid, then every stored field, with the credit's role added when the
    // loop reaches country.
    auto& party = parties.at (credit.partyId);
    Json item;
    item["id"] = party.id;
    item["hashid"] = party.hashid;

    for (auto& key : partyKeys())
    {
        item[key] = party.fields[key];

        if (key == "country")
            item["role"] = credit.role;
    }

    return item;
}

void CreditsService::addReleaseFlags (Json& item, const Release& release)
{
    item["is_searchable"] = release.isSearchable;
    item["is_viewable"] = release.isViewable;
    item["is_public"] = release.isPublic;
    item["is_locked"] = release.isLocked;
}

Json CreditsService::releaseOfRecordingJson (const Release& release, const Track& track) const
{
    Json item;
    item["id"] = release.id;
    item["hashid"] = release.hashid;

    for (auto& key : releaseKeys())
        item[key] = release.fields[key];

    item["track_number"] = track.trackNumber;
    item["disc_number"] = track.discNumber;
    addReleaseFlags (item, release);
    return item;
}

Json CreditsService::partyJson (const Credit& credit, const std::vector<std::string>& keys) const
{
    auto& party = parties.at (credit.partyId);
    Json item;

    for (auto& key : keys)
        item[key] = key == "role" ? Json (credit.role) : key == "hashid" ? Json (party.hashid) : party.fields[key];

    return item;
}

Json CreditsService::entryJson (const Recording& recording, const ReleaseTracks& releaseTracks) const
{
    Json item;

    for (auto& key : recordingTextKeys())
        if (key != "duration")
            item[key] = recording.fields[key];

    for (auto* key : { "public_notes", "private_notes" })
        item[key] = recording.fields[key];

    item["id"] = recording.id;
    item["hashid"] = recording.hashid;
    item["verification_type"] = recording.fields["verification_type"];
    item["is_searchable"] = recording.isSearchable;
    item["is_public"] = recording.isPublic;
    item["is_locked"] = recording.isLocked;
    item["created_at"] = recording.createdAt;
    item["is_viewable"] = recording.isViewable;

    auto professionals = Json::array();
    for (auto& credit : recording.professionals)
        professionals.push_back (partyJson (credit, entryParticipantKeys()));

    auto equipment = Json::array();
    for (auto& name : recording.equipment)
        equipment.push_back ({ { "name", name } });

    auto albums = Json::array();
    for (auto& [release, track] : releaseTracks)
    {
        Json album;
        for (auto& key : entryReleaseKeys())
            album[key] = release->fields[key];

        album["id"] = release->id;
        album["hashid"] = release->hashid;
        album["is_searchable"] = release->isSearchable;
        album["is_viewable"] = release->isViewable;
        albums.push_back (std::move (album));
    }

    item["professionals"] = std::move (professionals);
    item["equipment"] = std::move (equipment);
    item["albums"] = std::move (albums);
    return item;
}

Json CreditsService::entryJson (const Recording& recording) const
{
    // Finds the recording's releases by scanning every track of every release; for many recordings
    // at once, releasesByRecording does one pass instead.
    ReleaseTracks releaseTracks;

    for (auto& [id, release] : releases)
        for (auto& track : release.tracks)
            if (track.recordingId == recording.id)
                releaseTracks.push_back ({ &release, &track });

    return entryJson (recording, releaseTracks);
}

std::map<long, CreditsService::ReleaseTracks> CreditsService::releasesByRecording() const
{
    // Groups pointers to each release and track by recording id in a single pass. The pointers
    // point into releases, so they are only good until releases or their track lists next change.
    std::map<long, ReleaseTracks> byRecording;

    for (auto& [id, release] : releases)
        for (auto& track : release.tracks)
            byRecording[track.recordingId].push_back ({ &release, &track });

    return byRecording;
}

Json CreditsService::uploadReplyJson (const Recording& recording) const
{
    // The upload reply: ids, artist name, the professionals with their hashids and roles, and the
    // releases the recording is on after this upload.
    auto professionals = Json::array();
    for (auto& credit : recording.professionals)
        professionals.push_back (partyJson (credit, uploadedParticipantKeys()));

    // The releases are named by title and hashid only.
    auto albums = Json::array();
    for (auto& [id, release] : releases)
        for (auto& track : release.tracks)
            if (track.recordingId == recording.id)
                albums.push_back ({ { "hashid", release.hashid }, { "album_title", release.fields["album_title"] } });

    return { { "id", recording.id },
             { "hashid", recording.hashid },
             { "artist_name", recording.fields["artist_name"] },
             { "professionals", std::move (professionals) },
             { "albums", std::move (albums) } };
}

Json CreditsService::recordingJson (const Recording& recording) const
{
    // The store shows the entry and everything that only the store keeps.
    auto item = entryJson (recording);
    item.update (recording.fields);
    item["user_id"] = recording.ownerId;
    // A batch id of -1 (no usable header) or 0 shows as null.
    item["batch_id"] = recording.batchId > 0 ? Json (recording.batchId) : Json (nullptr);
    item["updated_at"] = recording.updatedAt;

    auto professionals = Json::array();
    for (auto& credit : recording.professionals)
        professionals.push_back (creditJson (credit));

    auto organizations = Json::array();
    for (auto& credit : recording.organizations)
        organizations.push_back (creditJson (credit));

    auto albums = Json::array();
    for (auto& [id, release] : releases)
        for (auto& track : release.tracks)
            if (track.recordingId == recording.id)
                albums.push_back (releaseOfRecordingJson (release, track));

    item["professionals"] = std::move (professionals);
    item["organizations"] = std::move (organizations);
    item["albums"] = std::move (albums);
    item["rin_file"] = recording.rin ? Json (recording.rin->fileName) : Json (nullptr);
    return item;
}

Json CreditsService::releaseJson (const Release& release) const
{
    Json item;
    item["id"] = release.id;
    item["hashid"] = release.hashid;
    item["user_id"] = release.ownerId;

    for (auto& key : releaseKeys())
        item[key] = release.fields[key];

    addReleaseFlags (item, release);
    item["created_at"] = release.createdAt;

    auto tracks = Json::array();
    for (auto& track : release.tracks)
    {
        auto found = recordings.find (track.recordingId);
        if (found == recordings.end())
            continue;

        tracks.push_back ({ { "id", found->second.id },
                            { "hashid", found->second.hashid },
                            { "title", found->second.fields["title"] },
                            { "track_number", track.trackNumber },
                            { "disc_number", track.discNumber } });
    }

    item["recordings"] = std::move (tracks);
    return item;
}

CreditsService::Recording* CreditsService::recordingWithHashid (const std::string& hashid)
{
    for (auto& [id, recording] : recordings)
        if (recording.hashid == hashid)
            return &recording;

    return nullptr;
}

CreditsService::Recording* CreditsService::recordingWithId (long id)
{
    auto found = recordings.find (id);
    return found == recordings.end() ? nullptr : &found->second;
}

CreditsService::Release* CreditsService::releaseWithId (long id)
{
    auto found = releases.find (id);
    return found == releases.end() ? nullptr : &found->second;
}

CreditsService::Release* CreditsService::releaseWithHashid (const std::string& hashid)
{
    for (auto& [id, release] : releases)
        if (release.hashid == hashid)
            return &release;

    return nullptr;
}

CreditsService::Party* CreditsService::partyWithHashid (const std::string& hashid)
{
    for (auto& [id, party] : parties)
        if (party.hashid == hashid)
            return &party;

    return nullptr;
}

//==============================================================================
Reply CreditsService::listRecordings (const Account& account, const Route& route)
{
    // The route captures the user id as text, so it is compared with the signed-in id written in
    // decimal.
    if (route.values[0] != std::to_string (account.id))
        return Reply::error (403, "You may only list your own entries.");

    // The term is lower-cased once here; contains lower-cases each field it searches.
    auto term = route.values.size() > 1 ? lowerCase (route.values[1]) : std::string();
    // Built once so each recording's releases come from one map lookup rather than a scan of every
    // release per recording.
    const auto byRecording = releasesByRecording();
    const ReleaseTracks none;

    // Written entry by entry: a label's catalogue is some 155 MB of JSON,
    // many times that as one tree of values.
    Reply reply { 200, "[", "application/json", {} };

    for (auto& [id, recording] : recordings)
    {
        if (recording.ownerId != account.id)
            continue;

        const auto found = byRecording.find (recording.id);
        const auto& releaseTracks = found != byRecording.end() ? found->second : none;

        if (! term.empty())
        {
            // The term "love" matches a title "Lovesong", an artist, ISRC or ISWC holding it, or
            // the title of any release the recording is on.
            auto matches = contains (textOf (recording.fields, "title"), term)
                        || contains (textOf (recording.fields, "artist_name"), term)
                        || contains (textOf (recording.fields, "isrc"), term)
                        || contains (textOf (recording.fields, "iswc"), term);

            for (auto& [release, track] : releaseTracks)
                if (contains (textOf (release->fields, "album_title"), term))
                    matches = true;

            if (! matches)
                continue;
        }

        // The body starts as "[", so a size above 1 means an entry is already written and needs a
        // comma first; with no entries the reply is [].
        if (reply.body.size() > 1)
            reply.body += ',';

        reply.body += dumpJson (entryJson (recording, releaseTracks));
    }

    reply.body += ']';
    return reply;
}

std::optional<size_t> CreditsService::seedCatalogue (const std::string& email, int count, int creditsEach)
{
    std::lock_guard<std::mutex> guard (lock);
    auto* account = accountWithEmail (email);

    if (account == nullptr)
        return std::nullopt;

    // Hashids are drawn as newHashid draws them, checked against a set
    // rather than by a search of everything stored for each one.
    std::set<std::string> taken;
    for (auto& [id, recording] : recordings) taken.insert (recording.hashid);
    for (auto& [id, release] : releases)     taken.insert (release.hashid);
    for (auto& [id, party] : parties)        taken.insert (party.hashid);

    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const auto freshHashid = [&]
    {
        for (;;)
        {
            std::string hashid;
            for (int i = 0; i < 10; ++i)
                hashid.push_back (alphabet[hashidRandom() % alphabet.size()]);

            // insert reports whether the hashid was new, so a clash draws again and an accepted
            // hashid is reserved at once.
            if (taken.insert (hashid).second)
                return hashid;
        }
    };

    // A label's musicians play on many of its recordings.
    std::vector<long> pool;
    // 25 players per credit, kept between 1 and 500: creditsEach 4 gives 100, 30 gives 500, 0
    // gives 1.
    const auto poolSize = std::max (1, std::min (500, creditsEach * 25));
    static const char* const roles[] = { "Producer", "Mixing Engineer", "Guitar", "Vocals", "Drums", "Composer" };

    for (int p = 0; p < poolSize; ++p)
    {
        // A second catalogue credits the same players.
        if (auto known = partyByName.find ("Session Player " + std::to_string (p + 1)); known != partyByName.end())
        {
            pool.push_back (known->second);
            continue;
        }

        Party party;
        party.id = nextPartyId++;
        party.hashid = freshHashid();
        party.kind = "professional";
        party.fields = Json::object();
        const auto number = std::to_string (p + 1);

        for (auto& key : partyKeys())
            party.fields[key] = "";

        party.fields["name"] = "Session Player " + number;
        // The player number, at most 500, is padded with leading zeros to four digits: 7 gives
        // 0007, 123 gives 0123.
        party.fields["isni"] = "000000012345" + std::string (4 - std::min<size_t> (4, number.size()), '0') + number;
        party.fields["email"] = "player" + number + "@label.example";
        party.fields["address1"] = number + " Studio Lane";
        party.fields["city"] = "Nashville";
        party.fields["state"] = "TN";
        party.fields["post_code"] = "37203";
        party.fields["country"] = "US";
        party.fields["rights_organization"] = "BMI";
        party.fields["ipi_cae"] = "00" + number + "345678";
        party.fields["publisher"] = "Label Publishing";
        party.fields["birth_date"] = "1980-01-01";
        party.fields["participation_date"] = "2026-01-01";
        // Registered by name, so later uploads or seedings that name this player reuse it.
        partyByName[textOf (party.fields, "name")] = party.id;
        pool.push_back (party.id);
        parties[party.id] = std::move (party);
    }

    Release* release = nullptr;
    // Numbering continues after every stored recording of every user: with 20 stored, the first
    // new title is Catalogue Track 21.
    const auto first = (long) recordings.size();

    for (int r = 0; r < count; ++r)
    {
        Recording recording;
        recording.id = nextRecordingId++;
        recording.hashid = freshHashid();
        recording.ownerId = account->id;
        recording.fields = Json::object();
        const auto number = std::to_string (first + r + 1);

        for (auto& key : recordingTextKeys())
            recording.fields[key] = "";

        // (first + r) % 97 + 1 cycles the artist names through 97 values.
        recording.fields["artist_name"] = "Label Artist " + std::to_string ((first + r) % 97 + 1);
        recording.fields["title"] = "Catalogue Track " + number;
        // The number is padded with leading zeros to seven digits: 21 gives 0000021.
        recording.fields["isrc"] = "USLBL" + std::string (7 - std::min<size_t> (7, number.size()), '0') + number;
        recording.fields["genre"] = "Pop";
        recording.fields["record_label"] = "Label Records";
        recording.fields["source_format"] = "WAV";
        recording.fields["source_samplerate"] = "48000";
        recording.fields["source_bitdepth"] = "24";
        recording.fields["date_mastered"] = "2026-01-01";
        recording.fields["duration"] = "3:30";
        recording.fields["public_notes"] = "";
        recording.fields["private_notes"] = "";
        recording.fields["verification_type"] = "self";
        recording.createdAt = now();
        recording.updatedAt = recording.createdAt;

        // Credits walk the pool in order and wrap around: with creditsEach 4 and 100 players,
        // recording 0 gets pool entries 0 to 3, recording 1 entries 4 to 7, and recording 25
        // starts again at entry 0. Roles cycle through the six names by credit position.
        for (int c = 0; c < creditsEach; ++c)
            recording.professionals.push_back ({ pool[(size_t) (r * creditsEach + c) % pool.size()], roles[c % 6] });

        recording.equipment.push_back ("Neumann U 87");

        // Ten recordings to a release, as an album.
        if (r % 10 == 0)
        {
            Release created;
            created.id = nextReleaseId++;
            created.hashid = freshHashid();
            created.ownerId = account->id;
            created.fields = Json::object();

            for (auto& key : releaseKeys())
                created.fields[key] = "";

            created.fields["album_title"] = "Catalogue Album " + std::to_string (created.id);
            created.fields["artist_name"] = textOf (recording.fields, "artist_name");
            created.fields["release_date"] = "2026-01-01";
            created.createdAt = recording.createdAt;
            release = &(releases[created.id] = std::move (created));
        }

        // r = 0 always opens a release first, so release is set before the first track is added;
        // track numbers run 1 to 10 within each release, all on disc 1.
        release->tracks.push_back ({ recording.id, std::to_string (r % 10 + 1), "1" });
        recordings[recording.id] = std::move (recording);
    }

    // Counts all of the account's recordings, those stored before this call included.
    return (size_t) std::count_if (recordings.begin(), recordings.end(), [&] (auto& entry) { return entry.second.ownerId == account->id; });
}

Reply CreditsService::updateFlag (const Account& account, const RawRequest& request, bool isRelease, const std::string& id)
{
    auto body = Json::parse (request.body, nullptr, false);

    if (body.is_discarded() || ! body.is_object() || body.size() != 1)
        return Reply::error (422, "Send exactly one property to change.");

    auto key = body.begin().key();
    auto value = flagOf (body.begin().value());
    auto allowed = key == "is_locked" || key == "is_public" || (key == "is_searchable" && ! isRelease);

    if (! allowed)
        return Reply::error (422, "The property " + key + " cannot be changed here.");

    // The key is checked before the value, so {"is_viewable": "x"} reports the key, not the value.
    if (! value)
        return Reply::error (422, "The " + key + " field must be \"1\" or \"0\".");

    if (isRelease)
    {
        // The id is numeric here, while getRelease takes a hashid.
        auto* release = releaseWithId (parseId (id));

        if (release == nullptr || release->ownerId != account.id)
            return Reply::error (404, "Release not found.");

        (key == "is_locked" ? release->isLocked : release->isPublic) = *value;
        return Reply::json (200, { { "response", 200 }, { "message", "Release updated." } });
    }

    auto* recording = recordingWithId (parseId (id));

    // Past this check the conditional below assigns to the member the key names; allowed has
    // limited key to three names, so its last branch is is_searchable.
    if (recording == nullptr || recording->ownerId != account.id)
        return Reply::error (404, "Recording not found.");

    (key == "is_locked" ? recording->isLocked : key == "is_public" ? recording->isPublic : recording->isSearchable) = *value;
    // Only the recording branch stamps updatedAt.
    recording->updatedAt = now();
    return Reply::json (200, { { "response", 200 }, { "message", "Recording updated." } });
}

Reply CreditsService::deleteRecording (const Account& account, const std::string& idText)
{
    // Removes the recording's tracks from every release and the images uploaded for it, then the
    // recording itself. Releases, credited parties and download tokens stay; a RIN link made
    // earlier then finds no recording and serves 404.
    auto* recording = recordingWithId (parseId (idText));

    if (recording == nullptr || recording->ownerId != account.id)
        return Reply::error (404, "Recording not found.");

    auto id = recording->id;
    auto hashid = recording->hashid;

    for (auto& [releaseId, release] : releases)
        release.tracks.erase (std::remove_if (release.tracks.begin(), release.tracks.end(), [&] (auto& t) { return t.recordingId == id; }),
                              release.tracks.end());

    images.erase (std::remove_if (images.begin(), images.end(), [&] (auto& i) { return i.ownerKind == "recording" && i.ownerHashid == hashid; }),
                  images.end());

    recordings.erase (id);
    return Reply::json (200, { { "response", 200 }, { "message", "Recording deleted." } });
}

Reply CreditsService::deleteRelease (const Account& account, const std::string& id)
{
    // Removes the release with its track list and the images uploaded for it as album; its
    // recordings stay. release->id is read in the erase call, before the entry goes.
    auto* release = releaseWithId (parseId (id));

    if (release == nullptr || release->ownerId != account.id)
        return Reply::error (404, "Release not found.");

    auto hashid = release->hashid;

    images.erase (std::remove_if (images.begin(), images.end(), [&] (auto& i) { return i.ownerKind == "album" && i.ownerHashid == hashid; }),
                  images.end());

    releases.erase (release->id);
    return Reply::json (200, { { "response", 200 }, { "message", "Release deleted." } });
}

Reply CreditsService::getRelease (const std::string& hashid)
{
    // Looks the hashid up among the releases of all users.
    auto* release = releaseWithHashid (hashid);

    if (release == nullptr)
        return Reply::error (404, "Release not found.");

    return Reply::json (200, releaseJson (*release));
}

Reply CreditsService::createRelease (const Account& account, const RawRequest& request)
{
    // Every listed recording is found before an id is taken, so an unknown hashid leaves no
    // release and no used id. Tracks take track_number from each entry and a blank disc number.
    auto body = Json::parse (request.body, nullptr, false);

    if (body.is_discarded() || ! body.is_object())
        return Reply::error (400, "The request body is not a JSON object.");

    if (textOf (body, "album_title").empty())
        return missingField ("album title");

    if (! body.contains ("recordings") || ! body["recordings"].is_array() || body["recordings"].empty())
        return missingField ("recordings");

    Release release;

    for (auto& entry : body["recordings"])
    {
        auto* recording = recordingWithHashid (textOf (entry, "hashid"));

        if (recording == nullptr)
            return Reply::error (422, "The recording " + textOf (entry, "hashid") + " does not exist.");

        release.tracks.push_back ({ recording->id, textOf (entry, "track_number"), "" });
    }

    release.id = nextReleaseId++;
    release.hashid = newHashid();
    release.ownerId = account.id;
    release.createdAt = now();

    for (auto& key : releaseKeys())
        release.fields[key] = textOf (body, key);

    auto& stored = releases[release.id] = std::move (release);
    return Reply::json (200, { { "response", 200 }, { "message", "Release created." }, { "id", stored.id }, { "hashid", stored.hashid } });
}

//==============================================================================
std::string CreditsService::downloadLink (const std::string& kind, const std::string& hashid, const std::string& fileName)
{
    // Each call makes a new token that maps to kind and hashid until reset. For kind rin and file
    // "My Song.rin" the link ends in files/rin/<token>/My%20Song.rin; the file name is only for
    // the client, as serveFile reads just the token.
    auto token = newSecret();
    downloads[token] = { kind, hashid };
    return ownAddress + "files/" + (kind == "rin" ? "rin/" : "archives/") + token + "/" + percentEncode (fileName);
}

Reply CreditsService::rinLink (const Account& account, const std::string& id)
{
    // 404 when the recording is not the user's or has no RIN; otherwise a one-element array
    // holding file_path.
    auto* recording = recordingWithId (parseId (id));

    if (recording == nullptr || recording->ownerId != account.id)
        return Reply::error (404, "Recording not found.");

    if (! recording->rin)
        return Reply::error (404, "No RIN file was uploaded for this recording.");

    auto link = downloadLink ("rin", recording->hashid, recording->rin->fileName);
    return Reply::json (200, Json::array ({ { { "file_path", link } } }));
}

Reply CreditsService::archiveLink (const Account& account, const std::string& hashid)
{
    // The zip is not built here: serveFile builds it from the release's tracks as they are when
    // the link is fetched.
    auto* release = releaseWithHashid (hashid);

    if (release == nullptr || release->ownerId != account.id)
        return Reply::error (404, "Release not found.");

    auto link = downloadLink ("archive", hashid, textOf (release->fields, "album_title") + ".zip");
    return Reply::json (200, { { "archive_link", link } });
}

Reply CreditsService::sitePage (const std::string& name)
{
    // Small self-contained pages: nothing in them loads from another address.
    const std::string style = "<style>body{font-family:sans-serif;margin:40px;color:#333434;background:#e9e9e9}"
                              "h1{color:#29abe2}a{color:#29abe2}</style>";

    // Any other name gets the account page; route only passes help and account.
    if (name == "help")
        return { 200,
                 "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Vellum Help</title>" + style + "</head><body>"
                 "<h1>Vellum Help</h1>"
                 "<p>This is the help page of the local stand-in of the credits service.</p>"
                 "<h2>Getting started</h2>"
                 "<ol><li>Prepare the credits of a recording on the Prepare Credits page and save them as a RIN file.</li>"
                 "<li>Upload the RIN file on the Upload Credits page.</li>"
                 "<li>Find your published credits on the Published Credits page.</li></ol>"
                 "<p>Your account details are on the <a href=\"account\">account page</a>.</p>"
                 "</body></html>",
                 "text/html; charset=utf-8", {} };

    return { 200,
             "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Vellum Account</title>" + style + "</head><body>"
             "<h1>Your Account</h1>"
             "<p>This is the account page of the local stand-in of the credits service.</p>"
             "<p>Accounts of the stand-in are given on its command line; there is nothing to change here.</p>"
             "<p><a href=\"help\">Help</a></p>"
             "</body></html>",
             "text/html; charset=utf-8", {} };
}

Reply CreditsService::serveFile (const Route& route)
{
    // values[0] is the kind segment, rin or archives, and values[1] the token. The token must
    // exist and have been made for that kind: an archive token under files/rin/ gives 404.
    auto found = downloads.find (route.values[1]);

    if (found == downloads.end() || found->second.kind != (route.values[0] == "rin" ? "rin" : "archive"))
        return { 404, "<html><body><h1>404 Not Found</h1></body></html>", "text/html", {} };

    // A RIN link serves the recording's current RIN, so an upload after the link was made changes
    // what it returns.
    if (found->second.kind == "rin")
    {
        auto* recording = recordingWithHashid (found->second.hashid);

        if (recording == nullptr || ! recording->rin)
            return { 404, "<html><body><h1>404 Not Found</h1></body></html>", "text/html", {} };

        return fileReply (recording->rin->data, "application/octet-stream", recording->rin->fileName);
    }

    auto* release = releaseWithHashid (found->second.hashid);

    if (release == nullptr)
        return { 404, "<html><body><h1>404 Not Found</h1></body></html>", "text/html", {} };

    ZipWriter zip;
    std::vector<std::string> usedNames;

    for (auto& track : release->tracks)
    {
        auto recording = recordings.find (track.recordingId);
        if (recording == recordings.end() || ! recording->second.rin)
            continue;

        auto title = textOf (recording->second.fields, "title");
        // Entry names are track number, dash and title, made safe: track 3 "Intro" gives
        // 3-Intro.rin, a second such name 3-Intro (2).rin, a third 3-Intro (3).rin. Tracks whose
        // recording is gone or has no RIN are skipped, so a release with none gives an archive
        // with no entries.
        auto base = safeFileName ((track.trackNumber.empty() ? std::string() : track.trackNumber + "-") + title);
        auto name = base + ".rin";

        for (int copy = 2; std::find (usedNames.begin(), usedNames.end(), name) != usedNames.end(); ++copy)
            name = base + " (" + std::to_string (copy) + ").rin";

        usedNames.push_back (name);
        zip.addFile (name, recording->second.rin->data);
    }

    return fileReply (zip.finish(), "application/zip", textOf (release->fields, "album_title") + ".zip");
}

Reply CreditsService::publicProfessional (const std::string& id)
{
    // id is tried as a hashid first, then as a numeric id; text that is neither becomes -1 through
    // parseId.
    auto* party = partyWithHashid (id);

    if (party == nullptr)
    {
        auto numericId = parseId (id);
        auto found = parties.find (numericId);
        party = found == parties.end() ? nullptr : &found->second;
    }

    // Only professionals are shown: an organization gives 404 even when found.
    if (party == nullptr || party->kind != "professional")
        return Reply::error (404, "Professional not found.");

    return Reply::json (200, { { "id", party->id },
                               { "hashid", party->hashid },
                               { "name", party->fields["name"] },
                               { "isni", party->fields["isni"] },
                               { "ipi_cae", party->fields["ipi_cae"] } });
}

Reply CreditsService::version()
{
    // Always reports the client as current, with an empty link.
    return Reply::json (200, { { "response", 200 }, { "response_text", "You are using the latest version." }, { "link", "" } });
}

Reply CreditsService::maintenance()
{
    // Only the status tells: 500 means maintenance.
    return Reply::json (200, { { "response", 200 } });
}

//==============================================================================
Json CreditsService::storeToJson() const
{
    // A snapshot of everything held, taken under the lock: accounts without passwords, sessions
    // with their tokens, each recording in recordingJson form plus its RIN, releases, parties,
    // images and logs with file bytes in Base64.
    std::lock_guard<std::mutex> guard (lock);

    auto fileJson = [] (const StoredFile& file)
    {
        // size is the byte count before encoding; data_base64 is about four thirds as long.
        return Json { { "file_name", file.fileName },
                      { "content_type", file.contentType },
                      { "size", file.data.size() },
                      { "data_base64", Base64::encode (file.data) },
                      { "uploaded_at", file.uploadedAt } };
    };

    Json store;

    auto accountList = Json::array();
    for (auto& account : accounts)
        accountList.push_back ({ { "id", account.id }, { "email", account.details.email }, { "first_name", account.details.firstName }, { "last_name", account.details.lastName } });

    auto sessionList = Json::array();
    for (auto& [token, session] : sessions)
        sessionList.push_back ({ { "user_id", session.userId }, { "token", token } });

    auto recordingList = Json::array();
    for (auto& [id, recording] : recordings)
    {
        auto item = recordingJson (recording);
        item["rin"] = recording.rin ? fileJson (*recording.rin) : Json (nullptr);
        recordingList.push_back (std::move (item));
    }

    auto releaseList = Json::array();
    for (auto& [id, release] : releases)
        releaseList.push_back (releaseJson (release));

    auto partyList = Json::array();
    for (auto& [id, party] : parties)
    {
        Json item { { "id", party.id }, { "hashid", party.hashid }, { "kind", party.kind } };
        // The party's stored fields are merged in after id, hashid and kind.
        item.update (party.fields);
        partyList.push_back (std::move (item));
    }

    auto imageList = Json::array();
    for (auto& image : images)
    {
        Json item { { "id", image.id },
                    { "owner", image.ownerKind },
                    { "owner_hashid", image.ownerHashid },
                    { "path_hash", image.pathHash },
                    { "attribution", image.attribution },
                    { "attribution_link", image.attributionLink } };
        // Merges the file's name, type, size, bytes and time into the image item.
        item.update (fileJson (image.file));
        imageList.push_back (std::move (item));
    }

    auto logList = Json::array();
    for (auto& log : logs)
    {
        auto item = fileJson (log.file);
        item["user_id"] = log.userId;
        logList.push_back (std::move (item));
    }

    store["accounts"] = std::move (accountList);
    store["sessions"] = std::move (sessionList);
    store["last_batch_id"] = lastBatchId;
    store["recordings"] = std::move (recordingList);
    store["releases"] = std::move (releaseList);
    store["professionals"] = std::move (partyList);
    store["images"] = std::move (imageList);
    store["logs"] = std::move (logList);
    return store;
}
