#pragma once

#include "model/Recording.h"

#include <optional>

/** The two checks that UPLOAD runs over the selected files before anything is
    sent, given the titles of the page's release rows and the records of the
    selected files in selection order. */
namespace UploadChecks
{
    /** The title of the first release row (in row order) whose files give
        different release dates; release titles compare ignoring case. A file
        without a date before a dated one passes; a dated one first makes a
        later empty date a conflict. */
    std::optional<juce::String> findReleaseDateConflict (const juce::StringArray& releaseRowTitles,
                                                         const juce::Array<RecordingDetails>& files);

    /** The lines that name every file whose track and disc numbers equal
        those of any earlier file of the same release (exact title), each file
        once, under a heading per release; empty when nothing clashes. Files
        without a track number never clash. */
    juce::String describeTrackConflicts (const juce::StringArray& releaseRowTitles,
                                         const juce::Array<RecordingDetails>& files);
}
