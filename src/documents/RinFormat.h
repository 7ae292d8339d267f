#pragma once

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
}

/** Our own DDEX party identifier ("PADPIDA" and eleven characters). Every
    ProprietaryId that we write names it, and the reader's origin check
    compares with it. */
inline constexpr const char* originPartyId = "PADPIDAVELLUMPUB01";
