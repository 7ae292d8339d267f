#pragma once

#include "model/Recording.h"

//==============================================================================
/** The recording keys of the upload body with their values, in the order the
    service expects. The eight publishing keys are left out when empty. */
juce::StringPairArray recordingToFormFields (const RecordingDetails& details);

/** The eleven release keys of an album object, from "album_title" to
    "is_viewable", all present. */
juce::StringPairArray albumToFormFields (const Album& album);

/** A participant sent whole, or in the short form (the first eleven keys,
    "hashid" to "role") used for organisations and studio sessions. */
juce::var participantToJson (const Participant& participant, bool shortForm);

/** A participant the service already holds: its hashid with the role sent. */
juce::var participantRefToJson (const Participant& participant);

/** Completes a release date that lacks its day or its month and day to the
    first of the month or year, and flags what was missing with the booleans
    "no_month_day" and "no_day". Any other date is left as it is. */
void normaliseReleaseDate (juce::DynamicObject& album);

//==============================================================================
/** Builds the body of the POST to "surge/recordings": one JSON object that
    describes a recording, its releases, participants, studio sessions and
    equipment. The text is a pure function of the record and the user id. */
class UploadJsonBuilder
{
public:
    explicit UploadJsonBuilder (const Recording& recordingToSend);

    /** The body for the user whose id is stored in the session file, read
        afresh on every call. Lets through what opening the session file throws
        ("Could not create session file"); the caller reports it. */
    juce::String toJsonString();

    /** The body for the given user id. */
    juce::String toJsonString (const juce::String& userId);

private:
    void addRecordingFields (juce::DynamicObject& target) const;
    juce::var buildAlbums (const juce::String& userId) const;
    juce::var buildProfessionals() const;
    juce::var buildOrganizations() const;
    juce::var buildEquipment() const;

    Recording recording;
    juce::var root;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UploadJsonBuilder)
};
