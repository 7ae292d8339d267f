#pragma once

#include <juce_core/juce_core.h>

/** Tells whether a file is a whole zip archive, by its structure: the end
    record of its central directory, the directory itself, and for each entry
    the local header it points to with the entry's data after it, all within
    the file. Nothing is decompressed. A download that the service answered
    with an error page is no archive; one whose transfer ended early is cut
    short. Archives in the zip64 form (over 65,535 entries or 4 GiB) are read
    by their zip64 records. */
struct ZipArchiveCheck
{
    enum class Verdict
    {
        whole,          /**< Every structure is there and in place. */
        notAnArchive,   /**< The file is no zip archive at all. */
        cutShort        /**< A zip archive whose end is missing. */
    };

    static Verdict check (const juce::File& file);
};
