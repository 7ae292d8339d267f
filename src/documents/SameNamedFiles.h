#pragma once

#include <juce_core/juce_core.h>

/** How a file is told apart from others of the same name in the places that
    name it (the list of loaded files, the header, questions, warnings and
    results): by its folder, added only where another of the files shares
    its name. */
namespace SameNamedFiles
{
    /** The file as a message names it: its name, followed by its folder
        ("t1.rin (in /home/ada/Mixes)") where another of the files has the
        same name. */
    juce::String describe (const juce::File& file, const juce::Array<juce::File>& files);

    /** The shortest end of the file's folder path that differs from the
        folders of the other files of the same name ("Mixes", or
        "Mixes/Final" where the last folder names agree); empty when no other
        file has its name. For a narrow place such as a list row. */
    juce::String folderToTell (const juce::File& file, const juce::Array<juce::File>& files);
}
