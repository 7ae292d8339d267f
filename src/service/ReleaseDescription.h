#pragma once

#include <juce_core/juce_core.h>

/** The description written for one release of an upload: it goes to the
    release of exactly that artist and title. */
struct ReleaseDescription
{
    juce::String artist;
    juce::String title;
    juce::String description;
};
