#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The size and SHA-256 of a file's bytes: those a reader parsed or a writer
    wrote, handed back by the read or the write itself. A later comparison
    with the disk is then against the very bytes that were used, never
    against a second read, which could take another program's write made in
    between for one's own. */
class FileDigest
{
public:
    /** Nothing known. */
    FileDigest() = default;

    static FileDigest of (const void* data, size_t size);
    static FileDigest of (const juce::MemoryBlock& bytes) { return of (bytes.getData(), bytes.getSize()); }

    bool isKnown() const noexcept { return size >= 0; }
    juce::int64 getSize() const noexcept { return size; }

    bool operator== (const FileDigest& other) const noexcept { return size == other.size && sha256 == other.sha256; }
    bool operator!= (const FileDigest& other) const noexcept { return ! operator== (other); }

private:
    // A plain array: copying an empty MemoryBlock copies from a null pointer.
    juce::int64 size = -1;
    std::array<juce::uint8, 32> sha256 {};
};
