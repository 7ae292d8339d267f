#pragma once

#include <juce_core/juce_core.h>

/** The processes below pid, children first, by their parents as /proc tells them. */
inline juce::Array<int> descendantsOf (int pid)
{
    juce::Array<std::pair<int, int>> parents;

    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        const auto name = entry.getFile().getFileName();

        if (! name.containsOnly ("0123456789"))
            continue;

        // The name in parentheses may hold spaces: the fields after it count.
        const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
        const auto parent = stat.fromLastOccurrenceOf (") ", false, false)
                                .fromFirstOccurrenceOf (" ", false, false).getIntValue();
        parents.add ({ name.getIntValue(), parent });
    }

    juce::Array<int> found { pid };

    for (int i = 0; i < found.size(); ++i)
        for (const auto& [process, parent] : parents)
            if (parent == found[i])
                found.addIfNotAlreadyThere (process);

    found.remove (0);
    return found;
}

/** True while the process exists and has not ended (a zombie has). */
inline bool isProcessRunning (int pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    const auto state = stat.fromLastOccurrenceOf (") ", false, false).substring (0, 1);
    return state.isNotEmpty() && state != "Z" && state != "X";
}

/** The command line of a process, its arguments joined by spaces. */
inline juce::String commandLineOf (int pid)
{
    juce::MemoryBlock bytes;
    juce::File ("/proc/" + juce::String (pid) + "/cmdline").loadFileAsData (bytes);
    auto* data = static_cast<char*> (bytes.getData());

    for (size_t i = 0; i < bytes.getSize(); ++i)
        if (data[i] == 0)
            data[i] = ' ';

    return bytes.toString().trimEnd();
}

/** True while a thread of this process bears the name (as juce::Thread names
    its threads, at most 15 bytes of it). A thread's entry goes when the
    thread has ended. */
inline bool hasThreadNamed (const juce::String& name)
{
    for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
        if (entry.getFile().getChildFile ("comm").loadFileAsString().trimEnd() == name.substring (0, 15))
            return true;

    return false;
}
