#include "documents/FileNameNumberer.h"
#include "documents/FileNameCleaner.h"

juce::String FileNameNumberer::take (const juce::String& baseName, const juce::String& extension)
{
    for (int copy = 1;; ++copy)
    {
        auto name = numbered (baseName, copy, extension);

        if (! taken.contains (name, true))
        {
            taken.add (name);
            return name;
        }
    }
}

juce::String FileNameNumberer::numbered (const juce::String& baseName, int copy, const juce::String& extension)
{
    // The base name gives way, so that the number and the extension always
    // fit: names that differ only after the cut are numbered apart.
    if (copy < 2)
        return FileNameCleaner::fitName (baseName, extension);

    return FileNameCleaner::fitName (baseName, " (" + juce::String (copy) + ")" + extension);
}
