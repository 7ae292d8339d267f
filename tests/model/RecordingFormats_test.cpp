/*
 * Tests the fixed label lists for recording formats, sample rates and bit depths, the correction
 * of one mistyped sample-rate label, and the turning of an hours:minutes:seconds duration into an
 * ISO 8601 period.
 */
#include "model/RecordingFormats.h"

#include <gtest/gtest.h>

TEST (RecordingFormats, LabelListsHoldTheirValuesInOrder)
{
    struct Case { const char* name; juce::StringArray actual; juce::StringArray expected; };

    const Case cases[] = {
        { "formats",          recordingFormats(), { "PCM(WAV)", "DSD", "Analog" } },
        { "PCM sample rates", pcmSampleRates(),   { "44.1k", "48k", "88.2k", "96k", "176.4k", "192k", "352.8k", "384k" } },
        { "PCM bit depths",   pcmBitDepths(),     { "8-bit", "16-bit", "24-bit", "32-bit" } },
        { "DSD sample rates", dsdSampleRates(),   { "2.8", "5.6", "11.2" } },
        { "DSD bit depths",   dsdBitDepths(),     { "1-bit" } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.actual, c.expected);
    }
}

TEST (RecordingFormats, MistypedRateIsReadAs176Point4)
{
    struct Case { const char* label; const char* expected; };

    // Only the exact strings "174.4k" and "174.4" are corrected; a change of case, padding or an
    // extra digit leaves the label as it is, and empty stays empty.
    const Case cases[] = {
        { "174.4k",  "176.4k" },
        { "174.4",   "176.4" },
        { "176.4k",  "176.4k" },
        { "44.1k",   "44.1k" },
        { "2.8",     "2.8" },
        { "174.4K",  "174.4K" },
        { " 174.4k", " 174.4k" },
        { "174.40k", "174.40k" },
        { "",        "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EXPECT_EQ (normalisedSampleRateLabel (c.label), c.expected);
    }

    // The mistyped label is never offered in the PCM list itself.
    EXPECT_FALSE (pcmSampleRates().contains ("174.4k"));
}

TEST (RecordingFormats, DurationBecomesAnIsoPeriodOnlyWithThreeParts)
{
    struct Case { const char* name; const char* duration; const char* expected; };

    // The three parts are copied between PT, H, M and S with no parsing, so zeros, out-of-range
    // values, spaces and letters pass through; any number of colon-separated parts other than
    // three gives empty. Worked: "1:02:03" becomes "PT" + "1" + "H" + "02" + "M" + "03" + "S".
    const Case cases[] = {
        { "hours minutes seconds", "1:02:03",  "PT1H02M03S" },
        { "leading zeros kept",    "00:03:30", "PT00H03M30S" },
        { "zeros kept",            "0:0:0",    "PT0H0M0S" },
        { "nothing carried",       "1:75:90",  "PT1H75M90S" },
        { "two colons alone",      "::",       "PTHMS" },
        { "empty middle part",     "1::5",     "PT1HM5S" },
        { "colon at the end",      "1:2:",     "PT1H2MS" },
        { "space kept",            " 1:2:3",   "PT 1H2M3S" },
        { "letters kept",          "a:b:c",    "PTaHbMcS" },
        { "two parts",             "3:30",     "" },
        { "four parts",            "1:2:3:4",  "" },
        { "one part",              "90",       "" },
        { "empty",                 "",         "" },
        { "other separator",       "1.2.3",    "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (toIsoDuration (c.duration), c.expected);
    }
}
