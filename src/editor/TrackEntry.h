#pragma once

#include "model/Recording.h"

/** One listed file while the loaded-file list is rebuilt. */
struct TrackEntry
{
    juce::String path;
    juce::String name;
    juce::String releaseTitle;
    int trackNumber = 0;
};

/** The listed files of one release title, in list order. */
struct ReleaseGroup
{
    juce::String releaseTitle;
    juce::Array<TrackEntry> entries;
};

/** One file chosen in "Load RIN(s)", as it was read. */
struct RinFileEntry
{
    Recording recording;
    juce::String path;
};

//==============================================================================
/** The leading decimal number of a track-number text, as atoi reads it
    (leading white space and a sign allowed), 0 when there is none. Numbers
    beyond the range of int are clamped instead of overflowing. */
int trackNumberFromText (const juce::String& text);

/** The track order of the list: numbered tracks by number, then those
    without a number (0). True when a comes strictly before b. */
bool comesBeforeInTrackOrder (int a, int b) noexcept;

/** Sorts entries in track order, keeping the order of equal numbers. */
void sortInTrackOrder (juce::Array<TrackEntry>& entries);
void sortInTrackOrder (std::vector<RinFileEntry>& entries);

/** A text that changes whenever the file is replaced, rewritten or touched
    (device, inode, size and modification time to the nanosecond); empty when
    the file cannot be examined. Only the list's cue to read a file again for
    its track number and release title, where reading once too often costs
    nothing but time; whether a file changed on disk is FileOnDisk's to say. */
juce::String fileStampOf (const juce::File& file);
