#pragma once

#include "documents/FileDescriptor.h"

#include <juce_core/juce_core.h>

/** The files of a download: the private temporary file it is written to, and
    the file it is saved as in the folder the user chose, whose name is made
    from the service's text. */
struct DownloadFiles
{
    /** Makes a new, empty file in the folder named baseName followed by
        extension (".rin"), or, when that name is taken, by " (2)", " (3)" ...
        before the extension. The name is taken by creating the file, so an
        existing file, or one that appears meanwhile, is never replaced. The
        base name is cleaned first (FileNameCleaner::cleanName), so the file
        is never hidden. Returns the file, or a default File when
        none could be made, with the reason in whyNot when it is given; the
        descriptor that created it is left in written, open for writing. */
    static juce::File createFreeFile (const juce::File& folder,
                                      const juce::String& baseName,
                                      const juce::String& extension,
                                      FileDescriptor& written,
                                      juce::Result* whyNot = nullptr);

    /** Makes a new, empty file in the system's temporary folder that only its
        owner can read, ending with suffix; a default File when none could be
        made. No other file or link can stand in its place; the descriptor
        that created it is left in written, open for writing. */
    static juce::File createPrivateTemporaryFile (const juce::String& suffix, FileDescriptor& written);

    /** Copies the whole of source into the file open for writing in target;
        a failure carries its reason (FileWriteError). The copy stops, failed,
        when the juce::Thread that makes it is asked to exit. */
    static juce::Result copyContent (const juce::File& source, const FileDescriptor& target);
};
