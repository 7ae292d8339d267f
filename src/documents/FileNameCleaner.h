#pragma once

#include <juce_core/juce_core.h>

/** Makes a file name out of outside text (a typed name, a downloaded record's
    title, a report's artist and title, an album's track titles), so that the
    file it names stays in the folder it is made in. */
struct FileNameCleaner
{
    /** The text with every path separator ("/" and "\") and every control
        character replaced by replacement ("_", or nothing to drop them), so
        that it names one file and no folder. */
    static juce::String clean (const juce::String& text, const juce::String& replacement = "_");

    /** The name that a file made from outside text gets: cleaned as clean
        does, with every leading "." replaced as a separator is, so that the
        file is never hidden (the file choosers would not list it), and
        defaultName when nothing but spaces is left. */
    static juce::String cleanName (const juce::String& text, const juce::String& defaultName);
};
