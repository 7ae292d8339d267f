/*
 * Pins the exact text UploadJsonBuilder produces for a Recording in JUCE's multi-line layout: key
 * order, always-present keys, optional keys added only when set, completion of partial release
 * dates with two flags, and the split of participants into professionals and organizations, each
 * in its own form. The user id comes from the caller or, when none is passed, from the saved
 * session file on each call. For a given record and user the text must be identical across calls
 * and builders, and the record itself stays untouched.
 */
#include "service/UploadJsonBuilder.h"

#include "documents/SessionConfig.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
    // JUCE's multi-line layout ends its lines with CR LF; the goldens below are
    // written with plain line feeds for readability.
    juce::String crlf (const char* text)
    {
        return juce::String (text).replace ("\n", "\r\n");
    }

    // Builds a participant with one main role, given as category and role text, plus an optional
    // hashid; every other field keeps its default.
    Participant person (const juce::String& name, const juce::String& category, const juce::String& role,
                        const juce::String& hashid = {})
    {
        Participant p;
        p.name = name;
        p.role = { category, role };
        p.hashid = hashid;
        return p;
    }

    // Title and artist are fixed, so only the release date varies between cases.
    Album albumDated (const juce::String& releaseDate)
    {
        Album album;
        album.albumTitle = "Night Drive";
        album.artistName = "The Lanterns";
        album.releaseDate = releaseDate;
        return album;
    }

    // Builds with user id 17 by default and parses the result back, so tests can inspect keys and
    // values without matching the whole text.
    juce::var parsedBody (const Recording& recording, const juce::String& userId = "17")
    {
        return juce::JSON::parse (UploadJsonBuilder (recording).toJsonString (userId));
    }

    // Property names come back in stored order, which lets tests check where keys sit. A value
    // that is not an object gives an empty list.
    juce::StringArray propertyNames (const juce::var& object)
    {
        juce::StringArray names;

        if (auto* dynamicObject = object.getDynamicObject())
            for (const auto& property : dynamicObject->getProperties())
                names.add (property.name.toString());

        return names;
    }

    // Joins each element's role with '|'; a value that is not an array gives an empty string.
    juce::String rolesOf (const juce::var& list)
    {
        juce::StringArray roles;

        if (auto* elements = list.getArray())
            for (const auto& element : *elements)
                roles.add (element["role"].toString());

        return roles.joinIntoString ("|");
    }
}

//==============================================================================
TEST (UploadJsonBuilder, EmptyRecordGivesTheAlwaysPresentKeysAndNullLists)
{
    // With nothing set, the body holds the user id, 24 text keys as empty strings, and null (not
    // empty arrays) for each of the four lists.
    const auto expected = crlf (R"json({
  "user_id": "17",
  "artist_name": "",
  "title": "",
  "isrc": "",
  "iswc": "",
  "source_format": "",
  "source_samplerate": "",
  "source_bitdepth": "",
  "mix_format": "",
  "mix_samplerate": "",
  "mix_bitdepth": "",
  "contains_samples": "",
  "genre": "",
  "moods": "",
  "grid": "",
  "record_label": "",
  "is_explicit": "",
  "key_signature": "",
  "time_signature": "",
  "tempo": "",
  "date_mastered": "",
  "original_artist": "",
  "emails": "",
  "notes": "",
  "duration": "",
  "albums": null,
  "professionals": null,
  "organizations": null,
  "equipment": null
})json");

    EXPECT_EQ (UploadJsonBuilder (Recording()).toJsonString ("17"), expected);
}

