/*
 * Hashes the bytes with JUCE's SHA256 and stores the 32 raw bytes beside the count.
 */
#include "documents/FileDigest.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cstring>

FileDigest FileDigest::of (const void* data, size_t size)
{
    FileDigest digest;
    const auto sha = juce::SHA256 (data, size).getRawData();
    jassert (sha.getSize() == digest.sha256.size());
    // jmin keeps the copy inside the array even without assertions.
    std::memcpy (digest.sha256.data(), sha.getData(), juce::jmin (sha.getSize(), digest.sha256.size()));
    digest.size = (juce::int64) size;
    return digest;
}
