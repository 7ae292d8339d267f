#pragma once

#include <juce_core/juce_core.h>

/** The credit given to an uploaded image: its text and a link to its
    author. The service takes both, only when the text is not empty. */
struct ImageAttribution
{
    juce::String text;
    juce::String link;
};
