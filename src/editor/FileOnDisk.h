#pragma once

#include "documents/FileDigest.h"

/** What the editor last read or wrote of a file: its size and the SHA-256 of
    its bytes. It holds the one rule for "changed on disk" that saves and
    batch writes share:

    a file changed on disk when it exists and its bytes differ from those
    that the page last read or wrote. A file only touched, or written again
    with the same bytes, did not change (nothing of another program's would
    be lost by replacing it); a file rewritten in place or replaced by
    another file with other bytes did, whatever its time says; a deleted
    file did not change, it is gone (a save writes it anew, a batch names it
    as gone).

    The bytes decide rather than the file's time and inode, so that no save
    or batch is refused over a change that changed nothing. */
class FileOnDisk
{
public:
    /** Nothing known: the page never read nor wrote the file. */
    FileOnDisk() = default;

    /** The file held these bytes when the page parsed or wrote them. */
    explicit FileOnDisk (const FileDigest& bytesHeld) : bytes (bytesHeld) {}

    /** The file as it stands now; nothing known when it is not a readable
        regular file. RIN files are at most a few MiB: the reader refuses
        larger ones. */
    static FileOnDisk of (const juce::File& file);

    bool isKnown() const noexcept { return bytes.isKnown(); }

    /** True when the file exists and its bytes now differ from these; false
        when nothing is known (there is nothing to compare with). */
    bool changedOn (const juce::File& file) const;

    bool operator== (const FileOnDisk& other) const noexcept { return bytes == other.bytes; }
    bool operator!= (const FileOnDisk& other) const noexcept { return ! operator== (other); }

private:
    FileDigest bytes;
};
