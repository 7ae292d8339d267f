/*
 * Plain value types for one credit record: Recording gathers a RecordingDetails, the equipment
 * names, the Participant list and the Album list, and an Album points to published recordings
 * through TrackReference. Every field here except TrackReference::trackNumber is text, including
 * flags, rates and dates, so nothing is parsed or checked. Setters either trim the value or store
 * it as given, and fields without a setter are assigned directly and kept untrimmed. All members
 * copy by value, so a Recording can be copied whole.
 */
#pragma once

#include "model/Participant.h"

//==============================================================================
/** The text fields of one recording. Fields up to dateMastered are the credits
    that a RIN file carries; the rest belong to publishing. Also the record of
    one published entry. */
struct RecordingDetails
{
    RecordingDetails() = default;
    // Sets only the artist and title; every other field starts empty.
    RecordingDetails (const juce::String& artistNameToUse, const juce::String& titleToUse)
        : artistName (artistNameToUse), title (titleToUse) {}

    // artistName, title, isrc, iswc, discNumber and trackNumber have no setter, so whatever is
    // assigned to them is kept as is, untrimmed.
    juce::String artistName;
    juce::String title;
    juce::String isrc;
    juce::String iswc;
    juce::String sourceFormat;
    juce::String sourceSampleRate;
    juce::String sourceBitDepth;
    juce::String mixFormat;
    juce::String mixSampleRate;
    juce::String mixBitDepth;
    // Kept as text, as are isExplicit and the four visibility flags below; their setters store any
    // string unchanged, so no value is checked.
    juce::String containsSamples;
    juce::String releaseTitle;
    juce::String releaseArtist;
    juce::String releaseGenre;
    juce::String releaseDate;
    juce::String discNumber;
    juce::String trackNumber;
    juce::String genre;
    juce::String moods;
    juce::String upc;
    juce::String catalogId;
    juce::String grid;
    juce::String isExplicit;
    juce::String recordLabel;
    juce::String timeSignature;
    juce::String keySignature;
    juce::String originalArtist;
    juce::String publicNotes;
    juce::String privateNotes;
    juce::String duration;
    juce::String tempo;
    juce::String dateMastered;
    juce::String emails;
    // id, hashid and createdAt have no setter and are assigned directly.
    juce::String id;
    juce::String hashid;
    juce::String verificationType;
    juce::String isSearchable;
    juce::String isViewable;
    juce::String isPublic;
    juce::String isLocked;
    juce::String createdAt;

    //==============================================================================
    void setSourceFormat (const juce::String& value)     { sourceFormat = value; }
    // The sample-rate setters store a label as given, so an old "174.4k" stays as read unless the
    // caller passes it through normalisedSampleRateLabel first.
    void setSourceSampleRate (const juce::String& value) { sourceSampleRate = value; }
    void setSourceBitDepth (const juce::String& value)   { sourceBitDepth = value; }
    void setMixFormat (const juce::String& value)        { mixFormat = value; }
    void setMixSampleRate (const juce::String& value)    { mixSampleRate = value; }
    void setMixBitDepth (const juce::String& value)      { mixBitDepth = value; }
    void setContainsSamples (const juce::String& value)  { containsSamples = value; }
    // Free-text credit fields, codes such as upc and grid, and tempo are trimmed; dates, duration,
    // notes, formats and flags keep any surrounding whitespace.
    void setReleaseTitle (const juce::String& value)     { releaseTitle = value.trim(); }
    void setReleaseArtist (const juce::String& value)    { releaseArtist = value.trim(); }
    void setReleaseGenre (const juce::String& value)     { releaseGenre = value.trim(); }
    void setReleaseDate (const juce::String& value)      { releaseDate = value; }
    void setGenre (const juce::String& value)            { genre = value.trim(); }
    void setMoods (const juce::String& value)            { moods = value.trim(); }
    void setUpc (const juce::String& value)              { upc = value.trim(); }
    void setCatalogId (const juce::String& value)        { catalogId = value.trim(); }
    void setGrid (const juce::String& value)             { grid = value.trim(); }
    void setIsExplicit (const juce::String& value)       { isExplicit = value; }
    void setRecordLabel (const juce::String& value)      { recordLabel = value.trim(); }
    void setTimeSignature (const juce::String& value)    { timeSignature = value.trim(); }
    void setKeySignature (const juce::String& value)     { keySignature = value.trim(); }
    void setOriginalArtist (const juce::String& value)   { originalArtist = value.trim(); }
    // Notes keep leading spaces and line breaks.
    void setPublicNotes (const juce::String& value)      { publicNotes = value; }
    void setPrivateNotes (const juce::String& value)     { privateNotes = value; }
    void setDuration (const juce::String& value)         { duration = value; }
    void setTempo (const juce::String& value)            { tempo = value.trim(); }
    void setDateMastered (const juce::String& value)     { dateMastered = value; }
    void setEmails (const juce::String& value)           { emails = value; }
    void setVerificationType (const juce::String& value) { verificationType = value; }
    void setIsSearchable (const juce::String& value)     { isSearchable = value; }
    void setIsViewable (const juce::String& value)       { isViewable = value; }
    void setIsPublic (const juce::String& value)         { isPublic = value; }
    void setIsLocked (const juce::String& value)         { isLocked = value; }
};

//==============================================================================
/** One published recording of a release assembled on the service. */
struct TrackReference
{
    TrackReference() = default;
    // An unset reference holds track number 0, the default.
    TrackReference (const juce::String& hashidToUse, int trackNumberToUse)
        : hashid (hashidToUse), trackNumber (trackNumberToUse) {}

    // Identifies the published recording; RecordingDetails and Album each carry a hashid field of
    // the same name.
    juce::String hashid;
    // An int here, while Album and RecordingDetails keep their track numbers as text.
    int trackNumber = 0;
};

//==============================================================================
/** One release that contains a recording, or a release on the service. */
struct Album
{
    // Each entry pairs a recording hashid with its track number on this release.
    juce::Array<TrackReference> recordings;
    juce::String albumTitle;
    juce::String artistName;
    juce::String releaseDate;
    juce::String notes;
    // Text, unlike TrackReference::trackNumber.
    juce::String trackNumber;
    juce::String discNumber;
    juce::String upcEan;
    juce::String catalogId;
    juce::String id;
    juce::String hashid;
    juce::String primaryImage;
    // A new Album starts searchable and viewable ("1"), while the matching RecordingDetails flags
    // start empty.
    juce::String isSearchable { "1" };
    juce::String isViewable { "1" };

    // Only the UPC/EAN and catalog id are trimmed; title, artist, dates and notes are stored
    // exactly as assigned.
    void setUpcEan (const juce::String& value)    { upcEan = value.trim(); }
    void setCatalogId (const juce::String& value) { catalogId = value.trim(); }
};

//==============================================================================
/** One credit record: the content of one RIN file and of one published entry. */
struct Recording
{
    // Holds only the text fields; equipment, participants and albums sit beside it.
    RecordingDetails details;
    juce::StringArray equipment;
    // Held in the order they were added; sortParticipantsByIndex orders such a sequence by each
    // Participant's index.
    juce::Array<Participant> participants;
    juce::Array<Album> albums;
};
