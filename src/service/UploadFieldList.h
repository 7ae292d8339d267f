#pragma once

#include "service/StringPairList.h"

/** The images of one release row of the upload page: its (image path, path
    hash) pairs in the order they were attached, with the release title and
    artist that name the release. */
struct UploadFieldList
{
    StringPairList pairs;
    juce::String title;
    juce::String artist;
};
