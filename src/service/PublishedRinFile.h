#pragma once

#include "model/Recording.h"

#include <juce_core/juce_core.h>

/** The RIN file of one of the user's published recordings, fetched on the
    calling thread as "Download RIN File" fetches it (the link the service
    names, within the limits of every download), and read; nothing is kept
    on disk. The fetch ends early when the calling juce::Thread is asked to
    exit. */
struct PublishedRinFile
{
    enum class Outcome
    {
        fetched,    // read into the record
        none,       // the service holds no RIN file of it
        unknown     // it could not be fetched or read
    };

    static Outcome fetch (const juce::String& recordingId, Recording& record);
};
