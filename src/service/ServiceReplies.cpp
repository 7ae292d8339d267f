/*
 * Turns the service's JSON replies into model records. Every field goes through getStringProperty,
 * so a missing, null or nested value becomes empty text. Every list goes through arrayProperty, so
 * a missing or non-array list reads as no elements. recordingFromJson puts one entry together from
 * the details, participant, equipment and album readers, and recordingsFromJson applies it to each
 * element of a list reply. The upload-reply readers read the same shapes but also take the role,
 * hashid and other participant fields that the entry reader skips.
 */
#include "service/ServiceReplies.h"

#include "service/JsonReply.h"
#include "service/ParticipantFields.h"

#include "model/RoleVocabulary.h"

namespace
{
    // A missing property, or one that is not an array, reads as no elements.
    juce::Array<juce::var> arrayProperty (const juce::var& object, const char* name)
    {
        // The array is copied out before value goes out of scope.
        const auto value = object.getProperty (name, {});

        if (auto* array = value.getArray())
            return *array;

        return {};
    }

    juce::String firstAlbumProperty (const juce::var& reply, const char* name, bool isId)
    {
        const auto albums = arrayProperty (reply, "albums");

        if (albums.isEmpty())
            return {};

        // Only element 0 is read. isId sends the read through JsonReply::idOf rather than the
        // general text reader.
        return isId ? getIdProperty (albums.getReference (0), name) : getStringProperty (albums.getReference (0), name);
    }

    juce::String upToFirstSpace (const juce::String& text)
    {
        // Example: "2021-04-05 10:22:31" gives "2021-04-05"; text without a space comes back
        // whole.
        return text.upToFirstOccurrenceOf (" ", false, false);
    }
}

//==============================================================================
juce::String getStringProperty (const juce::var& object, const juce::String& name)
{
    const auto value = object.getProperty (juce::Identifier (name), juce::String());

    // JUCE would write a nested object or array as its memory address.
    if (value.isObject() || value.isArray())
        return {};

    // Booleans come back as "1" or "0" and numbers as their text, so every setter below receives
    // text.
    return value.toString();
}

juce::String getIdProperty (const juce::var& object, const juce::String& name)
{
    return JsonReply::idOf (object, name);
}

juce::Array<Recording> recordingsFromJson (const juce::var& reply)
{
    juce::Array<Recording> recordings;

    if (auto* elements = reply.getArray())
        for (const auto& element : *elements)
            recordings.add (recordingFromJson (element));

    return recordings;
}

Recording recordingFromJson (const juce::var& object)
{
    Recording recording;
    recording.details = recordingDetailsFromJson (object);
    recording.participants = entryParticipantsFromJson (object);
    recording.equipment = equipmentFromJson (object);
    recording.albums = albumsFromJson (object);
    return recording;
}

RecordingDetails recordingDetailsFromJson (const juce::var& object)
{
    const auto get = [&object] (const char* key) { return getStringProperty (object, key); };

    // d is built with two empty arguments and then filled field by field. id and hashid go through
    // getIdProperty; every other field is read as text.
    RecordingDetails d ({}, {});

    // Only these four texts are trimmed here; the other fields go to their setters as sent.
    d.artistName = get ("artist_name").trim();
    d.title = get ("title").trim();
    d.isrc = get ("isrc").trim();
    d.iswc = get ("iswc").trim();
    d.setSourceFormat (get ("source_format"));
    d.setSourceSampleRate (get ("source_samplerate"));
    d.setSourceBitDepth (get ("source_bitdepth"));
    d.setMixFormat (get ("mix_format"));
    d.setMixSampleRate (get ("mix_samplerate"));
    d.setMixBitDepth (get ("mix_bitdepth"));
    d.setContainsSamples (get ("contains_samples"));
    d.setGenre (get ("genre"));
    d.setMoods (get ("moods"));
    d.setGrid (get ("grid"));
    d.setRecordLabel (get ("record_label"));
    d.setIsExplicit (get ("is_explicit"));
    d.setKeySignature (get ("key_signature"));
    d.setTimeSignature (get ("time_signature"));
    d.setTempo (get ("tempo"));
    d.setDateMastered (get ("date_mastered"));
    d.setOriginalArtist (get ("original_artist"));
    d.setEmails (get ("emails"));
    d.setPublicNotes (get ("public_notes"));
    d.setPrivateNotes (get ("private_notes"));
    d.id = getIdProperty (object, "id");
    d.hashid = getIdProperty (object, "hashid");
    d.setVerificationType (get ("verification_type"));
    d.setIsSearchable (get ("is_searchable"));
    d.setIsPublic (get ("is_public"));
    d.setIsLocked (get ("is_locked"));
    // The service sends a date and a time; the entry shows the date only.
    d.createdAt = upToFirstSpace (get ("created_at"));
    d.setIsViewable (get ("is_viewable"));

    return d;
}

