#pragma once

#include <juce_core/juce_core.h>

/** Hands out the names of the files that one run writes into one folder, so
    that no file written in the run replaces another: a name given before comes
    back numbered, " (2)", " (3)" ... before its extension.

    Names that differ only in case count as the same, since some file systems
    (a memory card, say) keep them apart and others do not. */
class FileNameNumberer
{
public:
    FileNameNumberer() = default;

    /** baseName followed by extension (".pdf"), or by the first number that
        makes a name not handed out before. */
    juce::String take (const juce::String& baseName, const juce::String& extension);

    /** baseName, " (copy)" when copy is 2 or more, and extension: the form
        every numbered name has. The base name is cut so that the whole name
        fits a file system (FileNameCleaner::fitName). */
    static juce::String numbered (const juce::String& baseName, int copy, const juce::String& extension);

private:
    juce::StringArray taken;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileNameNumberer)
};
