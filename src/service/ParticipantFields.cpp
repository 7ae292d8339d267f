/*
 * Maps the service's participant keys to Participant members through one table that pairs each key
 * with a member pointer for reading and a setter pointer for writing. get reads members directly,
 * and set goes through the setters. The form helpers walk a fixed list of twenty keys through
 * both. "role" and "role_category" are not in the table, since they live in the participant's role
 * entry. get handles them first, set ignores them, and participantFromFormFields builds the role
 * from them afterwards.
 */
#include "service/ParticipantFields.h"

#include "service/ServiceReplies.h"

namespace
{
    // Reading uses the member pointer and writing uses the setter pointer, so only writes pass
    // through whatever trimming a setter does.
    struct TextField
    {
        const char* key;
        juce::String Participant::* member;
        void (Participant::* setter) (const juce::String&);
    };

    // "hashid" is the one key here that formFieldKeys lacks, so the form helpers never touch it.
    const TextField textFields[] = {
        { "name",                &Participant::name,               &Participant::setName },
        { "isni",                &Participant::isni,               &Participant::setIsni },
        { "address1",            &Participant::address1,           &Participant::setAddress1 },
        { "address2",            &Participant::address2,           &Participant::setAddress2 },
        { "city",                &Participant::city,               &Participant::setCity },
        { "state",               &Participant::state,              &Participant::setState },
        { "post_code",           &Participant::postCode,           &Participant::setPostCode },
        { "country",             &Participant::country,            &Participant::setCountry },
        { "rights_organization", &Participant::rightsOrganization, &Participant::setRightsOrganization },
        { "participation_date",  &Participant::participationDate,  &Participant::setParticipationDate },
        { "email",               &Participant::email,              &Participant::setEmail },
        { "ipi_cae",             &Participant::ipiCae,             &Participant::setIpiCae },
        { "publisher",           &Participant::publisher,          &Participant::setPublisher },
        { "manager",             &Participant::manager,            &Participant::setManager },
        { "attorney",            &Participant::attorney,           &Participant::setAttorney },
        { "notes",               &Participant::notes,              &Participant::setNotes },
        { "birth_date",          &Participant::birthDate,          &Participant::setBirthDate },
        { "apple_artist_id",     &Participant::appleArtistId,      &Participant::setAppleArtistId },
        { "hashid",              &Participant::hashid,             &Participant::setHashid },
    };

    // A linear search with case-sensitive comparison. When a key were listed twice, the first
    // entry would win. The role keys give nullptr here.
    const TextField* textFieldOf (const juce::String& key)
    {
        for (const auto& field : textFields)
            if (key == field.key)
                return &field;

        return nullptr;
    }

    constexpr const char* roleKey = "role";
    constexpr const char* roleCategoryKey = "role_category";

    // The named form fields, in their fixed order.
    constexpr const char* formFieldKeys[] = { "name", "isni", "address1", "address2", "city", "state", "post_code",
                                              "country", "rights_organization", "email", "ipi_cae", "publisher",
                                              "birth_date", roleKey, "participation_date", "manager", "attorney",
                                              "notes", "apple_artist_id", roleCategoryKey };
}

// The role keys are tested before the table because textFieldOf knows neither of them.
juce::String ParticipantFields::get (const Participant& participant, const juce::String& key)
{
    if (key == roleKey)
        return participant.role.role;

    if (key == roleCategoryKey)
        return participant.role.category;

    if (const auto* field = textFieldOf (key))
        return participant.*(field->member);

    // The assertion stops only debug builds; elsewhere an unknown key reads as an empty text.
    jassertfalse;   // a key that the service does not have
    return {};
}

// No assertion here, unlike get: participantFromFormFields passes the two role keys through and
// relies on them being ignored.
void ParticipantFields::set (Participant& participant, const juce::String& key, const juce::String& value)
{
    if (const auto* field = textFieldOf (key))
        (participant.*(field->setter)) (value);
}

// Each key is made a juce::String for the comparison. For example, "hashid" is read with
// getIdProperty, while "email" is read with getStringProperty, and both are then stored through
// set.
void ParticipantFields::setFromJson (Participant& participant, const juce::var& object, std::initializer_list<const char*> keys)
{
    // The service's id of a participant is read as every id is.
    for (const auto* key : keys)
        set (participant, key, juce::String (key) == "hashid" ? getIdProperty (object, key) : getStringProperty (object, key));
}

//==============================================================================
juce::StringPairArray participantToFormFields (const Participant& participant)
{
    // The true makes key comparison ignore case. Keys are added in formFieldKeys order, so the
    // pairs keep that order.
    juce::StringPairArray pairs (true);

    for (const auto* key : formFieldKeys)
        pairs.set (key, ParticipantFields::get (participant, key));

    return pairs;
}

void participantFromFormFields (Participant& target, const juce::StringPairArray& pairs)
{
    // The two role keys pass through set without effect here, and the role entry is replaced whole
    // just after.
    for (const auto* key : formFieldKeys)
        ParticipantFields::set (target, key, pairs.getValue (key, {}));

    // RoleEntry takes the category first and the role text second, the reverse of formFieldKeys'
    // order.
    target.role = RoleEntry (pairs.getValue (roleCategoryKey, {}), pairs.getValue (roleKey, {}));
}
