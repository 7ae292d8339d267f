/*
 * Tests the two ways a release crosses to and from the service as JSON: buildAlbumJson turns an
 * Album into the object sent on submission, and parseAlbum reads a look-up reply back into an
 * Album. The first test pins the exact keys, their order and the recordings array. The second
 * feeds replies with every key, with a single key and with no JSON at all, and compares each
 * field.
 */
#include "publishing/AlbumUploadThread.h"
#include "publishing/GetAlbumThread.h"

#include <gtest/gtest.h>

TEST (ReleaseJson, SubmissionSendsTheTextsAndNumberedTracksButNeverTheReleasesOwnIds)
{
    Album release;
    // id and hashid are filled in so the test can show that they are left out.
    release.id = "7";
    release.hashid = "aB3dE5gH7j";
    release.albumTitle = "Best Of";
    release.notes = "liner";
    // A recording with an empty hashid is still sent, as an empty string with its track number.
    release.recordings.add ({ "", 1 });
    release.recordings.add ({ "x9", 2 });

    const auto json = buildAlbumJson (release);
    auto* object = json.getDynamicObject();
    ASSERT_NE (object, nullptr);

    juce::StringArray keys;
    for (const auto& property : object->getProperties())
        keys.add (property.name.toString());

    // The key list is compared in order and holds neither id nor hashid.
    EXPECT_EQ (keys, juce::StringArray ({ "album_title", "artist_name", "release_date", "notes", "upc_ean", "catalog_id", "recordings" }));
    EXPECT_EQ (juce::JSON::toString (json["recordings"], true),
               "[{\"hashid\": \"\", \"track_number\": 1}, {\"hashid\": \"x9\", \"track_number\": 2}]");
}

TEST (ReleaseJson, LookUpReplyIsReadAsTextWithTitlesAndCodesTrimmed)
{
    struct Case { const char* name; const char* reply; Album expected; };

    Album full;
    full.id = "7";
    full.hashid = "aB3dE5gH7j";
    full.albumTitle = "Greatest";
    full.artistName = "Ada Lane";
    // Title, artist and codes lose their surrounding spaces, but the release date and notes keep
    // them as sent, so the expected values here carry them.
    full.releaseDate = " 2023-07-05";
    full.upcEan = "0123";
    full.catalogId = "C-9";
    full.notes = " liner ";

    // The numeric id 7 is read as the text "7", and a reply that is not JSON gives a default
    // Album.
    const Case cases[] = {
        { "every key", "{\"id\":7,\"hashid\":\"aB3dE5gH7j\",\"album_title\":\" Greatest \",\"artist_name\":\"Ada Lane \","
                       "\"release_date\":\" 2023-07-05\",\"upc_ean\":\" 0123\",\"catalog_id\":\"C-9 \",\"notes\":\" liner \","
                       "\"recordings\":[{\"hashid\":\"x\",\"track_number\":1}]}", full },
        { "no title", "{\"artist_name\":\"Ada Lane\"}", [] { Album a; a.artistName = "Ada Lane"; return a; }() },
        { "no JSON", "<html>Not found</html>", Album() },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto album = parseAlbum (juce::JSON::parse (juce::String (c.reply)));
        EXPECT_EQ (album.id, c.expected.id);
        EXPECT_EQ (album.hashid, c.expected.hashid);
        EXPECT_EQ (album.albumTitle, c.expected.albumTitle);
        EXPECT_EQ (album.artistName, c.expected.artistName);
        EXPECT_EQ (album.releaseDate, c.expected.releaseDate);
        EXPECT_EQ (album.upcEan, c.expected.upcEan);
        EXPECT_EQ (album.catalogId, c.expected.catalogId);
        EXPECT_EQ (album.notes, c.expected.notes);
        // Recordings in a reply are never read into the album.
        EXPECT_TRUE (album.recordings.isEmpty());
        // isSearchable is "1" in every case, even for the default album.
        EXPECT_EQ (album.isSearchable, "1");
    }
}
