#pragma once

#include <juce_core/juce_core.h>

/** Makes a file name out of outside text (a typed name, a downloaded record's
    title, a report's artist and title, an album's track titles), so that the
    file it names stays in the folder it is made in and fits the file system.

    Every function takes time in proportion to the name it makes, not to the
    text it is given: a title may hold millions of characters. */
struct FileNameCleaner
{
    /** The most bytes of UTF-8 that a file name may hold: the limit of ext4,
        btrfs, XFS and the other usual file systems. */
    static constexpr int maximumNameBytes = 255;

    /** The text with every path separator ("/" and "\") and every control
        character replaced by replacement ("_", or nothing to drop them), so
        that it names one file and no folder; cut on a character boundary
        once it would exceed maxBytes bytes of UTF-8 (a negative maxBytes
        cuts nothing). */
    static juce::String clean (const juce::String& text, const juce::String& replacement = "_", int maxBytes = -1);

    /** The name that a file made from outside text gets: cleaned as clean
        does, with every leading "." replaced as a separator is, so that the
        file is never hidden (the file choosers would not list it), and
        defaultName when nothing but spaces is left. At most
        maximumNameBytes bytes. */
    static juce::String cleanName (const juce::String& text, const juce::String& defaultName);

    /** baseName followed by ending (".pdf", " (2).rin"), with baseName cut on a
        character boundary so that the whole name holds at most
        maximumNameBytes bytes of UTF-8. The ending is kept whole. */
    static juce::String fitName (const juce::String& baseName, const juce::String& ending);

    /** A name of outside text as the editor makes it (a renamed file, an
        album's track): prefix, the cleaned text and ending, cut to fit. */
    static juce::String fileName (const juce::String& prefix, const juce::String& text, const juce::String& ending);
};
