#include "support/ScopedFileSizeLimit.h"

ScopedFileSizeLimit::ScopedFileSizeLimit (rlim_t maximumFileSize)
{
    // Without this the kernel ends the process with SIGXFSZ instead of
    // failing the write.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction (SIGXFSZ, &ignore, &previousAction);

    ::getrlimit (RLIMIT_FSIZE, &previousLimit);
    auto limit = previousLimit;
    limit.rlim_cur = maximumFileSize;
    ::setrlimit (RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    ::setrlimit (RLIMIT_FSIZE, &previousLimit);
    ::sigaction (SIGXFSZ, &previousAction, nullptr);
}
