#pragma once

#include <juce_core/juce_core.h>

/** Three texts kept together: a recording image (path, path hash, file name),
    a release made by an upload (artist, title, hashid), a release description
    (artist, title, text) or an image attribution (path, text, link). */
struct StringTriple
{
    StringTriple() = default;
    StringTriple (const juce::String& firstToUse, const juce::String& secondToUse, const juce::String& thirdToUse)
        : first (firstToUse), second (secondToUse), third (thirdToUse) {}

    bool operator== (const StringTriple& other) const noexcept
    {
        return first == other.first && second == other.second && third == other.third;
    }

    bool operator!= (const StringTriple& other) const noexcept { return ! operator== (other); }

    juce::String first;
    juce::String second;
    juce::String third;
};
