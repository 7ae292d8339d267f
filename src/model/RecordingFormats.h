#pragma once

#include <juce_core/juce_core.h>

/** The recording formats with their sample-rate and bit-depth labels. */
const juce::StringArray& recordingFormats();
const juce::StringArray& pcmSampleRates();
const juce::StringArray& pcmBitDepths();
const juce::StringArray& dsdSampleRates();
const juce::StringArray& dsdBitDepths();

/** A stored or received sample-rate label with the old "174.4" typo read as
    176.4 kHz ("174.4k" gives "176.4k", "174.4" gives "176.4"); any other label
    comes back unchanged. */
juce::String normalisedSampleRateLabel (const juce::String& label);

/** "h:m:s" as an ISO 8601 period ("PT1H02M03S"); empty unless exactly three parts. */
juce::String toIsoDuration (const juce::String& duration);
