#include "editor/FileOnDisk.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cstring>

FileOnDisk FileOnDisk::of (const juce::File& file)
{
    FileOnDisk state;

    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return state;

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return state;

    const auto digest = juce::SHA256 (bytes).getRawData();
    jassert (digest.getSize() == state.digest.size());
    std::memcpy (state.digest.data(), digest.getData(), juce::jmin (digest.getSize(), state.digest.size()));
    state.size = (juce::int64) bytes.getSize();
    return state;
}

bool FileOnDisk::changedOn (const juce::File& file) const
{
    if (! isKnown() || file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    // The size first: most changes show in it without reading the bytes.
    if (file.getSize() != size)
        return true;

    return of (file) != *this;
}
