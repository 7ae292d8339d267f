/*
 * Tests the recording service of the server run by StandinProcess end to end over HTTP. It covers
 * batch numbers, the upload reply, matching professionals, refusals, RIN and image uploads,
 * listing and search, flag changes, deletion, downloads, releases, logs and reset. SignedIn gives
 * each test a private process with one account and an open session, and the helpers build upload
 * bodies as juce::var objects serialized to JSON. Results are checked in the HTTP replies and
 * through the control side's store, images, logs and journal.
 */
#include "StandinCalls.h"
#include "support/StandinProcess.h"

#include <gtest/gtest.h>

namespace
{
    // A signed-in user of a private stand-in.
    struct SignedIn
    {
        // calls is built from standin.port() in the initializer list. This works only because
        // standin is declared first and so is constructed first; swapping the two members would
        // read the port of an unstarted process.
        SignedIn() : calls (standin.port())
        {
            standin.client().addAccount ("pat@vellum.test", "pw", "Pat");
            auto session = standin.client().openSession ("pat@vellum.test");
            calls.userId = session.userId;
            calls.token = session.token;
        }

        StandinProcess standin;
        StandinCalls calls;
    };

    // Builds a JSON object from name and value pairs in the given order. The returned var holds a
    // reference to the new DynamicObject, which keeps it alive.
    juce::var objectOf (std::initializer_list<std::pair<const char*, juce::var>> properties)
    {
        auto* o = new juce::DynamicObject();

        for (auto& [name, value] : properties)
            o->setProperty (name, value);

        return juce::var (o);
    }

    // A participant with every upload field present, all empty except name, role, isni and
    // ipi_cae. The isni and ipi_cae values are read back later from the public profile.
    juce::var fullParticipant (const char* name, const char* role)
    {
        return objectOf ({ { "hashid", "" }, { "name", name }, { "isni", "0000000123456789" }, { "email", "" },
                           { "address1", "" }, { "address2", "" }, { "city", "" }, { "state", "" },
                           { "post_code", "" }, { "country", "" }, { "role", role }, { "rights_organization", "" },
                           { "ipi_cae", "00012345678" }, { "publisher", "" }, { "birth_date", "" },
                           { "participation_date", "" }, { "manager", "" }, { "notes", "" }, { "apple_artist_id", "" } });
    }

    // A participant given only by the hashid of a stored professional, plus a role for this
    // recording.
    juce::var reference (const juce::String& hashid, const char* role)
    {
        return objectOf ({ { "hashid", hashid }, { "role", role } });
    }

    // An album entry as the upload carries it. Its track number later becomes the prefix of the
    // recording's file name in the release archive.
    juce::var album (const char* title, const char* track)
    {
        return objectOf ({ { "user_id", "" }, { "album_title", title }, { "artist_name", "The Band" }, { "release_date", "2024-01-01" },
                           { "notes", "" }, { "disc_number", "1" }, { "track_number", track }, { "upc_ean", "" }, { "catalog_id", "" },
                           { "primary_image", "" }, { "is_searchable", "1" }, { "is_viewable", "1" } });
    }

    // Builds a complete upload body for one recording. The title is read as UTF-8, so non-ASCII
    // titles survive. Empty albums, professionals or organizations lists become an empty var,
    // serialized as null rather than [], and equipment always holds the one name "Tape machine".
    std::string uploadBody (const std::string& userId, const char* title, juce::Array<juce::var> professionals,
                            juce::Array<juce::var> albums = {}, juce::Array<juce::var> organizations = {})
    {
        auto body = objectOf ({ { "user_id", juce::String (userId) }, { "artist_name", "The Band" }, { "title", juce::String::fromUTF8 (title) },
                                { "isrc", "USAAA2400001" }, { "notes", "public words" }, { "verification", "{\"authorizing_agent\":\"1\"}" },
                                { "is_searchable", "1" }, { "is_public", "1" }, { "is_locked", "0" }, { "is_viewable", "1" } });

        auto listOrNull = [] (const juce::Array<juce::var>& list) { return list.isEmpty() ? juce::var() : juce::var (list); };
        body.getDynamicObject()->setProperty ("albums", listOrNull (albums));
        body.getDynamicObject()->setProperty ("professionals", listOrNull (professionals));
        body.getDynamicObject()->setProperty ("organizations", listOrNull (organizations));
        body.getDynamicObject()->setProperty ("equipment", juce::Array<juce::var> { "Tape machine" });
        return juce::JSON::toString (body).toStdString();
    }

