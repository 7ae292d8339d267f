#pragma once

#include "documents/FileDigest.h"
#include "model/Recording.h"

#include <juce_core/juce_core.h>

#include <memory>

/** Turns one Recording into a RIN document and writes it to a file. Made on the
    stack for one write: it copies the record, builds the whole document once
    in its constructor and then only reads it, so writeToFile and toText may
    be called any number of times and always give the same bytes. */
class RinWriter
{
public:
    /** Copies the record's details, participants and equipment names and
        builds the document from the copies. */
    explicit RinWriter (const Recording& recording);
    ~RinWriter();

    /** Writes the document whole through XmlFileWriter (a synced temporary
        file renamed over the target), so a failed write leaves an existing
        file as it was. Ok when the file was written, else the reason; a
        write that succeeded leaves in bytesWritten, when given, the size and
        SHA-256 of what it wrote. */
    juce::Result writeToFile (const juce::File& file, FileDigest* bytesWritten = nullptr) const;

    /** Exactly the text that writeToFile writes: the same characters, and in
        UTF-8 the same bytes (the document is plain ASCII, every other
        character is written as a character reference, and so is a carriage
        return inside a text). */
    juce::String toText() const;

    /** The layout of every RIN file: XML declaration with UTF-8, no DTD, JUCE's
        indentation and line ends, attribute lists wrapped after 60 columns. */
    static juce::XmlElement::TextFormat textFormat();

    /** Removes the characters that XML 1.0 cannot carry (control characters
        other than tab, line feed and carriage return, surrogates, U+FFFE and
        U+FFFF), so that every written file is well-formed. */
    static juce::String withoutIllegalCharacters (const juce::String& text);

    /** The party reference of the participant at a 0-based position: "P-0000"
        followed by position + 3, unpadded ("P-000010" for position 7). */
    static juce::String contributorReference (int position);

private:
    //==============================================================================
    void buildDocument();
    juce::String recordingExtrasToJson() const;
    void writeMainArtistParty();
    void writeRecordLabelParty();
    void writeParticipantParties();
    void writeResourceList();
    void writeContributors();
    void writeSoundRecordingDetails();
    std::unique_ptr<juce::XmlElement> writeSessionList() const;
    std::unique_ptr<juce::XmlElement> writeSession (const Participant& participant, int sessionNumber) const;
    static juce::String participantExtrasToJson (const Participant& participant);

    juce::XmlElement& partyList();
    juce::XmlElement& soundRecording();
    void writeFile (juce::XmlElement& fileList, bool isSource) const;

    //==============================================================================
    std::unique_ptr<juce::XmlElement> root;
    RecordingDetails details;
    juce::Array<Participant> participants;
    juce::StringArray equipment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RinWriter)
};
