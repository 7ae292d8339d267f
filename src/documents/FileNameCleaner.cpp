#include "documents/FileNameCleaner.h"

juce::String FileNameCleaner::clean (const juce::String& text, const juce::String& replacement)
{
    juce::String cleaned;
    cleaned.preallocateBytes (text.getNumBytesAsUTF8());

    for (auto c : text)
    {
        const bool isControl = c < 0x20 || (c >= 0x7f && c <= 0x9f);

        if (isControl || c == '/' || c == '\\')
            cleaned << replacement;
        else
            cleaned << c;
    }

    return cleaned;
}