    std::string text (const juce::var& v) { return StandinCalls::text (v); }
}

TEST (StandinService, HandsOutIncreasingBatchNumbers)
{
    SignedIn user;

    // With and without the trailing slash, both requests reach the batch route.
    auto first = StandinCalls::json (user.calls.get ("/api/batch/"));
    auto second = StandinCalls::json (user.calls.get ("/api/batch"));

    EXPECT_TRUE (first["batch_id"].isInt() || first["batch_id"].isInt64());
    // A new process numbers batches from 1 and adds one per request; batch_id must be a JSON
    // number.
    EXPECT_EQ ((int) first["batch_id"], 1);
    EXPECT_EQ ((int) second["batch_id"], 2);
}

TEST (StandinService, StoresAnUploadedRecordingAndAnswersWithItsIds)
{
    SignedIn user;
    // The last argument sends 7 as Publisher-Batch-Id, which the store check below finds on the
    // recording.
    auto result = user.calls.postJson ("/api/surge/recordings",
                                       uploadBody (user.calls.userId, "First Song",
                                                   { fullParticipant ("Alice Smith", "Producer"), fullParticipant ("Alice Smith", "Mixing Engineer") },
                                                   { album ("Night Drive", "1") },
                                                   { objectOf ({ { "hashid", "" }, { "name", "Room A" }, { "role", "Recording Studio" } }) }),
                                       7);
    ASSERT_TRUE (result);
    ASSERT_EQ (result->status, 200) << result->body;
    auto reply = StandinCalls::json (result);

    EXPECT_TRUE (reply["id"].isInt() || reply["id"].isInt64());
    // Hashids are 10 characters long, for recordings and for albums alike.
    EXPECT_EQ (reply["hashid"].toString().length(), 10);
    EXPECT_EQ (text (reply["artist_name"]), "The Band");

    // The reply carries what the uploader reads, and nothing else.
    auto keysOf = [] (const juce::var& object)
    {
        std::vector<std::string> keys;
        if (auto* o = object.getDynamicObject())
            for (auto& property : o->getProperties())
                keys.push_back (property.name.toString().toStdString());
        return keys;
    };

    // The exact key list in order, so any extra or missing field in the reply fails.
    EXPECT_EQ (keysOf (reply), (std::vector<std::string> { "id", "hashid", "artist_name", "professionals", "albums" }));

    // One professional under one name, credited twice.
    auto professionals = *reply["professionals"].getArray();
    ASSERT_EQ (professionals.size(), 2);
    EXPECT_EQ (text (professionals[0]["name"]), "Alice Smith");
    EXPECT_EQ (text (professionals[0]["role"]), "Producer");
    EXPECT_EQ (text (professionals[1]["role"]), "Mixing Engineer");
    EXPECT_EQ (professionals[0]["hashid"], professionals[1]["hashid"]);
    EXPECT_FALSE (professionals[0]["hashid"].toString().isEmpty());
    // Each professional entry carries every profile field plus role and hashid in this order,
    // blank fields included.
    EXPECT_EQ (keysOf (professionals[0]),
               (std::vector<std::string> { "name", "isni", "address1", "address2", "city", "state", "post_code", "country",
                                           "rights_organization", "email", "ipi_cae", "publisher", "birth_date", "role",
                                           "participation_date", "manager", "notes", "apple_artist_id", "hashid" }));

    auto albums = *reply["albums"].getArray();
    ASSERT_EQ (albums.size(), 1);
    EXPECT_EQ (keysOf (albums[0]), (std::vector<std::string> { "hashid", "album_title" }));
    EXPECT_EQ (text (albums[0]["album_title"]), "Night Drive");
    EXPECT_EQ (albums[0]["hashid"].toString().length(), 10);

    // The store keeps all of it.
    auto stored = user.standin.client().store();
    ASSERT_EQ (stored["recordings"].size(), 1);
    EXPECT_EQ (stored["releases"].size(), 1);
    const auto storedRecording = stored["recordings"][0];
    EXPECT_EQ (text (storedRecording["title"]), "First Song");
    EXPECT_EQ (text (storedRecording["batch_id"]), "7");
    // Organizations are stored even though the reply and the listing leave them out.
    EXPECT_EQ (text (storedRecording["organizations"][0]["name"]), "Room A");

    // The entry list tells the fields of the record.
    const auto entry = StandinCalls::json (user.calls.get ("/api/recordings/users/" + user.calls.userId))[0];
    EXPECT_EQ (text (entry["title"]), "First Song");
    EXPECT_EQ (text (entry["public_notes"]), "public words");
    EXPECT_EQ (text (entry["verification_type"]), "{\"authorizing_agent\":\"1\"}");
    EXPECT_EQ (text (entry["equipment"][0]["name"]), "Tape machine");
    EXPECT_FALSE (entry.hasProperty ("organizations"));
    EXPECT_FALSE (entry.hasProperty ("user_id"));
    EXPECT_FALSE (entry["professionals"][0].hasProperty ("role"));
}

