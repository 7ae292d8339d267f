/*
 * Pins how parsed service replies become records: which keys are read, which values are trimmed or
 * kept as sent, and how absent or ill-typed parts are treated. Every input goes through the local
 * json helper. A reply that is not JSON, or not the expected shape, reaches each reader unchanged,
 * and the tests require empty results rather than a failure. A single-value reader underlies the
 * rest, turning booleans, numbers and strings into text. Entry readers and upload-reply readers
 * take the same keys differently: hashids, roles and some trimming differ between them.
 */
#include "service/ServiceReplies.h"

#include <gtest/gtest.h>

namespace
{
    // Decodes the bytes as UTF-8 before parsing, so non-ASCII text in a reply survives.
    juce::var json (const char* text)
    {
        return juce::JSON::parse (juce::String::fromUTF8 (text));
    }
}

//==============================================================================
TEST (ServiceReplies, EveryValueIsReadAsText)
{
    struct Case
    {
        const char* name;
        const char* object;
        const char* expected;
    };

    // Booleans read as "1" and "0", and numbers as their decimal text with no digits lost beyond
    // 32 bits (12345678901). Strings keep their spaces. Null, nested objects, arrays, a missing
    // key and any reply that is not an object all read as the empty string.
    const Case cases[] = {
        { "string", R"({"v": " text "})", " text " },
        { "true", R"({"v": true})", "1" },
        { "false", R"({"v": false})", "0" },
        { "integer", R"({"v": 17})", "17" },
        { "large integer", R"({"v": 12345678901})", "12345678901" },
        { "negative integer", R"({"v": -3})", "-3" },
        { "null", R"({"v": null})", "" },
        { "nested object", R"({"v": {"w": 1}})", "" },
        { "nested array", R"({"v": [1]})", "" },
        { "missing", R"({"w": "x"})", "" },
        { "asked of an array", R"([1, 2])", "" },
        { "asked of a string", R"("v")", "" },
        { "no JSON at all", "<html>", "" },
        { "empty reply", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (getStringProperty (json (c.object), "v"), c.expected);
    }
}

TEST (ServiceReplies, EntryListGivesOneRecordPerElementInOrder)
{
    struct Case
    {
        const char* name;
        const char* reply;
        juce::StringArray titles;
    };

    // Only a top-level array yields records, so an error object or a single object gives none.
    // Inside an array every element yields one record in order, and an element that is no object
    // gives a record with an empty title.
    const Case cases[] = {
        { "two entries", R"([{"title": "One"}, {"title": "Two"}])", { "One", "Two" } },
        { "empty array", "[]", {} },
        { "an object, not an array", R"({"title": "One"})", {} },
        { "an error message", R"({"message": "Unauthorized"})", {} },
        { "no JSON", "Bad Gateway", {} },
        { "element that is no object", R"([42, {"title": "Two"}])", { "", "Two" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        const auto recordings = recordingsFromJson (json (c.reply));

        juce::StringArray titles;
        for (const auto& r : recordings)
            titles.add (r.details.title);

        EXPECT_EQ (titles, c.titles);
    }
}

TEST (ServiceReplies, RecordingDetailsTrimWhereTheyShouldAndMapRenamedKeys)
{
    // The reply holds every key the details reader takes plus some it must not use. Plain notes,
    // release_title and duration are present, yet publicNotes comes only from public_notes, and
    // releaseTitle and duration stay empty.
    const auto details = recordingDetailsFromJson (json (R"({
        "artist_name": " The Lanterns ", "title": " Night Drive ", "isrc": " US1 ", "iswc": " T-1 ",
        "source_format": " PCM(WAV) ", "source_samplerate": 96, "source_bitdepth": "24",
        "mix_format": "DSD", "mix_samplerate": "2.8224", "mix_bitdepth": "1",
        "contains_samples": false, "genre": " Rock ", "moods": " Dark ", "grid": " G1 ",
        "record_label": " Harbour ", "is_explicit": true, "key_signature": " C ", "time_signature": " 4/4 ",
        "tempo": " 120 ", "date_mastered": " 2024-03-01 ", "original_artist": " Someone ",
        "emails": " [\"a@example.com\"] ", "public_notes": " public ", "private_notes": " private ",
        "notes": "not a recording key", "id": 31, "hashid": "rec31",
        "verification_type": "{\"authorizing_agent\":\"1\"}", "is_searchable": true, "is_public": false,
        "is_locked": true, "created_at": "2024-05-01 10:11:12", "is_viewable": "1",
        "release_title": "ignored", "duration": "PT3M"
    })"));

    // Most text fields are trimmed of surrounding spaces, while sourceFormat, dateMastered, emails
    // and both notes fields keep them exactly as sent.
    EXPECT_EQ (details.artistName, "The Lanterns");
    EXPECT_EQ (details.title, "Night Drive");
    EXPECT_EQ (details.isrc, "US1");
    EXPECT_EQ (details.iswc, "T-1");
    EXPECT_EQ (details.sourceFormat, " PCM(WAV) ");
    // Numbers and booleans become text the same way as in the single-value reader, e.g. 96 gives
    // "96" and false gives "0".
    EXPECT_EQ (details.sourceSampleRate, "96");
    EXPECT_EQ (details.containsSamples, "0");
    EXPECT_EQ (details.genre, "Rock");
    EXPECT_EQ (details.moods, "Dark");
    EXPECT_EQ (details.grid, "G1");
    EXPECT_EQ (details.recordLabel, "Harbour");
    EXPECT_EQ (details.isExplicit, "1");
    EXPECT_EQ (details.keySignature, "C");
    EXPECT_EQ (details.timeSignature, "4/4");
    EXPECT_EQ (details.tempo, "120");
    EXPECT_EQ (details.dateMastered, " 2024-03-01 ");
    EXPECT_EQ (details.originalArtist, "Someone");
    EXPECT_EQ (details.emails, " [\"a@example.com\"] ");
    EXPECT_EQ (details.publicNotes, " public ");
    EXPECT_EQ (details.privateNotes, " private ");
    EXPECT_EQ (details.id, "31");
    EXPECT_EQ (details.hashid, "rec31");
    EXPECT_EQ (details.verificationType, "{\"authorizing_agent\":\"1\"}");
    EXPECT_EQ (details.isSearchable, "1");
    EXPECT_EQ (details.isPublic, "0");
    EXPECT_EQ (details.isLocked, "1");
    EXPECT_EQ (details.createdAt, "2024-05-01");
    EXPECT_EQ (details.isViewable, "1");

    EXPECT_EQ (details.releaseTitle, "");
    EXPECT_EQ (details.duration, "");
}

TEST (ServiceReplies, CreatedAtIsCutAtTheFirstSpace)
{
    struct Case { const char* name; const char* object; const char* expected; };

    // Only the text before the first space is kept. A value with no space passes whole, and one
    // starting with a space reads empty.
    const Case cases[] = {
        { "date and time", R"({"created_at": "2024-05-01 10:11:12"})", "2024-05-01" },
        { "no space", R"({"created_at": "2024-05-01T10:11:12Z"})", "2024-05-01T10:11:12Z" },
        { "leading space", R"({"created_at": " 2024-05-01"})", "" },
        { "missing", R"({})", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (recordingDetailsFromJson (json (c.object)).createdAt, c.expected);
    }
}

TEST (ServiceReplies, MissingFlagsReadEmpty)
{
    // An absent flag stays empty rather than defaulting to "0". This holds for a recording and for
    // an album read from the albums list alike.
    const auto details = recordingDetailsFromJson (json (R"({"title": "x"})"));
    EXPECT_EQ (details.isLocked, "");
    EXPECT_EQ (details.isSearchable, "");

    const auto albums = albumsFromJson (json (R"({"albums": [{"album_title": "A"}]})"));
    ASSERT_EQ (albums.size(), 1);
    EXPECT_EQ (albums[0].isSearchable, "");
    EXPECT_EQ (albums[0].isViewable, "");
}

TEST (ServiceReplies, RecordingGathersParticipantsEquipmentAndAlbums)
{
    // The first participant carries every key an upload reply would, so the expectations show
    // which ones an entry's reader drops. The middle equipment element has no name key.
    const auto recording = recordingFromJson (json (R"({
        "title": "Night Drive",
        "professionals": [
            {"name": " Ana Diaz ", "isni": " 0001 ", "city": " Lisbon ", "country": " PT ",
             "birth_date": " 1990-01-01 ", "participation_date": "2024", "role": "Lead Vocals",
             "hashid": "pro1", "manager": "Rui", "notes": "n", "apple_artist_id": "5"},
            {"name": "Ben"}
        ],
        "equipment": [{"name": " Neve 1073 "}, {"model": "no name"}, {"name": "LA-2A"}],
        "albums": [
            {"album_title": " Night Drive ", "artist_name": " The Lanterns ", "release_date": " 2024-07-01 ",
             "notes": " liner ", "id": 5, "hashid": "alb5", "primary_image": "c.png",
             "is_searchable": false, "is_viewable": true, "upc_ean": "0123", "track_number": "3"}
        ]
    })"));

    ASSERT_EQ (recording.participants.size(), 2);
    const auto& ana = recording.participants.getReference (0);
    EXPECT_EQ (ana.name, "Ana Diaz");
    EXPECT_EQ (ana.isni, "0001");
    EXPECT_EQ (ana.city, "Lisbon");
    // Name, isni and city are trimmed, but country and birth date keep their spaces.
    EXPECT_EQ (ana.country, " PT ");
    EXPECT_EQ (ana.birthDate, " 1990-01-01 ");
    EXPECT_EQ (ana.participationDate, "2024");
    // An entry's participants carry no role, hashid or private details.
    EXPECT_EQ (ana.role, RoleEntry());
    EXPECT_EQ (ana.hashid, "");
    EXPECT_EQ (ana.manager, "");
    EXPECT_EQ (ana.notes, "");
    EXPECT_EQ (ana.appleArtistId, "");
    EXPECT_EQ (recording.participants[1].name, "Ben");

    // An element with no name still takes a slot as an empty string, so positions match the
    // reply's list.
    EXPECT_EQ (recording.equipment, juce::StringArray ({ "Neve 1073", "", "LA-2A" }));

    ASSERT_EQ (recording.albums.size(), 1);
    const auto& album = recording.albums.getReference (0);
    EXPECT_EQ (album.albumTitle, "Night Drive");
    EXPECT_EQ (album.artistName, "The Lanterns");
    // Title and artist are trimmed; release date and notes are not. The upc_ean and track_number
    // keys present in the reply are not read into an entry's album.
    EXPECT_EQ (album.releaseDate, " 2024-07-01 ");
    EXPECT_EQ (album.notes, " liner ");
    EXPECT_EQ (album.id, "5");
    EXPECT_EQ (album.hashid, "alb5");
    EXPECT_EQ (album.primaryImage, "c.png");
    EXPECT_EQ (album.isSearchable, "0");
    EXPECT_EQ (album.isViewable, "1");
    EXPECT_EQ (album.upcEan, "");
    EXPECT_EQ (album.trackNumber, "");
}

TEST (ServiceReplies, ListsThatAreMissingOrNotArraysReadEmpty)
{
    // The four inputs are: an object with no lists, one whose lists have the wrong type (null, a
    // string, an object), a top-level array, and text that is not JSON. Every list reader and both
    // first-album readers must give empty results for each.
    for (const char* text : { R"({})", R"({"professionals": null, "equipment": "x", "albums": {"a": 1}})",
                              R"([])", "not json" })
    {
        SCOPED_TRACE (text);
        const auto object = json (text);

        EXPECT_TRUE (entryParticipantsFromJson (object).isEmpty());
        EXPECT_TRUE (equipmentFromJson (object).isEmpty());
        EXPECT_TRUE (albumsFromJson (object).isEmpty());
        EXPECT_TRUE (professionalsFromReply (object).isEmpty());
        EXPECT_EQ (firstAlbumHashidFromReply (object), "");
        EXPECT_EQ (firstAlbumTitleFromReply (object), "");
    }
}

TEST (ServiceReplies, UploadReplyGivesParticipantsWithHashidsAndTheFirstRelease)
{
    // An upload reply: the new entry's ids, participants carrying hashids and roles, and two
    // albums of which only the first is read.
    const auto reply = json (R"({
        "id": 31, "hashid": "rec31",
        "professionals": [
            {"name": " Ana Diaz ", "role": "Vocal Engineer", "hashid": " pro1 ", "manager": " Rui ",
             "notes": " n ", "apple_artist_id": " 5 ", "country": " PT "},
            {"name": "Studio Kid", "role": "Not A Known Role", "hashid": "pro2"},
            {"name": "Nameless"}
        ],
        "albums": [
            {"album_title": " Night Drive ", "hashid": "alb5"},
            {"album_title": "Second", "hashid": "alb6"}
        ]
    })");

    const auto participants = professionalsFromReply (reply);
    ASSERT_EQ (participants.size(), 3);

    // A reply's participant keeps the hashid untrimmed and the notes untrimmed, trims manager and
    // the artist id, and leaves country as sent.
    const auto& ana = participants.getReference (0);
    EXPECT_EQ (ana.name, "Ana Diaz");
    EXPECT_EQ (ana.hashid, " pro1 ");
    EXPECT_EQ (ana.manager, "Rui");
    EXPECT_EQ (ana.notes, " n ");
    EXPECT_EQ (ana.appleArtistId, "5");
    EXPECT_EQ (ana.country, " PT ");
    // The role text is looked up to find its category. A known role gets its category, here
    // Engineer, and an unknown one keeps its text with an empty category.
    EXPECT_EQ (ana.role, RoleEntry ("Engineer", "Vocal Engineer"));

    EXPECT_EQ (participants[1].role, RoleEntry ("", "Not A Known Role"));
    // A participant without a hashid key reads an empty hashid.
    EXPECT_EQ (participants[2].hashid, "");

    // Read as sent, unlike the trimmed title of an entry's album.
    EXPECT_EQ (firstAlbumHashidFromReply (reply), "alb5");
    EXPECT_EQ (firstAlbumTitleFromReply (reply), " Night Drive ");
}
