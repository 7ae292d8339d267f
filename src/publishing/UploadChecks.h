#pragma once

#include "model/Recording.h"

#include <optional>

/** The two checks that UPLOAD runs over the selected files before anything is
    sent, given the page's release rows and the records of the selected files
    in selection order. A file belongs to the row of its release title and of
    the artist its release goes up with (the release artist, else the
    recording's artist): one title by two artists is two releases. */
namespace UploadChecks
{
    struct ReleaseRow
    {
        juce::String title;
        juce::String artist;

        bool operator== (const ReleaseRow& other) const  { return title == other.title && artist == other.artist; }
    };

    /** The first release row (in row order) whose files give different
        release dates, named as the row shows it; release titles compare
        ignoring case. A file without a date before a dated one passes; a dated
        one first makes a later empty date a conflict. */
    std::optional<juce::String> findReleaseDateConflict (const juce::Array<ReleaseRow>& releaseRows,
                                                         const juce::Array<RecordingDetails>& files);

    /** The lines that name every file whose track and disc numbers equal
        those of any earlier file of the same release (exact title and
        artist), each file once, under a heading per release; empty when
        nothing clashes. Files without a track number never clash. */
    juce::String describeTrackConflicts (const juce::Array<ReleaseRow>& releaseRows,
                                         const juce::Array<RecordingDetails>& files);
}
