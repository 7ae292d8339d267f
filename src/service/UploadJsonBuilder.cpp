/*
 * Builds the JSON body of a recording upload. toJsonString writes the user id, the recording
 * details, then albums, professionals, organizations and equipment into one root object and prints
 * it. Organisations and studios go to "organizations" in the short form; everyone else goes to
 * "professionals", once per role. A participant with a hashid is sent only as a hashid and role
 * reference. Release dates that lack a day or month are completed and flagged before sending.
 */
#include "service/UploadJsonBuilder.h"

#include "model/RoleVocabulary.h"
#include "service/ParticipantFields.h"
#include "service/UserSession.h"

#include <iterator>

namespace
{
    // Organisations and studio sessions go to "organizations" in the short
    // form with their main role only; everyone else to "professionals".
    bool isOrganizationOrStudio (const Participant& participant)
    {
        return participant.role.category == RoleCategories::organization
            || participant.role.category == RoleCategories::studio;
    }

    juce::var participantInUploadForm (const Participant& participant, bool shortForm)
    {
        // A non-empty hashid wins over shortForm: only hashid and role go out, in either list.
        if (participant.hashid.isNotEmpty())
            return participantRefToJson (participant);

        return participantToJson (participant, shortForm);
    }

    void setPairs (juce::DynamicObject& target, const juce::StringPairArray& pairs)
    {
        // Keys and values are read at the same index, so each key keeps its value and the order
        // the builder set.
        for (int i = 0; i < pairs.size(); ++i)
            target.setProperty (pairs.getAllKeys()[i], pairs.getAllValues()[i]);
    }
}

//==============================================================================
juce::StringPairArray recordingToFormFields (const RecordingDetails& d)
{
    // true makes key lookup ignore case. Pairs keep the order in which they were first set, and
    // that order reaches the JSON.
    juce::StringPairArray pairs (true);

    pairs.set ("artist_name", d.artistName);
    pairs.set ("title", d.title);
    pairs.set ("isrc", d.isrc);
    pairs.set ("iswc", d.iswc);
    pairs.set ("source_format", d.sourceFormat);
    pairs.set ("source_samplerate", d.sourceSampleRate);
    pairs.set ("source_bitdepth", d.sourceBitDepth);
    pairs.set ("mix_format", d.mixFormat);
    pairs.set ("mix_samplerate", d.mixSampleRate);
    pairs.set ("mix_bitdepth", d.mixBitDepth);
    pairs.set ("contains_samples", d.containsSamples);
    pairs.set ("genre", d.genre);
    pairs.set ("moods", d.moods);
    pairs.set ("grid", d.grid);
    pairs.set ("record_label", d.recordLabel);
    pairs.set ("is_explicit", d.isExplicit);
    pairs.set ("key_signature", d.keySignature);
    pairs.set ("time_signature", d.timeSignature);
    pairs.set ("tempo", d.tempo);
    pairs.set ("date_mastered", d.dateMastered);
    pairs.set ("original_artist", d.originalArtist);
    pairs.set ("emails", d.emails);
    // Only the public notes are sent, under "notes"; the private notes stay out of the body.
    pairs.set ("notes", d.publicNotes);
    pairs.set ("duration", d.duration);

    // The service fills these itself for a new entry, so they only go out
    // when the record already carries them.
    const auto setIfNotEmpty = [&pairs] (const char* key, const juce::String& value)
    {
        if (value.isNotEmpty())
            pairs.set (key, value);
    };

    setIfNotEmpty ("id", d.id);
    setIfNotEmpty ("hashid", d.hashid);
    setIfNotEmpty ("verification", d.verificationType);
    setIfNotEmpty ("is_searchable", d.isSearchable);
    setIfNotEmpty ("is_public", d.isPublic);
    setIfNotEmpty ("is_locked", d.isLocked);
    setIfNotEmpty ("date_Added", d.createdAt);
    setIfNotEmpty ("is_viewable", d.isViewable);

    return pairs;
}

juce::StringPairArray albumToFormFields (const Album& album)
{
    juce::StringPairArray pairs (true);

    pairs.set ("album_title", album.albumTitle);
    pairs.set ("artist_name", album.artistName);
    pairs.set ("release_date", album.releaseDate);
    pairs.set ("notes", album.notes);
    pairs.set ("disc_number", album.discNumber);
    pairs.set ("track_number", album.trackNumber);
    pairs.set ("upc_ean", album.upcEan);
    pairs.set ("catalog_id", album.catalogId);
    pairs.set ("primary_image", album.primaryImage);
    pairs.set ("is_searchable", album.isSearchable);
    pairs.set ("is_viewable", album.isViewable);

    return pairs;
}

juce::var participantToJson (const Participant& p, bool shortForm)
{
    // The full form in its order; the short form is its first eleven keys,
    // "hashid" to "role".
    static constexpr const char* fullForm[] = { "hashid", "name", "isni", "email", "address1", "address2", "city",
                                                "state", "post_code", "country", "role", "rights_organization",
                                                "ipi_cae", "publisher", "birth_date", "participation_date", "manager",
                                                "notes", "apple_artist_id" };
    // Eleven covers indices 0 to 10, "hashid" through "role"; the full form uses all nineteen
    // keys.
    constexpr size_t shortFormKeys = 11;

    auto* object = new juce::DynamicObject();
    // The var takes ownership of the new object at once, so the object is released when the last
    // var referring to it goes.
    juce::var result (object);
    const auto keys = shortForm ? shortFormKeys : std::size (fullForm);

    for (size_t i = 0; i < keys; ++i)
        object->setProperty (fullForm[i], ParticipantFields::get (p, fullForm[i]));

    return result;
}