TEST (UploadJsonBuilder, FullRecordGolden)
{
    // Every field is set, including those the builder leaves out of the body (private notes,
    // release title, the album's id and hashid, the attorney, the index) and those that add
    // optional record keys.
    Recording r;
    auto& d = r.details;
    d.artistName = "The Lanterns";
    d.title = "Night \"Drive\"";
    d.isrc = "USABC2400001";
    d.iswc = "T-123.456.789-0";
    d.sourceFormat = "PCM(WAV)";
    d.sourceSampleRate = "96";
    d.sourceBitDepth = "24";
    d.mixFormat = "DSD";
    d.mixSampleRate = "2.8224";
    d.mixBitDepth = "1";
    d.containsSamples = "false";
    d.genre = "Rock";
    d.moods = "Dark";
    d.grid = "A1-2425G-ABC1234002-M";
    d.recordLabel = "Harbour Records";
    d.isExplicit = "true";
    d.keySignature = "C minor";
    d.timeSignature = "4/4";
    d.tempo = "120";
    d.dateMastered = "2024-03-01";
    d.originalArtist = "Someone Else";
    d.emails = "[\"a@example.com\"]";
    d.publicNotes = "Public";
    d.privateNotes = "never sent";
    d.releaseTitle = "never sent either";
    d.duration = "PT3M20S";
    d.id = "31";
    d.hashid = "rec31";
    d.verificationType = "{\"authorizing_agent\":\"1\"}";
    d.isSearchable = "1";
    d.isViewable = "1";
    d.isPublic = "1";
    d.isLocked = "0";
    d.createdAt = "2024-05-01";

    // A year and month with a trailing dash is completed to "2024-07-01" and sets no_day true.
    auto album = albumDated ("2024-07-");
    album.notes = "Liner notes";
    album.discNumber = "1";
    album.trackNumber = "3";
    album.upcEan = "012345678905";
    album.catalogId = "HR-001";
    album.primaryImage = "cover.png";
    album.id = "never sent";
    album.hashid = "never sent";
    r.albums.add (album);

    // A person without a hashid, having two roles, gives two full objects that differ only in
    // role, main role first.
    auto singer = person ("Ana Diaz", "Voice", "Lead Vocals");
    singer.isni = "0000000121032683";
    singer.email = "ana@example.com";
    singer.city = "Lisbon";
    singer.country = "Portugal";
    singer.ipiCae = "00012345678";
    singer.manager = "Rui";
    singer.attorney = "never sent";
    singer.notes = "Takes 2-4";
    singer.appleArtistId = "12345";
    singer.index = 99;
    singer.additionalRoles.add ({ "Production", "Producer" });
    r.participants.add (singer);

    // With a hashid, each role becomes a two-key reference object of hashid and role.
    auto engineer = person ("Ben Ode", "Engineer", "Mixing Engineer", "pro7");
    engineer.additionalRoles.add ({ "Engineer", "Mastering Engineer" });
    r.participants.add (engineer);

    // The Studio category sends the participant to organizations in the short form, which ends
    // after role.
    auto studio = person ("Harbour Studio", "Studio", "Mixing Session");
    studio.city = "Porto";
    studio.participationDate = "2024-02-02";
    r.participants.add (studio);

    r.equipment.add ("Neve 1073");
    r.equipment.add ("LA-2A");

    // publicNotes goes out as notes, verificationType as verification and createdAt as date_Added.
    // The set optional record keys follow duration, the albums' searchable and viewable flags read
    // "1" though unset on the album, and the four lists come last.
    const auto expected = crlf (R"json({
  "user_id": "17",
  "artist_name": "The Lanterns",
  "title": "Night \"Drive\"",
  "isrc": "USABC2400001",
  "iswc": "T-123.456.789-0",
  "source_format": "PCM(WAV)",
  "source_samplerate": "96",
  "source_bitdepth": "24",
  "mix_format": "DSD",
  "mix_samplerate": "2.8224",
  "mix_bitdepth": "1",
  "contains_samples": "false",
  "genre": "Rock",
  "moods": "Dark",
  "grid": "A1-2425G-ABC1234002-M",
  "record_label": "Harbour Records",
  "is_explicit": "true",
  "key_signature": "C minor",
  "time_signature": "4/4",
  "tempo": "120",
  "date_mastered": "2024-03-01",
  "original_artist": "Someone Else",
  "emails": "[\"a@example.com\"]",
  "notes": "Public",
  "duration": "PT3M20S",
  "id": "31",
  "hashid": "rec31",
  "verification": "{\"authorizing_agent\":\"1\"}",
  "is_searchable": "1",
  "is_public": "1",
  "is_locked": "0",
  "date_Added": "2024-05-01",
  "is_viewable": "1",
  "albums": [
    {
      "user_id": "17",
      "album_title": "Night Drive",
      "artist_name": "The Lanterns",
      "release_date": "2024-07-01",
      "notes": "Liner notes",
      "disc_number": "1",
      "track_number": "3",
      "upc_ean": "012345678905",
      "catalog_id": "HR-001",
      "primary_image": "cover.png",
      "is_searchable": "1",
      "is_viewable": "1",
      "no_day": true,
      "no_month_day": false
    }
  ],
  "professionals": [
    {
      "hashid": "",
      "name": "Ana Diaz",
      "isni": "0000000121032683",
      "email": "ana@example.com",
      "address1": "",
      "address2": "",
      "city": "Lisbon",
      "state": "",
      "post_code": "",
      "country": "Portugal",
      "role": "Lead Vocals",
      "rights_organization": "",
      "ipi_cae": "00012345678",
      "publisher": "",
      "birth_date": "",
      "participation_date": "",
      "manager": "Rui",
      "notes": "Takes 2-4",
      "apple_artist_id": "12345"
    },
    {
      "hashid": "",
      "name": "Ana Diaz",
      "isni": "0000000121032683",
      "email": "ana@example.com",
      "address1": "",
      "address2": "",
      "city": "Lisbon",
      "state": "",
      "post_code": "",
      "country": "Portugal",
      "role": "Producer",
      "rights_organization": "",
      "ipi_cae": "00012345678",
      "publisher": "",
      "birth_date": "",
      "participation_date": "",
      "manager": "Rui",
      "notes": "Takes 2-4",
      "apple_artist_id": "12345"
    },
    {
      "hashid": "pro7",
      "role": "Mixing Engineer"
    },
    {
      "hashid": "pro7",
      "role": "Mastering Engineer"
    }
  ],
  "organizations": [
    {
      "hashid": "",
      "name": "Harbour Studio",
      "isni": "",
      "email": "",
      "address1": "",
      "address2": "",
      "city": "Porto",
      "state": "",
      "post_code": "",
      "country": "",
      "role": "Mixing Session"
    }
  ],
  "equipment": [
    "Neve 1073",
    "LA-2A"
  ]
})json");

    UploadJsonBuilder builder (r);
    const auto first = builder.toJsonString ("17");
    EXPECT_EQ (first, expected);

    // The digest of a record relies on the text being a pure function.
    EXPECT_EQ (builder.toJsonString ("17"), first);
    // A fresh builder on the same record gives the same text too, so nothing kept inside a builder
    // affects its output.
    EXPECT_EQ (UploadJsonBuilder (r).toJsonString ("17"), first);
}

