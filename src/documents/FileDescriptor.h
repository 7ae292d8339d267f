#pragma once

#include <juce_core/juce_core.h>

/** An open POSIX file descriptor, closed when this goes. Files that must be
    written exactly where they were created (a private temporary file, a file
    made under a name taken exclusively) are written through the descriptor
    that created them, never reopened by path. */
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor (int descriptorToOwn) noexcept : descriptor (descriptorToOwn) {}
    ~FileDescriptor() { close(); }

    FileDescriptor (FileDescriptor&& other) noexcept : descriptor (other.release()) {}
    FileDescriptor& operator= (FileDescriptor&& other) noexcept;

    bool isOpen() const noexcept    { return descriptor >= 0; }
    int get() const noexcept        { return descriptor; }
    int release() noexcept;
    void close() noexcept;

    /** Empties the file and moves to its start. */
    bool truncate() const;

    /** Writes every byte, retrying after interruptions; false when the
        system took less (a full disk, a size limit) or failed, with errno
        telling why. */
    bool writeAll (const void* data, size_t size) const;

private:
    int descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (FileDescriptor)
};
