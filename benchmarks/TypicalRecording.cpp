/*
 * Builds the fixed record that the benchmarks measure. It fills the record's details, then adds
 * one release copied from those details, ten equipment names, twenty participants and two studios.
 * Every value is a literal or comes from a loop index, so each call returns an identical record
 * and benchmark runs compare like with like.
 */
#include "TypicalRecording.h"

Recording typicalRecording()
{
    Recording r;
    // A reference, so each assignment below fills r.details in place.
    auto& d = r.details;
    d.artistName = "The Night Owls";
    d.title = "Harbour Lights";
    d.isrc = "GBABC2400001";
    d.iswc = "T-123.456.789-0";
    d.sourceFormat = "PCM(WAV)";
    d.sourceSampleRate = "96k";
    d.sourceBitDepth = "24-bit";
    d.mixFormat = "PCM(WAV)";
    d.mixSampleRate = "48k";
    d.mixBitDepth = "24-bit";
    d.containsSamples = "No";
    d.releaseTitle = "Coastline";
    d.releaseArtist = "The Night Owls";
    d.releaseDate = "2024-05-01";
    d.trackNumber = "4";
    d.genre = "Indie";
    d.upc = "012345678905";
    d.grid = "A1-2425G-ABC1234002-M";
    d.isExplicit = "No";
    d.recordLabel = "Lantern Records";
    d.duration = "00:04:12";
    d.tempo = "118";
    d.publicNotes = "Recorded over two weekends by the sea.";

    // As the upload worker sets them before it builds the upload JSON.
    d.verificationType = "{\"authorizing_agent\":\"1\"}";
    d.isPublic = d.isSearchable = d.isViewable = "1";
    d.isLocked = "0";

    // A record read from a file holds one release, made from its release fields.
    Album album;
    album.albumTitle = d.releaseTitle;
    album.artistName = d.releaseArtist;
    album.releaseDate = d.releaseDate;
    album.trackNumber = d.trackNumber;
    album.setUpcEan (d.upc);
    r.albums.add (album);

    for (int i = 0; i < 10; ++i)
        r.equipment.add ("Equipment item " + juce::String (i + 1));

    // Six pairs of a category and a specific role; participants take them in turn by index.
    const RoleEntry roles[] = { { "Engineer", "Mixing Engineer" }, { "Guitar / Fretted", "Electric Guitar" },
                                { "Production", "Co-Producer" }, { "Voice", "Vocals" },
                                { "Keyboard / Piano", "Grand Piano" }, { "Contributor", "Songwriter" } };

    for (int i = 0; i < 20; ++i)
    {
        Participant p;
        p.name = "Participant " + juce::String (i + 1);
        // The last digit is i % 10, so participants share ISNIs in pairs: i = 2 and i = 12 both
        // get one ending in "2".
        p.isni = "000000012103268" + juce::String (i % 10);
        p.address1 = "12 Quay Street";
        p.city = "Bristol";
        p.postCode = "BS1 4ST";
        p.country = "United Kingdom";
        p.rightsOrganization = "PRS, PPL";
        p.email = "participant" + juce::String (i + 1) + "@studio.example.com";
        p.ipiCae = "00123456789";
        p.participationDate = "2024-01-15";
        p.notes = "Played on the bridge and the outro.";
        p.index = i;
        p.role = roles[i % 6];
        // The next pair in the ring, so the two roles always differ: i = 5 takes the last pair as
        // its role and wraps to the first for its second.
        p.additionalRoles.add (roles[(i + 1) % 6]);
        r.participants.add (p);
    }

    for (int i = 0; i < 2; ++i)
    {
        Participant studio;
        studio.name = "Studio " + juce::String (i + 1);
        studio.address1 = "1 Harbour Road";
        studio.country = "United Kingdom";
        // The loop index completes the day, so the two studios' dates differ by one day.
        studio.participationDate = "2024-01-1" + juce::String (i);
        // Continues after the participants' indices 0 to 19, giving 20 and 21, so no index is used
        // twice.
        studio.index = 20 + i;
        studio.role = { "Studio", "Tracking" };
        // With the role above, each studio has two session types.
        studio.additionalRoles.add ({ "Studio", "Mixing" });
        r.participants.add (studio);
    }

    return r;
}
