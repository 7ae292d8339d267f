#pragma once

#include "service/StringPairList.h"

/** What the upload worker reads of one row of the upload page, a RIN file row
    or a release row. The page fills one per row when it configures an upload. */
struct UploadRow
{
    /** The text on the row's name label: the RIN file's name or the release title. */
    juce::String shownText;

    /** RIN file rows: the full path of the file. Two files may share a name,
        so images are matched to their file by this path. */
    juce::String filePath;

    /** Release rows: the release's artist, which with its title names the release. */
    juce::String releaseArtist;

    /** The attached images as (image path, path hash), in the order they were attached. */
    StringPairList images;
};
