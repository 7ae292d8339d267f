#include "publishing/PathHash.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
    /** The MD5 of a block, which may be empty: JUCE hands the block's data to
        memcpy, which must never be given a null pointer, even for no bytes. */
    juce::String md5Of (const juce::MemoryBlock& block)
    {
        static const char nothing = 0;
        return juce::MD5 (block.isEmpty() ? &nothing : block.getData(), block.getSize()).toHexString();
    }
}

juce::String computePathHash (const juce::File& file)
{
    return computePathHash (PictureReader::read (file));
}

juce::String computePathHash (const PictureReader::Picture& picture)
{
    if (picture.isDecoded())
        return juce::MD5 (picture.firstPixelBytes.data(), picture.firstPixelBytes.size()).toHexString();

    // A picture read as empty (an empty file, a FIFO) hashes the nothing it held.
    if (picture.opened)
        return md5Of (picture.bytes);

    return juce::String::repeatedString ("0", 32);
}
