#include "publishing/PathHash.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_graphics/juce_graphics.h>

juce::String computePathHash (const juce::File& file)
{
    auto image = juce::ImageFileFormat::loadFrom (file);

    if (image.isValid())
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        return juce::MD5 (pixels.data, 3).toHexString();
    }

    juce::FileInputStream stream (file);

    if (stream.openedOk())
        return juce::MD5 (stream).toHexString();

    return juce::String::repeatedString ("0", 32);
}
