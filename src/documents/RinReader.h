#pragma once

#include "documents/FileDigest.h"
#include "model/Recording.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <utility>
#include <vector>

/** Reads a RIN file into a Recording. Never throws and shows nothing, so it
    may run on any thread; a caller whose user must hear what the read found
    reads with readRinFileQuietly and shows its notes (showReadAlerts). Any
    failure gives the empty Recording, which holds no album; a successful
    read holds exactly one.

    When failureReason is given, a refused file leaves there why, as a
    sentence the user can read after "The file could not be read." (too
    large, not UTF-8, not well-formed, a document type declaration, too many
    elements, not a RIN document...); a successful read empties it. */
Recording readRinFile (const juce::File& file, juce::String* failureReason = nullptr);

/** What one read found that the user should hear of. */
struct RinReadNotes
{
    juce::String failureReason;     /**< Why the file was refused; empty when it was read. */
    bool irregularRoot = false;     /**< The root is not named as this program names it. */
    bool originUnknown = false;     /**< The file does not say that this program wrote it. */
    FileDigest bytes;               /**< Of the bytes parsed; nothing known when none gave a document. */
};

/** A RIN file as one read found it, for a caller that keeps what it read:
    the record, and the size and SHA-256 of the very bytes that were parsed,
    so that a later write by another program is never taken for them. */
struct RinFileRead
{
    juce::File file;
    Recording recording;
    FileDigest bytes;
};

/** readRinFile for a caller that tells the user what the read found: notes
    receives it. */
Recording readRinFileQuietly (const juce::File& file, RinReadNotes& notes);

/** Tells the user what one read found, as the owner of a read does: "Invalid
    RIN" for a root named otherwise, then "Warning: Origin Unknown". Shows
    nothing for a read that found neither. */
void showReadAlerts (const RinReadNotes& notes);

/** The members of a JSON object that hold a string or a number, as name and
    text, in the order of the text. */
using JsonMembers = std::vector<std::pair<juce::String, juce::String>>;

//==============================================================================
/** One read of one RIN file: parses and validates the document in its
    constructor, then maps it to a Recording. Made and used by readRinFile. */
class RinReader
{
public:
    /** Parses the file through XmlFileReader, validates it and reads its
        extras. Throws std::runtime_error with XmlFileReader's reason when the
        file gives no document element. */
    explicit RinReader (const juce::File& file);
    ~RinReader();

    /** Checks the root, the schema version and the origin, notes what the
        alerts would say, and returns the status: 1.0, 0.0, or 0.9 for a file
        to be refused. */
    float validate();

    bool hasIrregularRoot() const noexcept    { return irregularRoot; }
    bool isOriginUnknown() const noexcept     { return originUnknown; }

    /** Reads the JSON held by the root's Comment. */
    void readExtras();

    /** The record of the document, or the empty Recording when validation
        refused it (a root of another kind, or the "Main Artist" mark). */
    Recording buildRecording() const;

    float getStatus() const noexcept { return status; }

    /** The size and SHA-256 of the bytes that gave the document. */
    const FileDigest& getBytesParsed() const noexcept { return bytesParsed; }

    //==============================================================================
    RecordingDetails readRecordingDetails() const;
    juce::Array<Participant> readParticipants() const;
    juce::Array<Participant> readSessions() const;
    juce::StringArray readEquipment() const;
    juce::String readMainArtistName() const;
    juce::String readRecordLabelName() const;
    juce::String readSourceFormat() const;
    juce::String readMixFormat() const;
    juce::String readDuration() const;
    juce::String readExtraText (const char* key) const;

    //==============================================================================
    /** The alert texts, as the user reads them. */
    static constexpr const char* invalidRinTitle = "Invalid RIN";
    static constexpr const char* invalidRinText = "There is an error with your RIN file, and it cannot be processed.";
    static constexpr const char* notRinDocumentText = "It is not a RIN document that this program can open.";
    static constexpr const char* originUnknownTitle = "Warning: Origin Unknown";
    static constexpr const char* originUnknownText = "The origin of this RIN file is unknown, and its structure and "
                                                     "validity are not guaranteed.  Please verify that all of your "
                                                     "data is present.";

private:
    const juce::XmlElement* sourceFile() const;
    const juce::XmlElement* mixFile() const;
    juce::String readPartyNameFor (const juce::String& reference) const;

    FileDigest bytesParsed;     // before root, which is read into it
    std::unique_ptr<juce::XmlElement> root;
    JsonMembers extras;
    float status = 0.0f;
    bool isForeignDocument = false;
    bool irregularRoot = false;
    bool originUnknown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RinReader)
};

//==============================================================================
/** One studio session of a SessionList as a participant of category "Studio". */
Participant readSession (const juce::XmlElement& session);

/** Sets ten fields of a studio participant from a session's Comment JSON; text
    that is not a JSON object empties them and sets index to 0. */
void applyParticipantExtras (const juce::String& jsonText, Participant& target);

/** The one release of a read record, made from its details. */
Album albumFromDetails (const RecordingDetails& details);