namespace
{
    /** The fields that every form of a participant in a reply carries. */
    void contactFieldsFromJson (Participant& p, const juce::var& object)
    {
        // Both entryParticipantsFromJson and participantFromJson start from these thirteen keys,
        // so a key added here reaches both readers.
        ParticipantFields::setFromJson (p, object, { "name", "isni", "address1", "address2", "city", "state", "post_code",
                                                     "country", "rights_organization", "email", "ipi_cae", "publisher",
                                                     "birth_date" });
    }
}

juce::Array<Participant> entryParticipantsFromJson (const juce::var& object)
{
    juce::Array<Participant> participants;

    for (const auto& element : arrayProperty (object, "professionals"))
    {
        Participant p;
        contactFieldsFromJson (p, element);
        // Beyond the contact fields, an entry's participants get only participation_date; no role,
        // notes or hashid is read for them.
        ParticipantFields::setFromJson (p, element, { "participation_date" });
        participants.add (p);
    }

    return participants;
}

juce::StringArray equipmentFromJson (const juce::var& object)
{
    juce::StringArray names;

    for (const auto& element : arrayProperty (object, "equipment"))
        names.add (getStringProperty (element, "name").trim());

    return names;
}

juce::Array<Album> albumsFromJson (const juce::var& object)
{
    juce::Array<Album> albums;

    for (const auto& element : arrayProperty (object, "albums"))
    {
        const auto get = [&element] (const char* key) { return getStringProperty (element, key); };

        Album album;
        // Title and artist are trimmed; release date, notes and image are kept exactly as sent.
        album.albumTitle = get ("album_title").trim();
        album.artistName = get ("artist_name").trim();
        album.releaseDate = get ("release_date");
        album.notes = get ("notes");
        album.id = getIdProperty (element, "id");
        album.hashid = getIdProperty (element, "hashid");
        album.primaryImage = get ("primary_image");
        // Read as sent: a missing flag is empty, not the "1" of a new album.
        album.isSearchable = get ("is_searchable");
        album.isViewable = get ("is_viewable");
        albums.add (album);
    }

    return albums;
}

void participantFromJson (Participant& p, const juce::var& object)
{
    contactFieldsFromJson (p, object);

    const auto role = getStringProperty (object, "role");
    // The role text is kept as sent, next to the category that categoryOfUserFacingValue derives
    // from it.
    p.role = RoleEntry (categoryOfUserFacingValue (role), role);

    // Once hashid is set, UploadJsonBuilder sends this participant as a reference carrying only
    // hashid and role.
    ParticipantFields::setFromJson (p, object, { "participation_date", "manager", "notes", "apple_artist_id", "hashid" });
}

juce::Array<Participant> professionalsFromReply (const juce::var& reply)
{
    juce::Array<Participant> participants;

    for (const auto& element : arrayProperty (reply, "professionals"))
    {
        Participant p;
        participantFromJson (p, element);
        participants.add (p);
    }

    return participants;
}

juce::String firstAlbumHashidFromReply (const juce::var& reply)
{
    return firstAlbumProperty (reply, "hashid", true);
}

juce::String firstAlbumTitleFromReply (const juce::var& reply)
{
    return firstAlbumProperty (reply, "album_title", false);
}
