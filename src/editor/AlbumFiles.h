#pragma once

#include "documents/FileDigest.h"
#include "documents/FileWriteError.h"
#include "model/Recording.h"

/** The files of an album made from one recording: one per track title, named
    with the two-digit track number, " - ", the title and ".rin". */
struct AlbumFiles
{
    /** "03 - Intro.rin" for the third title "Intro". The title is cleaned of
        path separators and control characters, so the file stays in the
        chosen folder whatever was typed. */
    static juce::String fileNameFor (int position, const juce::String& title);

    /** The files of all titles in the folder, in title order. */
    static juce::Array<juce::File> targetsIn (const juce::File& folder, const juce::StringArray& titles);

    /** The files among targets that exist already. */
    static juce::Array<juce::File> existing (const juce::Array<juce::File>& targets);

    /** Writes one file per title: the record with the album's artist and
        title (trimmed), and the track's own title (trimmed) and number.
        Returns the names of the files that could not be written, each with
        its reason; bytesWritten receives, in the order of targets, what each
        write put in its file (nothing known for a file not written). */
    static juce::Array<FileWriteError::Failure> write (const Recording& record,
                                                       const juce::String& artistName,
                                                       const juce::String& albumTitle,
                                                       const juce::StringArray& titles,
                                                       const juce::Array<juce::File>& targets,
                                                       juce::Array<FileDigest>& bytesWritten);
};
