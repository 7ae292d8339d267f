#include "editor/FileOnDisk.h"

FileOnDisk FileOnDisk::of (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return {};

    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return {};

    return FileOnDisk (FileDigest::of (bytes));
}

bool FileOnDisk::changedOn (const juce::File& file) const
{
    if (! isKnown() || file.getFullPathName().isEmpty() || ! file.existsAsFile())
        return false;

    // The size first: most changes show in it without reading the bytes.
    if (file.getSize() != bytes.getSize())
        return true;

    return of (file) != *this;
}