TEST (UploadJsonBuilder, UserIdGoesToTheTopAndToEveryAlbum)
{
    Recording r;
    r.albums.add (albumDated ("2024-01-02"));
    r.albums.add (albumDated ("2023"));

    UploadJsonBuilder builder (r);

    // An empty user id is still sent as a string, both at the top and in every album.
    for (const juce::String userId : { "17", "", "42" })
    {
        SCOPED_TRACE (userId);
        const auto body = juce::JSON::parse (builder.toJsonString (userId));

        ASSERT_TRUE (body["user_id"].isString());
        EXPECT_EQ (body["user_id"].toString(), userId);
        // user_id must be the first key of the body.
        EXPECT_EQ (propertyNames (body)[0], "user_id");

        for (const auto& album : *body["albums"].getArray())
            EXPECT_EQ (album["user_id"].toString(), userId);
    }
}

TEST (UploadJsonBuilder, ReadsTheUserIdFromTheSessionFileOnEveryCall)
{
    TemporaryHome home;

    const auto storeUserId = [] (const juce::String& id)
    {
        SessionConfig config;
        config.setSessionId (id);
        ASSERT_TRUE (config.save());
    };

    Recording r;
    r.albums.add (albumDated ("2024-01-02"));
    UploadJsonBuilder builder (r);

    // No session file yet: it is created and holds no user.
    EXPECT_EQ (builder.toJsonString(), builder.toJsonString (""));

    storeUserId ("17");
    const auto asUser17 = builder.toJsonString();
    // Without an argument the builder reads the stored id anew on each call, so a new value in the
    // session file shows in the next body without a new builder.
    EXPECT_EQ (asUser17, builder.toJsonString ("17"));
    EXPECT_EQ (asUser17, builder.toJsonString());

    storeUserId ("42");
    const auto asUser42 = builder.toJsonString();
    EXPECT_NE (asUser42, asUser17);
    // The bodies differ only in their user_id lines, at the top and in the album alike.
    EXPECT_EQ (asUser42, asUser17.replace ("\"user_id\": \"17\"", "\"user_id\": \"42\""));
}

