#include "documents/FileNameNumberer.h"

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
    if (copy < 2)
        return baseName + extension;

    return baseName + " (" + juce::String (copy) + ")" + extension;
}
