#pragma once

#include <juce_core/juce_core.h>

/** The fixed names of a RIN file that both the writer and the reader rely on. */
namespace RinFormat
{
    inline constexpr const char* namespaceUri      = "http://ddex.net/xml/f-rin/10";
    inline constexpr const char* schemaInstanceUri = "http://www.w3.org/2001/XMLSchema-instance";
    inline constexpr const char* schemaFileUri     = "http://ddex.net/xml/rin/10/full-recording-information-notification.xsd";
    inline constexpr const char* schemaVersionId   = "rin/10";
    inline constexpr const char* languageAndScript = "en";

    inline constexpr const char* rootLocalName = "RecordingInformationNotification";
    inline constexpr const char* rootTagName   = "rin:RecordingInformationNotification";

    inline constexpr const char* mainArtistReference  = "P-00001";
    inline constexpr const char* recordLabelReference = "P-00002";

    /** Longest line before JUCE wraps a list of attributes. */
    inline constexpr int lineWrapLength = 60;

    /** True for a whole date written "YYYY-MM-DD". */
    inline bool isWholeDate (const juce::String& text)
    {
        return text.length() == 10 && text[4] == '-' && text[7] == '-'
            && (text.substring (0, 4) + text.substring (5, 7) + text.substring (8)).containsOnly ("0123456789");
    }

    /** The time of day that a session's whole date is written with. */
    inline constexpr const char* startOfDay = "T00:00:00Z";

    /** A session's StartDateTime for its date as the record holds it: a
        whole date starts at midnight; any other text (a year alone, "circa
        1970") is no date-time, and is written as it is. */
    inline juce::String startDateTimeFor (const juce::String& date)
    {
        return isWholeDate (date) ? date + startOfDay : date;
    }

    /** The date a StartDateTime holds: the text before a time of day (a "T"
        followed by a digit, as in "2018-05-01T00:00:00Z" or, from earlier
        versions, "circa 1970T00:00:00Z"), or the whole text when it holds
        none, so that a text such as "TBC" comes back as it was written. */
    inline juce::String dateOfStartDateTime (const juce::String& text)
    {
        for (int i = 1; i + 1 < text.length(); ++i)
            if (text[i] == 'T' && juce::CharacterFunctions::isDigit (text[i + 1]))
                return text.substring (0, i);

        return text;
    }
}

/** Our own DDEX party identifier ("PADPIDA" and eleven characters). Every
    ProprietaryId that we write names it, and the reader's origin check
    compares with it. */
inline constexpr const char* originPartyId = "PADPIDAVELLUMPUB01";
