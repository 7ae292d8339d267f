/*
 * Tests the participant and recording value types: which setters trim whitespace, that sorting by
 * index is stable, how the party map orders its references, and that recordings copy by value. The
 * setter tests pass padded input to several fields and check field by field whether it was
 * trimmed.
 */
#include "model/Participant.h"
#include "model/Recording.h"

#include <gtest/gtest.h>

namespace
{
    // Only index and name are set; callers put the original position in the name so that stability
    // can be checked.
    Participant withIndex (int index, const juce::String& name)
    {
        Participant p;
        p.index = index;
        p.name = name;
        return p;
    }

    juce::StringArray namesOf (const juce::Array<Participant>& participants)
    {
        juce::StringArray names;
        for (const auto& p : participants)
            names.add (p.name);
        return names;
    }
}

TEST (ParticipantSetters, TrimExactlyWhereTheFieldSaysSo)
{
    Participant p;
    // Name, city and appleArtistId are trimmed, while notes and birth date keep their spaces; an
    // all-space city trims to empty.
    p.setName ("  Ana ");
    p.setNotes ("  Ana ");
    p.setCity ("   ");
    p.setBirthDate (" 1990 ");
    p.setAppleArtistId (" 42 ");

    EXPECT_EQ (p.name, "Ana");
    EXPECT_EQ (p.notes, "  Ana ");
    EXPECT_TRUE (p.city.isEmpty());
    EXPECT_EQ (p.birthDate, " 1990 ");
    EXPECT_EQ (p.appleArtistId, "42");
}

TEST (ParticipantSort, EqualIndexesKeepTheirOrderForAnyCount)
{
    struct Case { const char* name; int count; };
    // 200 elements go past the small sizes at which a sort commonly uses insertion sort, so
    // stability is also checked on the larger path.
    const Case cases[] = { { "small", 4 }, { "beyond insertion-sort size", 200 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Array<Participant> participants;
        for (int i = 0; i < c.count; ++i)
            participants.add (withIndex ((c.count - i) % 3 - 1, juce::String (i)));

        sortParticipantsByIndex (participants.begin(), participants.end());

        for (int i = 1; i < participants.size(); ++i)
        {
            const auto& a = participants.getReference (i - 1);
            const auto& b = participants.getReference (i);
            ASSERT_LE (a.index, b.index);
            if (a.index == b.index)
            {
                // Names hold the original positions, so in a tie the earlier one must come first.
                ASSERT_LT (a.name.getIntValue(), b.name.getIntValue());
            }
        }
    }
}

TEST (ParticipantSort, NegativeIndexesComeFirstAndTiesKeepTheirOrder)
{
    juce::Array<Participant> participants { withIndex (2, "a"), withIndex (1, "b"), withIndex (2, "c"),
                                            withIndex (0, "d"), withIndex (-3, "e") };
    sortParticipantsByIndex (participants.begin(), participants.end());
    // Worked: -3 (e), 0 (d), 1 (b), then the two 2s in their input order, a before c.
    EXPECT_EQ (namesOf (participants), juce::StringArray ({ "e", "d", "b", "a", "c" }));
}

TEST (PartyMap, OrdersReferencesByCodePointAndKeepsTheFirstInsert)
{
    PartyMap parties;
    parties.insert ({ "P-00010", withIndex (0, "ten") });
    parties.insert ({ "p-00003", withIndex (0, "lower") });
    parties.insert ({ "P-00009", withIndex (0, "nine") });
    // insert does not overwrite an existing key, so "second nine" is dropped; operator[] then adds
    // P-00007 with a default participant whose name is empty.
    parties.insert ({ "P-00009", withIndex (0, "second nine") });
    parties["P-00007"];

    juce::StringArray order;
    for (const auto& [reference, participant] : parties)
        order.add (reference + "=" + participant.name);

    // Ordering is by code point, so every upper-case "P-" key comes before the lower-case
    // "p-00003".
    EXPECT_EQ (order, juce::StringArray ({ "P-00007=", "P-00009=nine", "P-00010=ten", "p-00003=lower" }));
    EXPECT_THROW (parties.at ("P-99999"), std::out_of_range);
}

TEST (RecordingValues, DefaultsAndIndependentCopies)
{
    Recording original;
    EXPECT_TRUE (original.details.artistName.isEmpty());
    EXPECT_TRUE (original.albums.isEmpty());

    Album album;
    EXPECT_EQ (album.isSearchable, "1");
    EXPECT_EQ (album.isViewable, "1");
    EXPECT_TRUE (album.albumTitle.isEmpty());

    // Adding to the copy leaves the original empty, so participants are held by value.
    auto copy = original;
    copy.participants.add (Participant());
    EXPECT_TRUE (original.participants.isEmpty());

    // The constructor stores its arguments untrimmed, unlike the setters.
    const RecordingDetails details (" Artist ", " Title ");
    EXPECT_EQ (details.artistName, " Artist ");
    EXPECT_EQ (details.title, " Title ");
}

TEST (RecordingDetailsSetters, TrimExactlyWhereTheFieldSaysSo)
{
    RecordingDetails d;
    // Genre, release title, upc, moods, tempo and the album's upcEan are trimmed; public notes and
    // release date are kept as given.
    d.setGenre ("  Jazz ");
    d.setPublicNotes ("  Jazz ");
    d.setReleaseDate (" 2020-01-01 ");
    d.setTempo ("   ");
    d.setReleaseTitle (" Blue ");
    d.setUpc (" 123 ");
    d.setMoods ("  calm  ");

    Album album;
    album.setUpcEan (" 456 ");

    EXPECT_EQ (d.genre, "Jazz");
    EXPECT_EQ (d.publicNotes, "  Jazz ");
    EXPECT_EQ (d.releaseDate, " 2020-01-01 ");
    EXPECT_TRUE (d.tempo.isEmpty());
    EXPECT_EQ (d.releaseTitle, "Blue");
    EXPECT_EQ (d.upc, "123");
    EXPECT_EQ (d.moods, "calm");
    EXPECT_EQ (album.upcEan, "456");
}