juce::var participantRefToJson (const Participant& p)
{
    auto* object = new juce::DynamicObject();
    juce::var result (object);

    object->setProperty ("hashid", p.hashid);
    object->setProperty ("role", p.role.role);

    return result;
}

void normaliseReleaseDate (juce::DynamicObject& album)
{
    const auto date = album.getProperty ("release_date").toString();
    // The double quote is the quote character, so a dash inside quotes does not split. "2019-03"
    // gives the tokens "2019" and "03".
    const auto parts = juce::StringArray::fromTokens (date, "-", "\"");

    // A year alone or a year and a month ("2019", "2019-03") is as partial
    // as "2019--" or "2019-03-": the editor writes a date whose day or month
    // was not chosen that way, and other tools do too.
    const auto isNumber = [] (const juce::String& text) { return text.containsOnly ("0123456789"); };
    // A four-digit year alone, or one with a numeric month, counts as partial; any other one- or
    // two-part text is left untouched.
    const auto isShortPartialDate = (parts.size() == 1 || parts.size() == 2)
                                    && parts[0].length() == 4 && isNumber (parts[0]) && isNumber (parts[1]);

    if ((parts.size() != 3 && ! isShortPartialDate) || parts[0].isEmpty())
        return;

    // Indices past the end read as empty. For "2019-03" the day is empty; for "2019" the month is
    // empty too.
    const auto& year = parts[0];
    const auto& month = parts[1];
    const auto& day = parts[2];

    if (month.isNotEmpty() && day.isNotEmpty())
        return;

    // The service wants a whole date; the flags tell it which parts were
    // filled in. A day without a month means nothing and is dropped.
    if (month.isEmpty())
    {
        // Example: "2019" becomes "2019-01-01" with no_month_day true and no_day false.
        album.setProperty ("no_month_day", true);
        album.setProperty ("no_day", false);
        album.setProperty ("release_date", year + "-01-01");
        return;
    }

    // Example: "2019-03" becomes "2019-03-01" with no_day true and no_month_day false.
    album.setProperty ("no_day", true);
    album.setProperty ("no_month_day", false);
    album.setProperty ("release_date", year + "-" + month + "-01");
}

//==============================================================================
UploadJsonBuilder::UploadJsonBuilder (const Recording& recordingToSend)
    : recording (recordingToSend),
      root (new juce::DynamicObject())
{
}

juce::String UploadJsonBuilder::toJsonString()
{
    return toJsonString (UserSession::getInstance().getCredentials().id);
}

juce::String UploadJsonBuilder::toJsonString (const juce::String& userId)
{
    auto& object = *root.getDynamicObject();

    // Setting a property that exists keeps its place, so asking twice gives
    // the same bytes.
    object.setProperty ("user_id", userId);
    addRecordingFields (object);
    // Every section is rebuilt from recording on each call, so only the root's key order carries
    // over between calls.
    object.setProperty ("albums", buildAlbums (userId));
    object.setProperty ("professionals", buildProfessionals());
    object.setProperty ("organizations", buildOrganizations());
    object.setProperty ("equipment", buildEquipment());

    // The text is laid out over several lines, with up to twenty decimal places for any number.
    return juce::JSON::toString (root, false, 20);
}

void UploadJsonBuilder::addRecordingFields (juce::DynamicObject& target) const
{
    setPairs (target, recordingToFormFields (recording.details));
}

juce::var UploadJsonBuilder::buildAlbums (const juce::String& userId) const
{
    // append turns this void var into an array on the first element. A recording without albums
    // leaves it void rather than an empty array.
    juce::var albums;

    for (const auto& album : recording.albums)
    {
        auto* object = new juce::DynamicObject();
        juce::var albumObject (object);

        object->setProperty ("user_id", userId);
        setPairs (*object, albumToFormFields (album));
        // This runs after the fields are copied, so it sees the album's release_date and adds its
        // flags after the eleven release keys.
        normaliseReleaseDate (*object);

        albums.append (albumObject);
    }

    return albums;
}

juce::var UploadJsonBuilder::buildProfessionals() const
{
    juce::var professionals;

    for (const auto& participant : recording.participants)
    {
        if (isOrganizationOrStudio (participant))
            continue;

        // One object per role: the main role first, then the others in order.
        auto copy = participant;
        professionals.append (participantInUploadForm (copy, false));

        for (const auto& extraRole : participant.additionalRoles)
        {
            copy.role = extraRole;
            professionals.append (participantInUploadForm (copy, false));
        }
    }

    return professionals;
}

juce::var UploadJsonBuilder::buildOrganizations() const
{
    juce::var organizations;

    // Only the main role is sent for these; additionalRoles is not read here.
    for (const auto& participant : recording.participants)
        if (isOrganizationOrStudio (participant))
            organizations.append (participantInUploadForm (participant, true));

    return organizations;
}

juce::var UploadJsonBuilder::buildEquipment() const
{
    juce::var equipment;

    for (const auto& name : recording.equipment)
        equipment.append (name);

    return equipment;
}
