/*
 * Owns one descriptor: release leaves the source at -1, so after a move only one object ever
 * closes it, and close always resets to -1, so a second close or the destructor does nothing.
 */
#include "documents/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

FileDescriptor& FileDescriptor::operator= (FileDescriptor&& other) noexcept
{
    // Without this, a self-move would close the descriptor before taking it.
    if (this != &other)
    {
        close();
        descriptor = other.release();
    }

    return *this;
}

int FileDescriptor::release() noexcept
{
    const auto released = descriptor;
    descriptor = -1;
    return released;
}

void FileDescriptor::close() noexcept
{
    if (descriptor >= 0)
        ::close (descriptor);

    descriptor = -1;
}

bool FileDescriptor::truncate() const
{
    // ftruncate alone keeps the offset, so the next write would leave a gap of zeros before it.
    return isOpen() && ::ftruncate (descriptor, 0) == 0 && ::lseek (descriptor, 0, SEEK_SET) == 0;
}

bool FileDescriptor::writeAll (const void* data, size_t size) const
{
    auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        const auto written = ::write (descriptor, bytes, size);

        if (written < 0)
        {
            // Interrupted before anything went out: the same bytes are tried again.
            if (errno == EINTR)
                continue;

            return false;
        }

        // Nothing taken and no error named: the device has no room left.
        if (written == 0)
        {
            errno = ENOSPC;
            return false;
        }

        // Short writes: 100 bytes with 60 written leaves 40 for the next pass.
        bytes += written;
        size -= (size_t) written;
    }

    return true;
}