TEST (UploadJsonBuilder, OptionalRecordKeysAppearOnlyWhenSetAndInTheirPlace)
{
    Recording r;
    r.details.createdAt = "2024-05-01";
    r.details.isViewable = "1";
    r.details.isLocked = "0";

    const auto names = propertyNames (parsedBody (r));

    // 1 user id + 24 always-present keys + the 3 optional record keys set here + 4 lists gives 32
    // names.
    EXPECT_EQ (names.size(), 1 + 24 + 3 + 4);
    // The optional keys keep a fixed place: is_locked, then date_Added, then is_viewable. id and
    // verification are absent because unset, and release_title never appears.
    EXPECT_EQ (names.indexOf ("is_locked") + 1, names.indexOf ("date_Added"));
    EXPECT_EQ (names.indexOf ("date_Added") + 1, names.indexOf ("is_viewable"));
    EXPECT_EQ (names.indexOf ("id"), -1);
    EXPECT_EQ (names.indexOf ("verification"), -1);
    EXPECT_EQ (names.indexOf ("release_title"), -1);
}

TEST (UploadJsonBuilder, ReleaseDatesAreCompletedAndFlagged)
{
    struct Case
    {
        const char* name;
        const char* date;
        const char* sent;
        const char* flags;   // the flags in the order they are set, "" for none
    };

    // A date is completed only when it starts with a year and has at most three dash-separated
    // numeric parts; a missing month or day becomes 01. A day without a month is dropped, so
    // "2024--07" gives "2024-01-01". The flag for the missing part comes first as true and the
    // other follows as false. Anything else is sent as written with no flags.
    const Case cases[] = {
        { "year only with dashes", "2024--", "2024-01-01", "no_month_day=true no_day=false" },
        { "year and month", "2024-07-", "2024-07-01", "no_day=true no_month_day=false" },
        { "day without month is dropped", "2024--07", "2024-01-01", "no_month_day=true no_day=false" },
        { "full date", "2024-07-09", "2024-07-09", "" },
        { "bare year", "2024", "2024-01-01", "no_month_day=true no_day=false" },
        { "year and month without a day", "2024-07", "2024-07-01", "no_day=true no_month_day=false" },
        { "text that is no date", "circa 1970", "circa 1970", "" },
        { "date of another form", "05/07/2018", "05/07/2018", "" },
        { "empty", "", "", "" },
        { "no year", "--", "--", "" },
        { "no year with month", "-07-09", "-07-09", "" },
        { "two parts that are no date", "2024-July", "2024-July", "" },
        { "four parts", "2024-07-09-", "2024-07-09-", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        Recording r;
        r.albums.add (albumDated (c.date));
        const auto album = parsedBody (r)["albums"][0];

        EXPECT_EQ (album["release_date"].toString(), c.sent);

        auto names = propertyNames (album);
        // release_date is always the fourth key. Removing the twelve keys up to is_viewable leaves
        // only the flags, if any.
        EXPECT_EQ (names.indexOf ("release_date"), 3);
        names.removeRange (0, 12);
        // Both flags appear together or not at all.
        ASSERT_EQ (names.size(), juce::String (c.flags).isEmpty() ? 0 : 2);

        juce::StringArray flags;
        for (const auto& name : names)
        {
            EXPECT_TRUE (album[juce::Identifier (name)].isBool());
            flags.add (name + "=" + (static_cast<bool> (album[juce::Identifier (name)]) ? "true" : "false"));
        }

        EXPECT_EQ (flags.joinIntoString (" "), c.flags);
    }
}

TEST (UploadJsonBuilder, ParticipantsGoToTheirListInTheirForm)
{
    struct Case
    {
        const char* name;
        Participant participant;
        const char* list;
        const char* otherList;
        int objects;
        juce::StringArray keys;
        const char* roles;
    };

    // The person form; the short organisation form is its first eleven keys, hashid through role.
    // A participant with a hashid is sent only as hashid and role.
    const juce::StringArray fullKeys { "hashid", "name", "isni", "email", "address1", "address2", "city", "state",
                                       "post_code", "country", "role", "rights_organization", "ipi_cae",
                                       "publisher", "birth_date", "participation_date", "manager", "notes",
                                       "apple_artist_id" };
    juce::StringArray shortKeys (fullKeys);
    shortKeys.removeRange (11, 100);
    const juce::StringArray referenceKeys { "hashid", "role" };

    auto withRoles = [] (Participant p, std::initializer_list<RoleEntry> roles)
    {
        for (const auto& role : roles)
            p.additionalRoles.add (role);
        return p;
    };

    // Persons are sent once per role, main role first, while organisations send only their main
    // role. The Studio and Organization categories match case-sensitively, so "studio" lands in
    // professionals.
    const Case cases[] = {
        { "person without hashid: full form per role",
          withRoles (person ("Ana", "Voice", "Lead Vocals"), { { "Production", "Producer" } }),
          "professionals", "organizations", 2, fullKeys, "Lead Vocals|Producer" },
        { "person with hashid: reference per role",
          withRoles (person ("Ben", "Engineer", "Mixing Engineer", "h1"),
                     { { "Engineer", "Recording Engineer" }, { "Production", "Producer" } }),
          "professionals", "organizations", 3, referenceKeys, "Mixing Engineer|Recording Engineer|Producer" },
        { "organisation: short form, main role only",
          withRoles (person ("Harbour Records", "Organization", "Record Label"), { { "Organization", "Publisher" } }),
          "organizations", "professionals", 1, shortKeys, "Record Label" },
        { "studio session: short form",
          person ("Harbour Studio", "Studio", "Mixing Session"),
          "organizations", "professionals", 1, shortKeys, "Mixing Session" },
        { "organisation with hashid: reference",
          person ("Harbour Records", "Organization", "Record Label", "org9"),
          "organizations", "professionals", 1, referenceKeys, "Record Label" },
        { "category compared exactly",
          person ("Not A Studio", "studio", "Mixing Session"),
          "professionals", "organizations", 1, fullKeys, "Mixing Session" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        Recording r;
        r.participants.add (c.participant);
        const auto body = parsedBody (r);

        // The list with no participants is null in the text, which parses to a void var.
        EXPECT_TRUE (body[c.otherList].isVoid());
        ASSERT_TRUE (body[c.list].isArray());
        ASSERT_EQ (body[c.list].size(), c.objects);

        for (const auto& object : *body[c.list].getArray())
        {
            EXPECT_EQ (propertyNames (object), c.keys);
            // Every object carries the participant's hashid, empty when it has none.
            EXPECT_EQ (object["hashid"].toString(), c.participant.hashid);
        }

        EXPECT_EQ (rolesOf (body[c.list]), c.roles);
    }
}

TEST (UploadJsonBuilder, BuilderNeverChangesItsRecord)
{
    Recording r;
    // The builder completes this date in the body, yet the record must still hold "2024--"
    // afterwards.
    r.albums.add (albumDated ("2024--"));
    r.participants.add (person ("Ana", "Voice", "Lead Vocals"));
    r.participants.getReference (0).additionalRoles.add ({ "Production", "Producer" });

    UploadJsonBuilder builder (r);
    const auto first = builder.toJsonString ("17");
    const auto second = builder.toJsonString ("17");

    EXPECT_EQ (first, second);
    EXPECT_EQ (r.albums[0].releaseDate, "2024--");
}
