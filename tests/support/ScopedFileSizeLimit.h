#pragma once

#include <csignal>
#include <sys/resource.h>

/** Makes every file write of this process that would grow a file beyond the
    given size fail (EFBIG) for its lifetime: the way to make a write fail in
    tests that run as root, where folder permissions stop nothing. */
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t maximumFileSize);
    ~ScopedFileSizeLimit();

private:
    struct rlimit previousLimit {};
    struct sigaction previousAction {};

    ScopedFileSizeLimit (const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator= (const ScopedFileSizeLimit&) = delete;
};
