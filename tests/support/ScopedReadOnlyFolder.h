#pragma once

#include <juce_core/juce_core.h>

#include <linux/capability.h>

/** Makes a folder read-only for its lifetime: mode 0555, so nothing can be
    made, renamed or removed in it. Tests run as root, whom folder modes do not
    stop, so the calling thread also gives up, for the same time, the
    capabilities that let root write anywhere; threads it starts meanwhile
    (download and report workers) inherit that. The folder gets its mode back
    at the end, so it can be cleaned up. */
class ScopedReadOnlyFolder
{
public:
    explicit ScopedReadOnlyFolder (const juce::File& folderToProtect);
    ~ScopedReadOnlyFolder();

    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder;
    __user_cap_data_struct savedCapabilities[2] {};
    bool capabilitiesChanged = false;

    ScopedReadOnlyFolder (const ScopedReadOnlyFolder&) = delete;
    ScopedReadOnlyFolder& operator= (const ScopedReadOnlyFolder&) = delete;
};
