#pragma once

#include <juce_core/juce_core.h>

/** A plain record of three texts. The upload keeps its image, release,
    description and attribution lists in this form; an image's attribution
    is (image path, attribution text, attribution link). */
struct StringTriple
{
    juce::String first;
    juce::String second;
    juce::String third;
};
