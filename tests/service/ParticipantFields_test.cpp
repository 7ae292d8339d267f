/*
 * Tests the conversion of a Participant to and from string key-value form pairs, and the per-key
 * accessors ParticipantFields::get, set and setFromJson. Writing copies every field exactly as it
 * stands. Reading trims most fields but leaves country, participation date, notes, birth date and
 * hashid untouched. Keys absent from the pairs clear their fields, while hashid, index and
 * additionalRoles survive a read. The role is exposed as two keys, its text and its category, and
 * neither key sets it through set.
 */
#include "service/ParticipantFields.h"

#include <gtest/gtest.h>

TEST (ParticipantFormFields, DefaultParticipantGivesTwentyEmptyPairsInOrder)
{
    // Comparing getAllKeys with a StringArray checks the order of the twenty keys as well as their
    // names.
    const auto pairs = participantToFormFields (Participant());

    const juce::StringArray expectedKeys { "name", "isni", "address1", "address2", "city", "state", "post_code",
                                           "country", "rights_organization", "email", "ipi_cae", "publisher",
                                           "birth_date", "role", "participation_date", "manager", "attorney",
                                           "notes", "apple_artist_id", "role_category" };
    EXPECT_EQ (pairs.getAllKeys(), expectedKeys);

    for (const auto& value : pairs.getAllValues())
        EXPECT_TRUE (value.isEmpty());
}

TEST (ParticipantFormFields, ReadingTrimsThroughSettersAndWritingDoesNot)
{
    Participant original;
    original.city = "  Nashville ";
    original.notes = " keep my spaces ";
    // Both halves of the role are set so that the round trip through the pairs checks the category
    // as well as the text.
    original.role = { "Engineer", "Mixing Engineer" };

    const auto pairs = participantToFormFields (original);
    // The written pair keeps the spaces, which shows that trimming happens only on the way back
    // in.
    EXPECT_EQ (pairs.getValue ("city", {}), "  Nashville ");

    Participant back;
    participantFromFormFields (back, pairs);
    EXPECT_EQ (back.city, "Nashville");
    EXPECT_EQ (back.notes, " keep my spaces ");
    EXPECT_EQ (back.role, RoleEntry ("Engineer", "Mixing Engineer"));
}

TEST (ParticipantFormFields, MissingKeysClearFieldsButKeepServiceFields)
{
    Participant target;
    target.country = "Canada";
    target.hashid = "abc123";
    target.index = 4;
    target.additionalRoles.add ({ "Voice", "Vocals" });
    target.additionalRoles.add ({ "Drums", "Drums" });

    // The true argument makes key lookups ignore case. Only role is present, so every other field
    // is read from a missing key.
    juce::StringPairArray pairs (true);
    pairs.set ("role", "Producer");
    participantFromFormFields (target, pairs);

    EXPECT_TRUE (target.country.isEmpty());
    // role_category was absent, so the entry read back has an empty category next to the given
    // text.
    EXPECT_EQ (target.role, RoleEntry ({}, "Producer"));
    EXPECT_EQ (target.hashid, "abc123");
    EXPECT_EQ (target.index, 4);
    EXPECT_EQ (target.additionalRoles.size(), 2);
}

TEST (ParticipantFields, EveryKeyReadsAndSetsItsOwnField)
{
    // member points at a juce::String field of Participant, so one loop can set a value through
    // its key and then read the field directly. trimmed records whether the setter strips
    // surrounding spaces.
    struct Case { const char* key; juce::String Participant::* member; bool trimmed; };
    const Case cases[] = {
        { "name", &Participant::name, true },                    { "isni", &Participant::isni, true },
        { "address1", &Participant::address1, true },            { "address2", &Participant::address2, true },
        { "city", &Participant::city, true },                    { "state", &Participant::state, true },
        { "post_code", &Participant::postCode, true },           { "country", &Participant::country, false },
        { "rights_organization", &Participant::rightsOrganization, true },
        { "participation_date", &Participant::participationDate, false },
        { "email", &Participant::email, true },                  { "ipi_cae", &Participant::ipiCae, true },
        { "publisher", &Participant::publisher, true },          { "manager", &Participant::manager, true },
        { "attorney", &Participant::attorney, true },            { "notes", &Participant::notes, false },
        { "birth_date", &Participant::birthDate, false },        { "apple_artist_id", &Participant::appleArtistId, true },
        { "hashid", &Participant::hashid, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        Participant p;
        // The value has one space at each end: a trimming setter yields value, and a non-trimming
        // one keeps it exactly.
        ParticipantFields::set (p, c.key, " value ");
        EXPECT_EQ (p.*(c.member), c.trimmed ? "value" : " value ");
        EXPECT_EQ (ParticipantFields::get (p, c.key), p.*(c.member));

        // No other field took it.
        int filled = 0;
        // Counts the non-empty fields among all listed members. Exactly one may be filled, so a
        // key that wrote to the wrong field, or to a second one, fails here.
        for (const auto& other : cases)
            filled += (p.*(other.member)).isNotEmpty() ? 1 : 0;
        EXPECT_EQ (filled, 1);
    }
}

TEST (ParticipantFields, TheRoleIsReadAsItsTextAndItsCategoryAndSetByNoKey)
{
    Participant p;
    p.role = { "Engineer", "Mixing Engineer" };

    EXPECT_EQ (ParticipantFields::get (p, "role"), "Mixing Engineer");
    EXPECT_EQ (ParticipantFields::get (p, "role_category"), "Engineer");

    // Neither the role key nor an unknown key changes anything through set. Both calls leave the
    // role exactly as it was.
    ParticipantFields::set (p, "role", "Producer");
    ParticipantFields::set (p, "no_such_key", "x");
    EXPECT_EQ (p.role, RoleEntry ("Engineer", "Mixing Engineer"));
}

TEST (ParticipantFields, JsonPropertiesThatAreMissingOrNoTextSetEmptyFields)
{
    Participant p;
    p.name = "Before";
    p.isni = "Before";
    p.city = "Kept";

    // isni holds an object rather than text and name is missing, so both become empty. ipi_cae is
    // trimmed, hashid is kept as written, and city is not in the key list, so it is untouched.
    const auto reply = juce::JSON::parse (R"({"isni":{"nested":1},"ipi_cae":"  00012 ","hashid":" aB3 "})");
    ParticipantFields::setFromJson (p, reply, { "name", "isni", "ipi_cae", "hashid" });

    EXPECT_EQ (p.name, "");
    EXPECT_EQ (p.isni, "");
    EXPECT_EQ (p.ipiCae, "00012");
    EXPECT_EQ (p.hashid, " aB3 ");
    EXPECT_EQ (p.city, "Kept");
}