TEST (StandinService, KnowsProfessionalsByTheirExactName)
{
    SignedIn user;
    auto first = StandinCalls::json (user.calls.postJson ("/api/surge/recordings",
                                                          uploadBody (user.calls.userId, "One", { fullParticipant ("Alice Smith", "Producer") })));
    auto aliceHashid = first["professionals"][0]["hashid"].toString();

    // The second upload names the professional three ways: by hashid, by the name in other letter
    // case, and by the exact name.
    auto second = StandinCalls::json (user.calls.postJson ("/api/surge/recordings",
                                                           uploadBody (user.calls.userId, "Two",
                                                                       { reference (aliceHashid, "Composer"),
                                                                         fullParticipant ("alice smith", "Producer"),
                                                                         fullParticipant ("Alice Smith", "Lyricist") })));

    auto professionals = *second["professionals"].getArray();
    ASSERT_EQ (professionals.size(), 3);
    // A reference keeps the stored name and takes the role given in this upload.
    EXPECT_EQ (professionals[0]["hashid"].toString(), aliceHashid);
    EXPECT_EQ (text (professionals[0]["name"]), "Alice Smith");
    EXPECT_EQ (text (professionals[0]["role"]), "Composer");
    // Name matching is case-sensitive, so the lowercase name becomes a new professional with its
    // own hashid.
    EXPECT_NE (professionals[1]["hashid"].toString(), aliceHashid);
    EXPECT_EQ (professionals[2]["hashid"].toString(), aliceHashid);

    // The public profile is looked up by hashid and returns the fields sent in the first upload.
    auto lookUp = StandinCalls::json (user.calls.get ("/api/professionals/public/" + aliceHashid.toStdString()));
    EXPECT_EQ (text (lookUp["name"]), "Alice Smith");
    EXPECT_EQ (text (lookUp["isni"]), "0000000123456789");
    EXPECT_EQ (text (lookUp["ipi_cae"]), "00012345678");
    EXPECT_EQ (lookUp["hashid"].toString(), aliceHashid);
}

