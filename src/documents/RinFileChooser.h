#pragma once

#include <juce_core/juce_core.h>

/** The choosers of RIN files that the pages share. Nothing here throws: a
    session file that cannot be opened for the start folder is reported as a
    warning and the chooser starts in the home folder. */
namespace RinFileChooser
{
    /** The start folder of the pages' choosers: the RinDirectory preference
        when it is an absolute path, otherwise the home folder. */
    juce::File startFolder();

    /** A "*.rin" save chooser with the given title, starting in startFolder;
        a name typed without ".rin" gets it, with its own overwrite question.
        A default File when dismissed. */
    juce::File chooseFileToSave (const juce::String& title);
}
