#include "publishing/PathHash.h"

#include <juce_cryptography/juce_cryptography.h>

juce::String computePathHash (const juce::File& file)
{
    return computePathHash (PictureReader::read (file));
}

juce::String computePathHash (const PictureReader::Picture& picture)
{
    if (picture.image.isValid())
    {
        const juce::Image::BitmapData pixels (picture.image, juce::Image::BitmapData::readOnly);
        return juce::MD5 (pixels.data, 3).toHexString();
    }

    if (picture.opened)
        return juce::MD5 (picture.bytes).toHexString();

    return juce::String::repeatedString ("0", 32);
}
