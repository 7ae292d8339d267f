#pragma once

#include <juce_core/juce_core.h>

#include <map>

//==============================================================================
/** One role of a participant: a role category with one user-facing value of it
    (a role, an instrument or a studio session type). */
struct RoleEntry
{
    RoleEntry() = default;
    RoleEntry (const juce::String& categoryToUse, const juce::String& roleToUse)
        : category (categoryToUse), role (roleToUse) {}

    bool operator== (const RoleEntry& other) const noexcept { return category == other.category && role == other.role; }
    bool operator!= (const RoleEntry& other) const noexcept { return ! operator== (other); }

    juce::String category;
    juce::String role;
};

//==============================================================================
/** One credited party of a recording, or a studio session (a participant whose
    main role has the category "Studio"). A plain value, copied member by member. */
struct Participant
{
    juce::String name;
    juce::String isni;
    juce::String address1;
    juce::String address2;
    juce::String city;
    juce::String state;
    juce::String postCode;
    juce::String country;
    juce::String rightsOrganization;
    juce::String participationDate;
    juce::String email;
    juce::String ipiCae;
    juce::String publisher;
    juce::String manager;
    juce::String attorney;
    juce::String notes;
    juce::String birthDate;
    juce::String appleArtistId;
    juce::String hashid;
    int index = 0;
    RoleEntry role;
    juce::Array<RoleEntry> additionalRoles;

    //==============================================================================
    void setName (const juce::String& value)               { name = value.trim(); }
    void setIsni (const juce::String& value)               { isni = value.trim(); }
    void setAddress1 (const juce::String& value)           { address1 = value.trim(); }
    void setAddress2 (const juce::String& value)           { address2 = value.trim(); }
    void setCity (const juce::String& value)               { city = value.trim(); }
    void setState (const juce::String& value)              { state = value.trim(); }
    void setPostCode (const juce::String& value)           { postCode = value.trim(); }
    void setCountry (const juce::String& value)            { country = value; }
    void setRightsOrganization (const juce::String& value) { rightsOrganization = value.trim(); }
    void setParticipationDate (const juce::String& value)  { participationDate = value; }
    void setEmail (const juce::String& value)              { email = value.trim(); }
    void setIpiCae (const juce::String& value)             { ipiCae = value.trim(); }
    void setPublisher (const juce::String& value)          { publisher = value.trim(); }
    void setManager (const juce::String& value)            { manager = value.trim(); }
    void setAttorney (const juce::String& value)           { attorney = value.trim(); }
    void setNotes (const juce::String& value)              { notes = value; }
    void setBirthDate (const juce::String& value)          { birthDate = value; }
    void setAppleArtistId (const juce::String& value)      { appleArtistId = value.trim(); }
    void setHashid (const juce::String& value)             { hashid = value; }
};

//==============================================================================
/** Sorts participants by ascending index; equal indexes keep their order. */
void sortParticipantsByIndex (Participant* first, Participant* last);

/** Participants by party reference ("P-00001"...), ordered by code point. */
using PartyMap = std::map<juce::String, Participant>;
