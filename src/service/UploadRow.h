#pragma once

#include "service/StringPairList.h"

/** What the upload worker reads of one row of the upload page: the text on the
    row's name label (a RIN file's name or a release title) and the images
    attached to it as (image path, path hash) pairs, in the order they were
    attached. The page fills one per row when it configures an upload. */
struct UploadRow
{
    juce::String shownText;
    StringPairList images;
};
