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

juce::String FileNameCleaner::cleanName (const juce::String& text, const juce::String& defaultName)
{
    auto cleaned = clean (text);

    if (cleaned.trim().isEmpty())
        return defaultName;

    const auto leadingDots = cleaned.length() - cleaned.trimCharactersAtStart (".").length();
    return juce::String::repeatedString ("_", leadingDots) + cleaned.substring (leadingDots);
}
