#pragma once

#include <juce_core/juce_core.h>

/** A fresh folder of its own under the system's temporary folder, removed with
    everything in it when the object goes. Made with mkdtemp, so test programs
    running in parallel never share one. */
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();

    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};

/** The names of the files and folders directly inside folder, sorted. */
juce::StringArray childFileNames (const juce::File& folder);
