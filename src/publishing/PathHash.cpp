#include "publishing/PathHash.h"

#include <juce_cryptography/juce_cryptography.h>

juce::String computePathHash (const juce::File& file)
{
    return computePathHash (PictureReader::read (file));
}

juce::String computePathHash (const PictureReader::Picture& picture)
{
    if (picture.isDecoded())
        return juce::MD5 (picture.firstPixelBytes.data(), picture.firstPixelBytes.size()).toHexString();

    if (picture.opened)
        return juce::MD5 (picture.bytes).toHexString();

    return juce::String::repeatedString ("0", 32);
}
