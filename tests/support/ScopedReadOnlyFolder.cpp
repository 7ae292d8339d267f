/*
 * Makes a folder mode 0555 and clears, in the calling thread's effective set only, the
 * capabilities that let root ignore modes; the destructor restores the capabilities, then mode
 * 0755.
 */
#include "support/ScopedReadOnlyFolder.h"

#include <stdexcept>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
    __user_cap_header_struct thisThread()
    {
        // Version 3 uses two data structs (bits 0–31 and 32–63); pid 0 is the calling thread.
        return { _LINUX_CAPABILITY_VERSION_3, 0 };
    }
}

ScopedReadOnlyFolder::ScopedReadOnlyFolder (const juce::File& folderToProtect)
    : folder (folderToProtect)
{
    if (! folder.isDirectory() && ! folder.createDirectory())
        throw std::runtime_error ("Could not create the read-only folder");

    if (::chmod (folder.getFullPathName().toRawUTF8(), 0555) != 0)
        throw std::runtime_error ("Could not make the folder read-only");

    auto header = thisThread();

    // If capget fails, the mode alone protects the folder, and only the mode is restored.
    if (::syscall (SYS_capget, &header, savedCapabilities) != 0)
        return;

    __user_cap_data_struct reduced[2] = { savedCapabilities[0], savedCapabilities[1] };
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    capabilitiesChanged = ::syscall (SYS_capset, &header, reduced) == 0;
}

ScopedReadOnlyFolder::~ScopedReadOnlyFolder()
{
    if (capabilitiesChanged)
    {
        auto header = thisThread();
        ::syscall (SYS_capset, &header, savedCapabilities);
    }

    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);
}
