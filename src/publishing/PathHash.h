#pragma once

#include "documents/PictureReader.h"

/** The hash that the service keeps beside an uploaded image, as 32 lowercase
    hexadecimal digits: the MD5 of the first three bytes of the pixels that
    JUCE's loader decodes (whatever size the page keeps the picture at), or
    of the file's bytes when it cannot be decoded, or of nothing (sixteen zero
    bytes) when it cannot be opened. The service compares these
    values with what it stored earlier, so the recipe must not change. */
juce::String computePathHash (const juce::File& file);

/** The same for a picture already read. */
juce::String computePathHash (const PictureReader::Picture& picture);
