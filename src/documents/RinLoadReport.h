#pragma once

#include "documents/RinReader.h"

#include <optional>

/** One load of RIN files, told to the user in one message: the files that
    could not be read, each with its reason, the files read whose root is not
    named as RIN names it ("Invalid RIN"), and the files read whose origin is
    unknown. The reads are quiet (readRinFileQuietly), so no file raises
    alerts of its own, and a file that is refused is not also called invalid
    or of unknown origin. Message thread only. */
class RinLoadReport
{
public:
    /** filesNamedTogether: the files of the load and those listed beside
        them; a file whose name another of them shares is named with its
        folder. */
    explicit RinLoadReport (juce::Array<juce::File> filesNamedTogether = {});

    /** Reads one file of the load and notes what the user must hear of it.
        The record holds no album when the file was refused. */
    Recording read (const juce::File& file);

    /** read for a file to open: nothing when the file was refused (a record
        without its release is never opened; the message says why). */
    std::optional<RinFileRead> readToOpen (const juce::File& file);

    /** True when some file of the load could not be read. */
    bool hasFailures() const noexcept { return ! failures.isEmpty(); }

    /** The message's text; empty when every file was read as it should be. */
    juce::String getText() const;

    /** The message's title: the gravest of what it says. */
    juce::String getTitle() const;

    /** Shows the one message of the load, when there is anything to say. */
    void show() const;

    static constexpr const char* cannotLoadTitle = "Error loading file";

private:
    /** Notes what the read found; false when the file was refused. */
    bool note (const juce::File& file, const Recording& recording, const RinReadNotes& notes);

    juce::Array<juce::File> namedTogether;
    juce::StringArray failures;      // "name: reason" lines
    juce::String onlyFailure;        // the whole text when one file failed
    juce::StringArray irregularRoot; // names of files read whose root is not the RIN root
    juce::StringArray unknownOrigin; // names of files read whose origin is unknown
};