TEST (StandinService, RefusesUploadsItCannotStore)
{
    SignedIn user;
    // A valid body, sent last to show the refusals left the server able to store.
    auto valid = [&] { return uploadBody (user.calls.userId, "Song", {}); };

    struct Case
    {
        const char* name;
        std::string body;
        int expected;
    };

    // 422 for content that cannot be stored, 403 for a user_id other than the session's, and 400
    // for a body that is not a JSON object. Every refusal must carry a message.
    const Case cases[] = {
        { "reference to an unknown professional", uploadBody (user.calls.userId, "Song", { reference ("NoSuchOne1", "Producer") }), 422 },
        { "participant without name or hashid", uploadBody (user.calls.userId, "Song", { objectOf ({ { "role", "Producer" } }) }), 422 },
        { "no title", uploadBody (user.calls.userId, "", {}), 422 },
        { "another user's id", uploadBody ("4242", "Song", {}), 403 },
        { "not JSON", "{\"title\": ", 400 },
        { "not an object", "[1, 2]", 400 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto result = user.calls.postJson ("/api/surge/recordings", c.body);
        ASSERT_TRUE (result);
        EXPECT_EQ (result->status, c.expected);
        EXPECT_FALSE (StandinCalls::json (result)["message"].toString().isEmpty());
    }

    // The refusals leave nothing behind: no recording and no professional.
    auto stored = user.standin.client().store();
    EXPECT_EQ (stored["recordings"].size(), 0);
    EXPECT_EQ (stored["professionals"].size(), 0);
    EXPECT_EQ (user.calls.postJson ("/api/surge/recordings", valid())->status, 200);
}

TEST (StandinService, StoresTheRinFileAndImagesByteForByte)
{
    SignedIn user;
    auto recording = StandinCalls::json (user.calls.postJson ("/api/surge/recordings",
                                                              uploadBody (user.calls.userId, "Song", {}, { album ("Night Drive", "3") })));
    auto id = text (recording["id"]);
    auto hashid = text (recording["hashid"]);
    auto releaseHashid = text (recording["albums"][0]["hashid"]);

    // Explicit lengths keep the trailing zero and high bytes, which a plain C string would cut at
    // the first zero. The bytes must come back unchanged.
    std::string rinBytes ("<?xml version=\"1.0\"?>\r\n<rin/>\0\xfe", 31);
    std::string imageBytes ("\x89PNG\r\n\x1a\n\0\0", 10);

    // /api/rin names the recording by its numeric id, while /api/images below names it by hashid.
    auto rin = user.calls.postForm ("/api/rin", { { "recording", id, "", "" }, { "rin", rinBytes, "Song.rin", "application/octet-stream" } });
    ASSERT_TRUE (rin);
    EXPECT_EQ (rin->status, 200) << rin->body;

    auto client = user.calls.client();
    // The attribution values in the query are percent-encoded, and the stored image must hold them
    // decoded.
    auto image = client.Post ("/api/images?attribution=Photo%20by%20Kim&attribution_link=https%3A%2F%2Fexample.org%2Fkim",
                              user.calls.userHeaders(),
                              httplib::MultipartFormDataItems { { "recording", hashid, "", "" }, { "path_hash", "abc123", "", "" },
                                                                { "image", imageBytes, "cover.png", "image/png" } });
    ASSERT_TRUE (image);
    EXPECT_EQ (image->status, 200) << image->body;

    // An image can instead belong to a release, named by its hashid in the album field.
    auto cover = user.calls.postForm ("/api/images", { { "album", releaseHashid, "", "" }, { "image", "jpeg bytes", "front.jpg", "image/jpeg" } });
    EXPECT_EQ (cover->status, 200) << cover->body;

    // The RIN file is looked up by recording hashid and keeps the uploaded file name.
    auto storedRin = user.standin.client().rinFileOf (hashid);
    EXPECT_EQ (storedRin.data, rinBytes);
    EXPECT_EQ (storedRin.fileName, "Song.rin");

    auto images = user.standin.client().images();
    // Images are kept in upload order: the recording's image first, then the release cover.
    ASSERT_EQ (images.size(), 2u);
    EXPECT_EQ (images[0].data, imageBytes);
    EXPECT_EQ (images[0].ownerKind, "recording");
    EXPECT_EQ (images[0].ownerHashid, hashid);
    EXPECT_EQ (images[0].pathHash, "abc123");
    EXPECT_EQ (images[0].attribution, "Photo by Kim");
    EXPECT_EQ (images[0].attributionLink, "https://example.org/kim");
    EXPECT_EQ (images[1].ownerKind, "album");
    EXPECT_EQ (images[1].ownerHashid, releaseHashid);
    EXPECT_EQ (images[1].data, "jpeg bytes");
}

TEST (StandinService, RefusesFilesForUnknownEntriesOrWithoutTheirPart)
{
    SignedIn user;
    auto recording = StandinCalls::json (user.calls.postJson ("/api/surge/recordings", uploadBody (user.calls.userId, "Song", {})));
    auto id = text (recording["id"]);

    struct Case
    {
        const char* name;
        const char* path;
        httplib::MultipartFormDataItems items;
        int expected;
    };

    // 404 when the named recording or release does not exist. 422 when the file part or the owner
    // field is missing, or when the file is empty.
    const Case cases[] = {
        { "rin for an unknown id", "/api/rin", { { "recording", "999", "", "" }, { "rin", "x", "a.rin", "" } }, 404 },
        { "rin without its file", "/api/rin", { { "recording", id, "", "" } }, 422 },
        { "empty rin", "/api/rin", { { "recording", id, "", "" }, { "rin", "", "a.rin", "" } }, 422 },
        { "image for an unknown recording", "/api/images", { { "recording", "nope", "", "" }, { "image", "x", "a.png", "" } }, 404 },
        { "image for an unknown release", "/api/images", { { "album", "nope", "", "" }, { "image", "x", "a.png", "" } }, 404 },
        { "image without owner", "/api/images", { { "image", "x", "a.png", "" } }, 422 },
        { "log without its file", "/api/log", { { "other", "x", "", "" } }, 422 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto result = user.calls.postForm (c.path, c.items);
        ASSERT_TRUE (result);
        EXPECT_EQ (result->status, c.expected);
        EXPECT_FALSE (StandinCalls::json (result)["message"].toString().isEmpty());
    }
}

TEST (StandinService, ListsAndSearchesTheUsersEntries)
{
    SignedIn user;
    // The title holds spaces, a slash and non-ASCII UTF-8 bytes, and is found later by a
    // percent-encoded search.
    user.calls.postJson ("/api/surge/recordings", uploadBody (user.calls.userId, "Song a b/\xc3\xa9 here", {}));
    user.calls.postJson ("/api/surge/recordings", uploadBody (user.calls.userId, "Other", {}, { album ("Night Drive", "2") }));

    auto path = "/api/recordings/users/" + user.calls.userId;
    auto all = StandinCalls::json (user.calls.get (path));
    ASSERT_TRUE (all.isArray());
    // Entries come back in upload order.
    ASSERT_EQ (all.size(), 2);
    EXPECT_EQ (text (all[0]["title"]), "Song a b/\xc3\xa9 here");
    EXPECT_EQ (text (all[1]["albums"][0]["album_title"]), "Night Drive");
    EXPECT_EQ (text (all[1]["albums"][0]["artist_name"]), "The Band");
    // Albums in the listing carry the artist name but leave out track_number.
    EXPECT_FALSE (all[1]["albums"][0].hasProperty ("track_number"));
    EXPECT_EQ (text (all[0]["is_locked"]), "0");
    // created_at always has a fixed length of 19 characters.
    EXPECT_EQ (text (all[0]["created_at"]).size(), 19u);

    struct Case
    {
        const char* term;
        std::vector<std::string> titles;
    };

    // The term is percent-decoded and matched without regard to letter case against titles, album
    // titles and artist names. "NIGHT" finds only the recording on that album; "band" finds both
    // by artist.
    const Case cases[] = {
        { "a%20b%2F%C3%A9", { "Song a b/\xc3\xa9 here" } },
        { "NIGHT", { "Other" } },
        { "band", { "Song a b/\xc3\xa9 here", "Other" } },
        { "nothing", {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.term);
        auto found = StandinCalls::json (user.calls.get (path + "/search/" + c.term));
        ASSERT_TRUE (found.isArray());

        std::vector<std::string> titles;
        for (auto& item : *found.getArray())
            titles.push_back (text (item["title"]));

        EXPECT_EQ (titles, c.titles);
    }

    // Another user's listing gets 403, not 401, because the session itself is valid.
    EXPECT_EQ (user.calls.get ("/api/recordings/users/1")->status, 403);
}

TEST (StandinService, ChangesOneFlagAtATime)
{
    SignedIn user;
    auto recording = StandinCalls::json (user.calls.postJson ("/api/surge/recordings",
                                                              uploadBody (user.calls.userId, "Song", {}, { album ("Night Drive", "1") })));
    auto id = text (recording["id"]);
    auto hashid = text (recording["hashid"]);
    // The release's numeric id comes from the listing, since the upload reply gives only its
    // hashid.
    auto releaseId = text (StandinCalls::json (user.calls.get ("/api/recordings/users/" + user.calls.userId))[0]["albums"][0]["id"]);
    auto releaseHashid = text (recording["albums"][0]["hashid"]);

    struct Case
    {
        const char* name;
        std::string path;
        const char* body;
        int expected;
    };

    // Entries are named by their ids; a hashid names nothing here.
    const Case cases[] = {
        { "lock a recording", "/api/recordings/" + id, "{\n  \"is_locked\": \"1\"\n}", 200 },
        { "hide a recording from search", "/api/recordings/" + id, "{\"is_searchable\": \"0\"}", 200 },
        { "make a recording private", "/api/recordings/" + id, "{\"is_public\": \"0\"}", 200 },
        { "lock a release", "/api/albums/" + releaseId, "{\"is_locked\": \"1\"}", 200 },
        { "releases are not searchable", "/api/albums/" + releaseId, "{\"is_searchable\": \"0\"}", 422 },
        { "two properties", "/api/recordings/" + id, "{\"is_locked\": \"1\", \"is_public\": \"1\"}", 422 },
        { "unknown property", "/api/recordings/" + id, "{\"title\": \"x\"}", 422 },
        { "not a flag", "/api/recordings/" + id, "{\"is_locked\": \"yes\"}", 422 },
        { "unknown recording", "/api/recordings/nope", "{\"is_locked\": \"1\"}", 404 },
        { "a recording's hashid", "/api/recordings/" + hashid, "{\"is_public\": \"1\"}", 404 },
        { "a release's hashid", "/api/albums/" + releaseHashid, "{\"is_public\": \"1\"}", 404 },
    };

    // Cases run in order on the same entries. The flags set by the first four stay for the checks
    // below. The refused two-property case must not change is_public, which stays at "0".
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (user.calls.put (c.path, c.body)->status, c.expected);
    }

    auto listed = StandinCalls::json (user.calls.get ("/api/recordings/users/" + user.calls.userId))[0];
    EXPECT_EQ (text (listed["is_locked"]), "1");
    EXPECT_EQ (text (listed["is_searchable"]), "0");
    EXPECT_EQ (text (listed["is_public"]), "0");
    // The release is read here by hashid, though it was changed by id above.
    EXPECT_EQ (text (StandinCalls::json (user.calls.get ("/api/albums/" + releaseHashid))["is_locked"]), "1");
}

TEST (StandinService, DeletesEntries)
{
    SignedIn user;
    auto recording = StandinCalls::json (user.calls.postJson ("/api/surge/recordings",
                                                              uploadBody (user.calls.userId, "Song", {}, { album ("Night Drive", "1") })));
    auto id = text (recording["id"]);
    auto hashid = text (recording["hashid"]);
    auto releaseId = text (StandinCalls::json (user.calls.get ("/api/recordings/users/" + user.calls.userId))[0]["albums"][0]["id"]);
    auto releaseHashid = text (recording["albums"][0]["hashid"]);

    // Delete paths name entries by id, so hashids find nothing.
    EXPECT_EQ (user.calls.del ("/api/albums/" + releaseHashid)->status, 404);
    EXPECT_EQ (user.calls.del ("/api/recordings/" + hashid)->status, 404);

    auto release = user.calls.del ("/api/albums/" + releaseId);
    EXPECT_EQ (release->status, 200);
    // A delete reply reports its outcome in the response field, for 200 and 404 alike.
    EXPECT_EQ ((int) StandinCalls::json (release)["response"], 200);

    auto first = user.calls.del ("/api/recordings/" + id);
    auto again = user.calls.del ("/api/recordings/" + id);

    EXPECT_EQ (first->status, 200);
    EXPECT_EQ ((int) StandinCalls::json (first)["response"], 200);
    EXPECT_EQ (again->status, 404);
    EXPECT_EQ ((int) StandinCalls::json (again)["response"], 404);
    // With both the release and the recording deleted, the listing is empty.
    EXPECT_EQ (StandinCalls::json (user.calls.get ("/api/recordings/users/" + user.calls.userId)).size(), 0);
}

TEST (StandinService, ServesDownloadsOfRinFilesAndReleaseArchives)
{
    SignedIn user;
    // The second file holds a zero byte, so its length of 18 is given explicitly.
    std::vector<std::string> rinBytes { "<rin>first</rin>", std::string ("<rin>second\0</rin>", 18) };
    std::vector<std::string> ids;
    std::string releaseHashid;

    for (int i = 0; i < 2; ++i)
    {
        auto recording = StandinCalls::json (user.calls.postJson ("/api/surge/recordings",
                                                                  uploadBody (user.calls.userId, i == 0 ? "Opener" : "Closer", {},
                                                                              { album ("Night Drive", i == 0 ? "1" : "2") })));
        ids.push_back (text (recording["id"]));
        // Both recordings carry the same album title, so they land in one release, whose hashid is
        // kept from the last upload.
        releaseHashid = text (recording["albums"][0]["hashid"]);
        // Both uploads are named upload.rin, but the archive names its entries from track number
        // and title instead.
        user.calls.postForm ("/api/rin", { { "recording", text (recording["id"]), "", "" }, { "rin", rinBytes[(size_t) i], "upload.rin", "" } });
    }

    auto link = StandinCalls::json (user.calls.get ("/api/rin/recording/" + ids[1]));
    ASSERT_TRUE (link.isArray());
    auto filePath = text (link[0]["file_path"]);
    // file_path is a full URL beginning with baseUrl.
    EXPECT_EQ (filePath.rfind (user.standin.baseUrl(), 0), 0u) << filePath;

    auto anonymous = StandinCalls (user.standin.port());
    // baseUrl ends with a slash, as the "files/" check below shows, so cutting one character less
    // keeps the path's leading slash. The download needs no session.
    auto file = anonymous.get (filePath.substr (user.standin.baseUrl().size() - 1));
    ASSERT_TRUE (file);
    EXPECT_EQ (file->status, 200);
    EXPECT_EQ (file->body, rinBytes[1]);

    auto archive = StandinCalls::json (user.calls.get ("/api/rin/album/" + releaseHashid));
    auto archiveLink = text (archive["archive_link"]);
    EXPECT_EQ (archiveLink.rfind (user.standin.baseUrl() + "files/", 0), 0u) << archiveLink;

    auto zip = anonymous.get (archiveLink.substr (user.standin.baseUrl().size() - 1));
    ASSERT_TRUE (zip);
    EXPECT_EQ (zip->status, 200);

    // The final false makes the stream read the reply body in place without copying it, so zip
    // must outlive reader.
    juce::MemoryInputStream zipStream (zip->body.data(), zip->body.size(), false);
    juce::ZipFile reader (zipStream);
    ASSERT_EQ (reader.getNumEntries(), 2);
    // Archive entries are named track-title.rin, in track order.
    EXPECT_EQ (reader.getEntry (0)->filename, "1-Opener.rin");
    EXPECT_EQ (reader.getEntry (1)->filename, "2-Closer.rin");

    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<juce::InputStream> entry (reader.createStreamForEntry (i));
        ASSERT_NE (entry, nullptr);
        juce::MemoryBlock data;
        entry->readIntoMemoryBlock (data);
        EXPECT_EQ (std::string (static_cast<const char*> (data.getData()), data.getSize()), rinBytes[(size_t) i]);
    }

    // Unknown entries and unknown links.
    EXPECT_EQ (user.calls.get ("/api/rin/recording/nope")->status, 404);
    EXPECT_EQ (user.calls.get ("/api/rin/album/nope")->status, 404);
    // An unknown file link gives 404, with no session involved.
    EXPECT_EQ (anonymous.get ("/files/rin/0000/x.rin")->status, 404);
}

TEST (StandinService, CreatesAndLooksUpReleasesOfPublishedRecordings)
{
    SignedIn user;
    auto recording = StandinCalls::json (user.calls.postJson ("/api/surge/recordings", uploadBody (user.calls.userId, "Song", {})));
    auto hashid = recording["hashid"].toString();

    // A release lists stored recordings by hashid, each with a track number.
    auto tracks = juce::Array<juce::var> { objectOf ({ { "hashid", hashid }, { "track_number", 1 } }) };
    auto body = objectOf ({ { "album_title", "Best Of" }, { "artist_name", "The Band" }, { "release_date", "2025" }, { "notes", "n" },
                            { "upc_ean", "0123" }, { "catalog_id", "CAT1" }, { "recordings", tracks } });

    // A release can be created on its own after upload, apart from the album entries of an upload
    // body.
    auto created = user.calls.postJson ("/api/albums", juce::JSON::toString (body).toStdString());
    ASSERT_EQ (created->status, 200) << created->body;
    auto releaseHashid = text (StandinCalls::json (created)["hashid"]);

    auto found = StandinCalls::json (user.calls.get ("/api/albums/" + releaseHashid));
    EXPECT_EQ (text (found["hashid"]), releaseHashid);
    EXPECT_EQ (text (found["album_title"]), "Best Of");
    EXPECT_EQ (text (found["artist_name"]), "The Band");
    EXPECT_EQ (text (found["release_date"]), "2025");
    EXPECT_EQ (text (found["upc_ean"]), "0123");
    EXPECT_EQ (text (found["catalog_id"]), "CAT1");
    EXPECT_EQ (text (found["notes"]), "n");
    EXPECT_EQ (found["recordings"][0]["hashid"].toString(), hashid);

    // One unknown hashid in the track list makes the whole release refused with 422.
    tracks.set (0, objectOf ({ { "hashid", "nope" }, { "track_number", 1 } }));
    body.getDynamicObject()->setProperty ("recordings", tracks);
    EXPECT_EQ (user.calls.postJson ("/api/albums", juce::JSON::toString (body).toStdString())->status, 422);
    EXPECT_EQ (user.calls.get ("/api/albums/nope")->status, 404);
}

TEST (StandinService, AnswersTheFirstVisitAndKeepsUploadedLogs)
{
    SignedIn user;

    EXPECT_EQ (user.calls.get ("/api/users/first-time")->status, 200);
    // The first-time check answers 200, while a profile by user id is not served and gives 404.
    EXPECT_EQ (user.calls.get ("/api/users/" + user.calls.userId)->status, 404);

    // The log keeps its bytes, CRLF included, and its file name as uploaded.
    auto log = user.calls.postForm ("/api/log", { { "log", "line one\r\nline two", "temp_1.rin", "" } });
    EXPECT_EQ (log->status, 200);

    auto logs = user.standin.client().logs();
    ASSERT_EQ (logs.size(), 1u);
    EXPECT_EQ (logs[0].data, "line one\r\nline two");
    EXPECT_EQ (logs[0].fileName, "temp_1.rin");
}

TEST (StandinService, ForgetsEverythingOnReset)
{
    SignedIn user;
    user.calls.get ("/api/batch/");
    user.calls.postJson ("/api/surge/recordings", uploadBody (user.calls.userId, "Song", { fullParticipant ("Alice Smith", "Producer") }));
    // A pending batch failure is set before reset. The final request still gets batch 1, so reset
    // dropped that failure along with the batch counter.
    user.standin.client().failNext ("batch", 1, 500, "{}");

    user.standin.client().reset();

    auto stored = user.standin.client().store();
    EXPECT_EQ (stored["recordings"].size(), 0);
    EXPECT_EQ (stored["professionals"].size(), 0);
    // Reset also removes the account made by SignedIn, so a new account and session are needed
    // before the last request.
    EXPECT_EQ (stored["accounts"].size(), 0);
    EXPECT_EQ ((int) stored["last_batch_id"], 0);
    EXPECT_TRUE (user.standin.client().journal().empty());

    user.standin.client().addAccount ("pat@vellum.test", "pw");
    auto session = user.standin.client().openSession ("pat@vellum.test");
    user.calls.userId = session.userId;
    user.calls.token = session.token;
    EXPECT_EQ ((int) StandinCalls::json (user.calls.get ("/api/batch/"))["batch_id"], 1);
}
