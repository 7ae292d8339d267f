/*
 * Tells a file apart from others in the list that share its file name: describe adds the full
 * parent path, and folderToTell gives the shortest end of the folder path that no other same-named
 * file's folder ends with. Both give the bare name, or nothing, when no other file shares the
 * name.
 */
#include "documents/SameNamedFiles.h"

namespace
{
    juce::Array<juce::File> othersNamedLike (const juce::File& file, const juce::Array<juce::File>& files)
    {
        juce::Array<juce::File> others;

        // Skips the file itself and repeated entries, so a list naming the file twice is no clash.
        for (const auto& other : files)
            if (other != file && other.getFileName() == file.getFileName())
                others.addIfNotAlreadyThere (other);

        return others;
    }

    /** The last count parts of a folder's path, joined by "/". */
    juce::String lastParts (const juce::File& folder, int count)
    {
        juce::StringArray parts;
        auto current = folder;

        for (int i = 0; i < count && current.getFullPathName().isNotEmpty(); ++i)
        {
            // A root has no file name, so its full path stands in for it.
            parts.insert (0, current.getFileName().isNotEmpty() ? current.getFileName() : current.getFullPathName());

            if (current.getParentDirectory() == current)
                break;

            current = current.getParentDirectory();
        }

        return parts.joinIntoString ("/");
    }
}

juce::String SameNamedFiles::describe (const juce::File& file, const juce::Array<juce::File>& files)
{
    const auto name = file.getFileName();

    if (othersNamedLike (file, files).isEmpty())
        return name;

    return name + " (in " + file.getParentDirectory().getFullPathName() + ")";
}

juce::String SameNamedFiles::folderToTell (const juce::File& file, const juce::Array<juce::File>& files)
{
    const auto others = othersNamedLike (file, files);

    if (others.isEmpty())
        return {};

    const auto folder = file.getParentDirectory();
    const auto depth = juce::StringArray::fromTokens (folder.getFullPathName(), "/", {}).size() + 1;

    // For /m/a/Mixes against /m/b/Mixes, count 1 gives "Mixes" for both, so count 2 returns
    // "a/Mixes"; when no count tells them apart, the full path is returned.
    for (int count = 1; count <= depth; ++count)
    {
        const auto end = lastParts (folder, count);
        auto unique = true;

        for (const auto& other : others)
            if (lastParts (other.getParentDirectory(), count) == end)
                unique = false;

        if (unique)
            return end;
    }

    return folder.getFullPathName();
}
