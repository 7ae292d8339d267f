#pragma once

#include "service/StringPairList.h"

/** The images of one release row of the upload page: its (image path, path
    hash) pairs in the order they were attached, and the release title that
    the row shows. */
struct UploadFieldList
{
    StringPairList pairs;
    juce::String title;
};
