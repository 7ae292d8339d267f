#pragma once

#include <juce_core/juce_core.h>

#include <cstdio>
#include <functional>

/** The main of a seed writer: takes the folder named on the command
    line (made when missing) and hands it to write. Returns the exit status:
    2 for a wrong command line, 1 when the folder or a seed could not be
    written. */
inline int writeSeedsInto (int argc, char** argv, const std::function<bool (const juce::File&)>& write)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    return folder.createDirectory() && write (folder) ? 0 : 1;
}
