#include "model/RecordingFormats.h"

const juce::StringArray& recordingFormats()
{
    static const juce::StringArray labels { "PCM(WAV)", "DSD", "Analog" };
    return labels;
}

// 176.4 kHz is four times 44.1 kHz. Older files and the service may still hold
// the mistyped "174.4k", which normalisedSampleRateLabel reads as 176.4k.
const juce::StringArray& pcmSampleRates()
{
    static const juce::StringArray labels { "44.1k", "48k", "88.2k", "96k", "176.4k", "192k", "352.8k", "384k" };
    return labels;
}

const juce::StringArray& pcmBitDepths()
{
    static const juce::StringArray labels { "8-bit", "16-bit", "24-bit", "32-bit" };
    return labels;
}

// DSD rates are multiples of 2.8224 MHz and carry no unit.
const juce::StringArray& dsdSampleRates()
{
    static const juce::StringArray labels { "2.8", "5.6", "11.2" };
    return labels;
}

const juce::StringArray& dsdBitDepths()
{
    static const juce::StringArray labels { "1-bit" };
    return labels;
}

juce::String normalisedSampleRateLabel (const juce::String& label)
{
    if (label == "174.4k")
        return "176.4k";

    if (label == "174.4")
        return "176.4";

    return label;
}

juce::String toIsoDuration (const juce::String& duration)
{
    // The parts are taken as they are: no trimming, no digit check, nothing
    // carried from seconds into minutes. Empty parts are kept.
    juce::StringArray parts;
    parts.addTokens (duration, ":", {});

    if (parts.size() != 3)
        return {};

    return "PT" + parts[0] + "H" + parts[1] + "M" + parts[2] + "S";
}
