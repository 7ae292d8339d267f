#pragma once

#include "model/Recording.h"

/** Readers of the service's JSON replies that carry records: the published-
    entry list and the reply to a recording upload. Every value is read as
    text; anything missing or of the wrong shape reads as empty, so a reader
    never fails and the caller decides what an empty result means. */

/** The text of one property: empty when missing, null, a nested object or
    array, or when object is no JSON object; true and false as "1" and "0";
    numbers as their text. */
juce::String getStringProperty (const juce::var& object, const juce::String& name);

/** The id under name, as the reply wrote it (a string, or an integer's own
    digits); empty for anything else, which names no entry (JsonReply::idOf). */
juce::String getIdProperty (const juce::var& object, const juce::String& name);

/** One record per element of the entry list; none when reply is no array. */
juce::Array<Recording> recordingsFromJson (const juce::var& reply);

/** A published entry: its details, participants, equipment and releases. */
Recording recordingFromJson (const juce::var& object);

RecordingDetails recordingDetailsFromJson (const juce::var& object);
juce::Array<Participant> entryParticipantsFromJson (const juce::var& object);
juce::StringArray equipmentFromJson (const juce::var& object);
juce::Array<Album> albumsFromJson (const juce::var& object);

/** Fills a participant from one element of an upload reply's "professionals". */
void participantFromJson (Participant& participant, const juce::var& object);

/** The participants of an upload reply, each with the hashid the service gave it. */
juce::Array<Participant> professionalsFromReply (const juce::var& reply);

/** The "hashid" and "album_title" of the upload reply's first release, as
    sent; empty when the reply holds no release. The reply names no artist
    for it: the uploader knows the artist it sent. */
juce::String firstAlbumHashidFromReply (const juce::var& reply);
juce::String firstAlbumTitleFromReply (const juce::var& reply);
