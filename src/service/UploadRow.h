#pragma once

#include "service/ImageAttribution.h"

#include <juce_core/juce_core.h>

/** One image attached to a row of the upload page, with the credit that was
    typed for this attachment. The same file attached to another row (or as a
    cover) is another attachment, with a credit of its own. */
struct UploadImage
{
    juce::String path;
    juce::String pathHash;
    ImageAttribution attribution;
};

/** What the upload worker reads of one row of the upload page, a RIN file row
    or a release row. The page fills one per row when it configures an upload. */
struct UploadRow
{
    /** The text on the row's name label. */
    juce::String shownText;

    /** RIN file rows: the full path of the file. Two files may share a name,
        so images are matched to their file by this path. */
    juce::String filePath;

    /** Release rows: the title and artist that the row's files send their
        album with; together they name the release made of those files. */
    juce::String releaseTitle;
    juce::String releaseArtist;

    /** The attached images, in the order they were attached. */
    juce::Array<UploadImage> images;
};
