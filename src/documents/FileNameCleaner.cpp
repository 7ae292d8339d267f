#include "documents/FileNameCleaner.h"

#include <string>

namespace
{
    /** The UTF-8 bytes of one character. */
    int appendUtf8 (std::string& out, juce::juce_wchar c)
    {
        char bytes[8] = {};
        const auto size = (int) juce::CharPointer_UTF8 (bytes).getBytesRequiredFor (c);
        juce::CharPointer_UTF8 (bytes).write (c);
        out.append (bytes, (size_t) size);
        return size;
    }

    /** The longest start of text that holds at most maxBytes bytes of UTF-8,
        ending on a character boundary. */
    juce::String startWithin (const juce::String& text, int maxBytes)
    {
        if ((int) text.getNumBytesAsUTF8() <= maxBytes)
            return text;

        const auto* bytes = text.toRawUTF8();
        auto end = (size_t) juce::jmax (0, maxBytes);

        // Back to the first byte of the character that would be split.
        while (end > 0 && (static_cast<unsigned char> (bytes[end]) & 0xc0) == 0x80)
            --end;

        return juce::String::fromUTF8 (bytes, (int) end);
    }
}

juce::String FileNameCleaner::clean (const juce::String& text, const juce::String& replacement, int maxBytes)
{
    // Built as bytes and turned into a String once: appending to a String
    // measures the whole text so far at every step.
    const auto limit = maxBytes < 0 ? std::string::npos : (size_t) maxBytes;
    const std::string replacementBytes (replacement.toRawUTF8(), replacement.getNumBytesAsUTF8());
    std::string cleaned;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        const bool isControl = c < 0x20 || (c >= 0x7f && c <= 0x9f);
        const auto before = cleaned.size();

        if (isControl || c == '/' || c == '\\')
            cleaned += replacementBytes;
        else
            appendUtf8 (cleaned, c);

        if (cleaned.size() > limit)
        {
            cleaned.resize (before);
            break;
        }
    }

    return juce::String::fromUTF8 (cleaned.data(), (int) cleaned.size());
}

juce::String FileNameCleaner::cleanName (const juce::String& text, const juce::String& defaultName)
{
    auto cleaned = clean (text, "_", maximumNameBytes);

    if (cleaned.trim().isEmpty())
        return defaultName;

    const auto leadingDots = cleaned.length() - cleaned.trimCharactersAtStart (".").length();
    return juce::String::repeatedString ("_", leadingDots) + cleaned.substring (leadingDots);
}

juce::String FileNameCleaner::fitName (const juce::String& baseName, const juce::String& ending)
{
    return startWithin (baseName, maximumNameBytes - (int) ending.getNumBytesAsUTF8()) + ending;
}

juce::String FileNameCleaner::fileName (const juce::String& prefix, const juce::String& text, const juce::String& ending)
{
    return fitName (prefix + clean (text, "_", maximumNameBytes), ending);
}
