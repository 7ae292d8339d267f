/*
 * Tests for RinWriter, which turns a Recording into RIN XML text (toText) and writes that text to
 * disk (writeToFile). Most tests parse the output with juce::parseXML and look up elements by
 * slash paths through the RinFixtures helpers, where the expectations use "<missing>" for an
 * absent element and "" for an element that is present but empty. The tests cover the exact
 * minimal document, where each field is placed, how roles map to contributors and sessions, how
 * text is normalised, and the removal of control characters. The rest cover byte-for-byte
 * repeatability, copying the record at construction, failed writes, whole-file replacement and the
 * size limit set by XmlFileReader::maxXmlFileSize.
 */
#include "documents/RinFormat.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "documents/XmlFileReader.h"
#include "support/RinFixtures.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <regex>

using RinFixtures::childNames;
using RinFixtures::elementAt;
using RinFixtures::textAt;

namespace
{
    // Builds the writer's text and parses it. EXPECT_NE records a failure but does not stop the
    // test, so the returned pointer can still be null and a caller that needs the tree must check
    // it.
    std::unique_ptr<juce::XmlElement> documentOf (const Recording& recording)
    {
        auto document = juce::parseXML (RinWriter (recording).toText());
        EXPECT_NE (document, nullptr);
        return document;
    }

    // Makes a Participant with only the name, role and position index set. Every other field keeps
    // its default, so each case states only what it tests.
    Participant participant (const juce::String& name, const RoleEntry& role, int index = 0)
    {
        Participant p;
        p.name = name;
        p.role = role;
        p.index = index;
        return p;
    }

    // Reads the whole file into memory, so comparing two blocks compares every byte, line endings
    // included.
    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // The writer ends lines with CRLF, but raw string literals hold LF, so the expected text is
    // converted to match. For example, "a\nb" becomes "a\r\nb".
    juce::String crlf (const char* text)
    {
        return juce::String (text).replace ("\n", "\r\n");
    }
}

//==============================================================================
TEST (RinWriter, EmptyRecordGivesTheMinimalDocumentExactly)
{
    // Even an empty Recording yields the seven-key JSON comment with empty values, two fixed
    // parties (P-00001, not an organisation, and P-00002, an organisation), work W1, recording A1
    // and project J1 pointing at P-00002. No SessionList, EquipmentList or FileList appears,
    // because those come only from data.
    const auto expected = crlf (R"(<?xml version="1.0" encoding="UTF-8"?>

<rin:RecordingInformationNotification xmlns:rin="http://ddex.net/xml/f-rin/10" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
                                      xsi:schemaLocation="http://ddex.net/xml/f-rin/10 http://ddex.net/xml/rin/10/full-recording-information-notification.xsd"
                                      SchemaVersionId="rin/10" LanguageAndScriptCode="en">
  <Comment>{
  &quot;original_artist&quot;: &quot;&quot;,
  &quot;public_notes&quot;: &quot;&quot;,
  &quot;private_notes&quot;: &quot;&quot;,
  &quot;release_date&quot;: &quot;&quot;,
  &quot;release_artist&quot;: &quot;&quot;,
  &quot;disc_number&quot;: &quot;&quot;,
  &quot;recording_mood&quot;: &quot;&quot;
}</Comment>
  <PartyList>
    <Party>
      <PartyId>
        <ProprietaryId Namespace="PADPIDAVELLUMPUB01">MainArtist</ProprietaryId>
      </PartyId>
      <PartyReference>P-00001</PartyReference>
      <PartyName>
        <FullName></FullName>
      </PartyName>
      <IsOrganization>false</IsOrganization>
    </Party>
    <Party>
      <PartyId>
        <ProprietaryId Namespace="PADPIDAVELLUMPUB01">RecordLabel</ProprietaryId>
      </PartyId>
      <PartyReference>P-00002</PartyReference>
      <PartyName>
        <FullName></FullName>
      </PartyName>
      <IsOrganization>true</IsOrganization>
    </Party>
  </PartyList>
  <MusicalWorkList>
    <MusicalWork>
      <MusicalWorkId>
        <ISWC></ISWC>
        <ComposerCatalogNumber></ComposerCatalogNumber>
      </MusicalWorkId>
      <MusicalWorkReference>W1</MusicalWorkReference>
    </MusicalWork>
  </MusicalWorkList>
  <ResourceList>
    <SoundRecording>
      <MainArtist>P-00001</MainArtist>
      <SoundRecordingId>
        <ISRC></ISRC>
      </SoundRecordingId>
      <ResourceReference>A1</ResourceReference>
      <KeySignature></KeySignature>
      <TimeSignature></TimeSignature>
      <Tempo></Tempo>
      <Genre>
        <GenreText></GenreText>
        <SubGenre></SubGenre>
      </Genre>
      <Comment>Release:,UPC:,GRid:</Comment>
      <SoundRecordingMusicalWorkReference>W1</SoundRecordingMusicalWorkReference>
    </SoundRecording>
  </ResourceList>
  <ProjectList>
    <Project>
      <ProjectReference>J1</ProjectReference>
      <Label>P-00002</Label>
    </Project>
  </ProjectList>
</rin:RecordingInformationNotification>
)");

    // This is an exact string comparison, so any change to whitespace, attribute order, escaping
    // or line endings in the writer fails here.
    EXPECT_EQ (RinWriter (Recording()).toText(), expected);
}

TEST (RinWriter, OriginPartyIdIsADdexPartyIdentifier)
{
    // Checks only the shape of the identifier: 18 characters with a fixed prefix.
    EXPECT_EQ (juce::String (originPartyId).length(), 18);
    EXPECT_TRUE (juce::String (originPartyId).startsWith ("PADPIDA"));
}

TEST (RinWriter, TypicalRecordPutsEveryFieldInItsPlace)
{
    // Every expected value below comes from the typicalRecording fixture.
    const auto document = documentOf (RinFixtures::typicalRecording());
    ASSERT_NE (document, nullptr);
    const auto& root = *document;

    // The top-level children must appear in this order. The last three lists appear because the
    // fixture has studios, equipment and formats.
    EXPECT_EQ (childNames (&root), juce::StringArray ({ "Comment", "PartyList", "MusicalWorkList", "ResourceList",
                                                        "ProjectList", "SessionList", "EquipmentList", "FileList" }));

    // The root Comment holds JSON with exactly seven keys. The newline and the embedded quotes
    // must survive XML escaping and JSON encoding.
    const auto extras = juce::JSON::parse (textAt (root, "Comment"));
    EXPECT_EQ (extras.getDynamicObject()->getProperties().size(), 7);
    EXPECT_EQ (extras["public_notes"].toString(), "Recorded live.\nTwo takes.");
    EXPECT_EQ (extras["private_notes"].toString(), "Check \"levels\"");
    EXPECT_EQ (extras["release_artist"].toString(), "Ada Lane & Friends");

    const auto sound = "ResourceList/SoundRecording/";
    struct Case { juce::String path, expected; };
    // P-00004 has no Party because a studio position is skipped, as the next test shows, so
    // Party[4] is P-00005. The duration "PT00H03M25S" keeps the fixture's own padding, unlike the
    // "0:3:25" case later. Session references start at O2, and File numbers follow the file's role
    // (F1 source, F2 mix).
    const Case cases[] = {
        { "PartyList/Party[1]/PartyName/FullName", "Ada Lane" },
        { "PartyList/Party[2]/PartyName/FullName", "Lantern Records" },
        { "PartyList/Party[3]/PartyId/ISNI", "0000000121032683" },
        { "PartyList/Party[3]/PartyId/IpiNameNumber", "00123456789" },
        { "PartyList/Party[3]/PartyId/ProprietaryId",
          "AppleArtistID:123456,Date:2023-11-02,Manager:Max,Attorney:Lee,Notes:Night sessions,Index:0" },
        { "PartyList/Party[3]/PartyReference", "P-00003" },
        { "PartyList/Party[3]/Publisher/TerritoryCode", "Worldwide" },
        { "PartyList/Party[3]/Publisher/CompanyName", "Field Songs" },
        { "PartyList/Party[3]/AuthorsSociety[1]/CompanyName", "ASCAP" },
        { "PartyList/Party[3]/AuthorsSociety[2]/CompanyName", "BMI" },
        { "PartyList/Party[3]/IsOrganization", "false" },
        { "PartyList/Party[3]/PostalAddress/PostalAddressLine[1]", "1 Main Street" },
        { "PartyList/Party[3]/PostalAddress/PostalAddressLine[2]", "Suite 2" },
        { "PartyList/Party[3]/PostalAddress/TerritoryCode", "US" },
        { "PartyList/Party[3]/EmailAddress", "sam@example.com" },
        { "PartyList/Party[3]/DateAndPlaceOfBirth", "1980-02-03" },
        { "PartyList/Party[4]/PartyReference", "P-00005" },
        { "PartyList/Party[4]/IsOrganization", "true" },
        { "PartyList/Party[4]/Publisher", "<missing>" },
        { "PartyList/Party[4]/AuthorsSociety[1]/CompanyName", "" },
        { "PartyList/Party[4]/PostalAddress/PostalAddressLine[2]", "<missing>" },
        { "PartyList/Party[4]/PostalAddress/TerritoryCode", "<missing>" },
        { "PartyList/Party[4]/DateAndPlaceOfBirth", "<missing>" },
        { "PartyList/Party[5]/PartyReference", "P-00006" },
        { "PartyList/Party[6]", "<missing>" },
        { "MusicalWorkList/MusicalWork/MusicalWorkId/ISWC", "T-123.456.789-0" },
        { "MusicalWorkList/MusicalWork/MusicalWorkId/ComposerCatalogNumber", "CAT-7" },
        { juce::String (sound) + "Title/TitleText", "Night Drive" },
        { juce::String (sound) + "SequenceNumber", "03" },
        { juce::String (sound) + "Duration", "PT00H03M25S" },
        { juce::String (sound) + "ParentalWarningType", "NotExplicit" },
        { juce::String (sound) + "Genre/GenreText", "Pop" },
        { juce::String (sound) + "Genre/SubGenre", "Synthpop" },
        { juce::String (sound) + "Comment", "Release:Roads,UPC:012345678905,GRid:A1-2425G-ABC1234002-M" },
        { juce::String (sound) + "ContributorReference[1]/Role", "MixingEngineer" },
        { juce::String (sound) + "ContributorReference[2]/Role", "Musician" },
        { juce::String (sound) + "ContributorReference[2]/InstrumentType", "ElectricGuitar" },
        { juce::String (sound) + "ContributorReference[3]/Role", "CoProducer" },
        { juce::String (sound) + "ContributorReference[3]/InstrumentType", "<missing>" },
        { juce::String (sound) + "ContributorReference[4]/SoundRecordingContributorReference", "P-00005" },
        { juce::String (sound) + "ContributorReference[4]/Role", "MusicPublisher" },
        { juce::String (sound) + "ContributorReference[5]/InstrumentType", "Voice" },
        { juce::String (sound) + "ContainsSamples", "true" },
        { juce::String (sound) + "MasteredDate", "2024-01-15" },
        { "ProjectList/Project/Label", "P-00002" },
        { "SessionList/Session[1]/SessionReference", "O2" },
        { "SessionList/Session[1]/SessionType", "Tracking" },
        { "SessionList/Session[1]/StartDateTime", "2023-10-30T00:00:00Z" },
        { "SessionList/Session[1]/VenueName", "Blue Room" },
        { "SessionList/Session[1]/VenueAddress", "5 Harbour Road" },
        { "SessionList/Session[1]/TerritoryCode", "GB" },
        { "SessionList/Session[2]/SessionReference", "O3" },
        { "SessionList/Session[2]/SessionType", "Mixing" },
        { "SessionList/Session[3]/SessionReference", "O4" },
        { "SessionList/Session[3]/SessionType", "Overdub" },
        { "EquipmentList/Equipment[2]/EquipmentReference", "I2" },
        { "EquipmentList/Equipment[2]/EquipmentType", "Software" },
        { "EquipmentList/Equipment[2]/EquipmentName", "Tape Machine" },
        { "FileList/File[1]/FileReference", "F1" },
        { "FileList/File[1]/FileType", "WavFile" },
        { "FileList/File[1]/BitDepth", "24" },
        { "FileList/File[1]/SamplingRate", "96" },
        { "FileList/File[1]/Comment", "OriginalSourceFormat" },
        { "FileList/File[2]/FileReference", "F2" },
        { "FileList/File[2]/FileType", "DsdFile" },
        { "FileList/File[2]/BitDepth", "1" },
        { "FileList/File[2]/SamplingRate", "5.6" },
        { "FileList/File[2]/Comment", "FinalMixFormat" },
    };

    // SCOPED_TRACE names the path in any failure, so one broken field does not hide the others.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (textAt (root, c.path), c.expected);
    }

    // A party with every field set keeps this child order, with one AuthorsSociety per listed
    // organisation.
    EXPECT_EQ (childNames (elementAt (root, "PartyList/Party[3]")),
               juce::StringArray ({ "PartyId", "PartyReference", "PartyName", "Publisher", "AuthorsSociety", "AuthorsSociety",
                                    "IsOrganization", "PostalAddress", "EmailAddress", "DateAndPlaceOfBirth" }));
    EXPECT_EQ (elementAt (root, "PartyList/Party[3]/PostalAddress")->getStringAttribute ("SequenceNumber"), "1");
    EXPECT_EQ (elementAt (root, "PartyList/Party[3]/EmailAddress")->getStringAttribute ("SequenceNumber"), "1");
    EXPECT_EQ (elementAt (root, "ResourceList/SoundRecording/Title")->getStringAttribute ("TitleType"), "OriginalTitle");

    // Each session carries its own JSON comment with ten keys. The isInt check requires index to
    // be written as a JSON number, not a string.
    const auto session = juce::JSON::parse (textAt (root, "SessionList/Session[1]/Comment"));
    EXPECT_EQ (session.getDynamicObject()->getProperties().size(), 10);
    EXPECT_EQ (session["post_code"].toString(), "BS1 4ST");
    EXPECT_TRUE (session["index"].isInt());
    EXPECT_EQ ((int) session["index"], 1);
}

// Ten engineers at positions 0 to 9, with position 1 made a studio, so one reference number is
// skipped.
TEST (RinWriter, ContributorReferencesCountEveryPositionStudiosIncluded)
{
    Recording record;
    for (int i = 0; i < 10; ++i)
        record.participants.add (participant ("P" + juce::String (i), { "Engineer", "Engineer" }, i));

    record.participants.getReference (1).role = { "Studio", "Mixing" };

    const auto document = documentOf (record);
    // A participant's reference is "P-0000" followed by the position plus 3, with no width
    // padding. Position 0 gives P-00003, position 9 gives P-000012, and the studio at position 1
    // would have been P-00004, so it is absent from both lists.
    const juce::StringArray expected { "P-00001", "P-00002", "P-00003", "P-00005", "P-00006", "P-00007", "P-00008",
                                       "P-00009", "P-000010", "P-000011", "P-000012" };

    juce::StringArray partyReferences, contributorReferences;
    for (auto* party : elementAt (*document, "PartyList")->getChildIterator())
        partyReferences.add (textAt (*party, "PartyReference"));

    for (auto* child : elementAt (*document, "ResourceList/SoundRecording")->getChildWithTagNameIterator ("ContributorReference"))
        contributorReferences.add (textAt (*child, "SoundRecordingContributorReference"));

    EXPECT_EQ (partyReferences, expected);
    // The two fixed parties have no contributor references.
    EXPECT_EQ (contributorReferences, juce::StringArray (expected.begin() + 2, expected.size() - 2));
    // Traces the same rule: 97 + 3 = 100, so the result is "P-0000" + "100".
    EXPECT_EQ (RinWriter::contributorReference (97), "P-0000100");
}

// Each case sets only participants and checks two things: the Role/InstrumentType pairs of the
// ContributorReferences, and the SessionReference:SessionType pairs.
TEST (RinWriter, RolesBecomeContributorReferencesAndStudiosBecomeSessions)
{
    struct Case
    {
        const char* name;
        juce::Array<Participant> participants;
        juce::StringArray contributorRoles; // "Role/InstrumentType" of each ContributorReference
        juce::StringArray sessions;          // SessionReference:SessionType
    };

    // A studio whose extra roles include another studio role and an engineer role. The studio
    // roles each become a session, and the case expects no contributor reference at all.
    auto studioWithExtras = participant ("Blue Room", { "Studio", "Tracking" });
    studioWithExtras.additionalRoles.add ({ "Studio", "Mixing" });
    studioWithExtras.additionalRoles.add ({ "Engineer", "Mixing Engineer" });

    // An engineer with an extra studio role. The case expects two contributor references and no
    // session: the extra role is written as a Musician with "Mastering" as its instrument.
    auto engineerWithStudioRole = participant ("Sam", { "Engineer", "Mastering Engineer" });
    engineerWithStudioRole.additionalRoles.add ({ "Studio", "Mastering" });

    // With an empty role name, the reference is written with neither a Role nor an InstrumentType
    // element.
    auto withEmptyRole = participant ("Nobody", { "Engineer", "" });

    // Role categories map to fixed role words, for example Contributor/Songwriter to
    // ComposerLyricist and Music Group/Choir Group to Musician with instrument Choir. An empty
    // category with "Vocals" gives Musician/Voice. An unknown engineer role leaves Role present
    // but empty.
    const Case cases[] = {
        { "studio with a second session and an engineer role",
          { studioWithExtras, participant ("Red Room", { "Studio", "Overdub" }) },
          {}, { "O2:Tracking", "O3:Mixing", "O4:Overdub" } },
        { "engineer with a studio role",
          { engineerWithStudioRole },
          { "MasteringEngineer/<missing>", "Musician/Mastering" }, {} },
        { "role categories and instruments",
          { participant ("A", { "Contributor", "Songwriter" }), participant ("B", { "Music Group", "Choir Group" }),
            participant ("C", { "Organization", "Publisher" }), participant ("D", { "", "Vocals" }) },
          { "ComposerLyricist/<missing>", "Musician/Choir", "MusicPublisher/<missing>", "Musician/Voice" }, {} },
        { "unknown role",
          { participant ("E", { "Engineer", "Chief Tea Maker" }) },
          { "/<missing>" }, {} },
        { "empty role gives a bare reference",
          { withEmptyRole },
          { "<missing>/<missing>" }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Recording record;
        record.participants = c.participants;
        // A fresh Recording per case keeps parties and sessions from one case out of the next.
        const auto document = documentOf (record);

        juce::StringArray roles;
        for (auto* child : elementAt (*document, "ResourceList/SoundRecording")->getChildWithTagNameIterator ("ContributorReference"))
            roles.add (textAt (*child, "Role") + "/" + textAt (*child, "InstrumentType"));
        EXPECT_EQ (roles, c.contributorRoles);

        juce::StringArray sessions;
        // SessionList is written only when there is a session, as in the minimal document, so its
        // absence must be allowed.
        if (auto* list = elementAt (*document, "SessionList"))
            for (auto* session : list->getChildIterator())
                sessions.add (textAt (*session, "SessionReference") + ":" + textAt (*session, "SessionType"));
        EXPECT_EQ (sessions, c.sessions);
    }
}

TEST (RinWriter, TextTransformations)
{
    struct Case
    {
        const char* name;
        std::function<void (Recording&)> change;
        juce::String path, expected;
    };

    // Returns a change that adds one engineer, who becomes Party[3], and sets its rights text. The
    // text is split on commas into one AuthorsSociety per piece with spaces removed, so "PRS for
    // Music" gives "PRSforMusic" and "A,,B" gives three societies, the middle one empty.
    auto rights = [] (const char* text) { return [text] (Recording& r) { r.participants.add (participant ("X", { "Engineer", "Engineer" })); r.participants.getReference (0).rightsOrganization = text; }; };

    // Case rules: "1-bit" gives BitDepth 1. MP3 falls back to AnaFile like Analog. 174.4, with or
    // without "k", gives 176.4. Only "Yes" and "true" mean true, so lowercase "yes" is false. The
    // track number must be plain digits, and the duration needs three colon fields. A full date
    // gains T00:00:00Z. An unknown country gives an empty TerritoryCode. Commas in the release
    // title are not escaped.
    const Case cases[] = {
        { "organisations lose spaces", rights ("ASCAP, BMI"), "PartyList/Party[3]/AuthorsSociety[2]/CompanyName", "BMI" },
        { "one organisation", rights ("PRS for Music"), "PartyList/Party[3]/AuthorsSociety[1]/CompanyName", "PRSforMusic" },
        { "only one society for one name", rights ("PRS for Music"), "PartyList/Party[3]/AuthorsSociety[2]", "<missing>" },
        { "empty pieces kept", rights ("A,,B"), "PartyList/Party[3]/AuthorsSociety[3]/CompanyName", "B" },
        { "DSD source", [] (Recording& r) { r.details.sourceFormat = "DSD"; r.details.sourceSampleRate = "5.6"; r.details.sourceBitDepth = "1-bit"; },
          "FileList/File[1]/SamplingRate", "5.6" },
        { "DSD bit depth", [] (Recording& r) { r.details.sourceFormat = "DSD"; r.details.sourceBitDepth = "1-bit"; },
          "FileList/File[1]/BitDepth", "1" },
        { "unknown format", [] (Recording& r) { r.details.sourceFormat = "MP3"; }, "FileList/File[1]/FileType", "AnaFile" },
        { "analog format", [] (Recording& r) { r.details.sourceFormat = "Analog"; }, "FileList/File[1]/FileType", "AnaFile" },
        { "no rate no element", [] (Recording& r) { r.details.sourceFormat = "Analog"; }, "FileList/File[1]/SamplingRate", "<missing>" },
        { "mix only gives F2", [] (Recording& r) { r.details.mixFormat = "PCM(WAV)"; }, "FileList/File[1]/FileReference", "F2" },
        { "mistyped label is 176.4", [] (Recording& r) { r.details.sourceFormat = "PCM(WAV)"; r.details.sourceSampleRate = "174.4k"; },
          "FileList/File[1]/SamplingRate", "176.4" },
        { "mistyped number is 176.4", [] (Recording& r) { r.details.mixFormat = "PCM(WAV)"; r.details.mixSampleRate = "174.4"; },
          "FileList/File[1]/SamplingRate", "176.4" },
        { "correct label", [] (Recording& r) { r.details.sourceFormat = "PCM(WAV)"; r.details.sourceSampleRate = "176.4k"; },
          "FileList/File[1]/SamplingRate", "176.4" },
        { "samples Yes", [] (Recording& r) { r.details.containsSamples = "Yes"; }, "ResourceList/SoundRecording/ContainsSamples", "true" },
        { "samples true", [] (Recording& r) { r.details.containsSamples = "true"; }, "ResourceList/SoundRecording/ContainsSamples", "true" },
        { "samples yes", [] (Recording& r) { r.details.containsSamples = "yes"; }, "ResourceList/SoundRecording/ContainsSamples", "false" },
        { "samples No", [] (Recording& r) { r.details.containsSamples = "No"; }, "ResourceList/SoundRecording/ContainsSamples", "false" },
        { "explicit Yes", [] (Recording& r) { r.details.isExplicit = "Yes"; }, "ResourceList/SoundRecording/ParentalWarningType", "Explicit" },
        { "explicit kept", [] (Recording& r) { r.details.isExplicit = "Explicit"; }, "ResourceList/SoundRecording/ParentalWarningType", "Explicit" },
        { "not explicit", [] (Recording& r) { r.details.isExplicit = "No"; }, "ResourceList/SoundRecording/ParentalWarningType", "NotExplicit" },
        { "track 03", [] (Recording& r) { r.details.trackNumber = "03"; }, "ResourceList/SoundRecording/SequenceNumber", "03" },
        { "track 3a", [] (Recording& r) { r.details.trackNumber = "3a"; }, "ResourceList/SoundRecording/SequenceNumber", "<missing>" },
        { "track with space", [] (Recording& r) { r.details.trackNumber = " 3"; }, "ResourceList/SoundRecording/SequenceNumber", "<missing>" },
        { "track -3", [] (Recording& r) { r.details.trackNumber = "-3"; }, "ResourceList/SoundRecording/SequenceNumber", "<missing>" },
        { "track 3.0", [] (Recording& r) { r.details.trackNumber = "3.0"; }, "ResourceList/SoundRecording/SequenceNumber", "<missing>" },
        { "duration", [] (Recording& r) { r.details.duration = "0:3:25"; }, "ResourceList/SoundRecording/Duration", "PT0H3M25S" },
        { "short duration", [] (Recording& r) { r.details.duration = "3:30"; }, "ResourceList/SoundRecording/Duration", "<missing>" },
        { "session date", [] (Recording& r) { r.participants.add (participant ("S", { "Studio", "Mixing" })); r.participants.getReference (0).participationDate = "2018-05-01"; },
          "SessionList/Session/StartDateTime", "2018-05-01T00:00:00Z" },
        { "no session date", [] (Recording& r) { r.participants.add (participant ("S", { "Studio", "Mixing" })); },
          "SessionList/Session/StartDateTime", "<missing>" },
        // Only a whole date makes a date-time; any other text is written as held.
        { "session year", [] (Recording& r) { r.participants.add (participant ("S", { "Studio", "Mixing" })); r.participants.getReference (0).participationDate = "2018"; },
          "SessionList/Session/StartDateTime", "2018" },
        { "session year and month", [] (Recording& r) { r.participants.add (participant ("S", { "Studio", "Mixing" })); r.participants.getReference (0).participationDate = "2019-03"; },
          "SessionList/Session/StartDateTime", "2019-03" },
        { "session date unpadded", [] (Recording& r) { r.participants.add (participant ("S", { "Studio", "Mixing" })); r.participants.getReference (0).participationDate = "2018-5-7"; },
          "SessionList/Session/StartDateTime", "2018-5-7" },
        { "session text", [] (Recording& r) { r.participants.add (participant ("S", { "Studio", "Mixing" })); r.participants.getReference (0).participationDate = "circa 1970"; },
          "SessionList/Session/StartDateTime", "circa 1970" },
        { "unknown country", [] (Recording& r) { r.participants.add (participant ("S", { "Studio", "Mixing" })); r.participants.getReference (0).country = "Atlantis"; },
          "SessionList/Session/TerritoryCode", "" },
        { "packed text", [] (Recording& r) { r.participants.add (participant ("X", { "Engineer", "Engineer" }, 4)); },
          "PartyList/Party[3]/PartyId/ProprietaryId", "AppleArtistID:,Date:,Manager:,Attorney:,Notes:,Index:4" },
        { "release with commas", [] (Recording& r) { r.details.releaseTitle = "Hello, World"; r.details.upc = "1"; r.details.grid = "2"; },
          "ResourceList/SoundRecording/Comment", "Release:Hello, World,UPC:1,GRid:2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Recording record;
        // Each change starts from a default Recording, so only the fields it sets differ from the
        // minimal document.
        c.change (record);
        const auto document = documentOf (record);
        EXPECT_EQ (textAt (*document, c.path), c.expected);
    }
}

TEST (RinWriter, ControlCharactersAreRemovedSoTheFileIsWellFormed)
{
    auto record = RinFixtures::typicalRecording();
    // Mixes characters the XML filter must drop (0x01, 0x1b, 0x7f and U+FFFE) with tab and
    // newline, which must be kept. The string is placed in titles, notes of two participants, and
    // a new equipment entry, so every writing path is exercised.
    const auto dirty = juce::String ("A\x01" "B\x1b" "C\tD\nE\x7f" "F") + juce::String::charToString (0xfffe) + "G";
    record.details.title = dirty;
    record.details.publicNotes = dirty;
    record.participants.getReference (0).notes = dirty;
    record.participants.getReference (1).notes = dirty;
    record.equipment.add (dirty);

    // DEL (0x7f) is removed along with the C0 controls, while tab and newline stay.
    EXPECT_EQ (RinWriter::withoutIllegalCharacters (dirty), "ABC\tD\nEFG");
    // Multi-byte UTF-8 text passes through unchanged, so the filter removes only disallowed
    // characters, not everything outside ASCII.
    EXPECT_EQ (RinWriter::withoutIllegalCharacters (juce::String::fromUTF8 ("Zo\xc3\xab \xf0\x9f\x8e\xb8")),
               juce::String::fromUTF8 ("Zo\xc3\xab \xf0\x9f\x8e\xb8"));

    // Checks the raw text rather than a parsed tree, since a parser may refuse or rewrite bad
    // characters.
    const auto text = RinWriter (record).toText().toStdString();

    // Every character reference must name a character that XML 1.0 allows.
    const std::regex reference ("&#([0-9]+);");
    for (auto it = std::sregex_iterator (text.begin(), text.end(), reference); it != std::sregex_iterator(); ++it)
    {
        // Character references must not reintroduce a removed character. Besides the XML 1.0
        // rules, the check also excludes 0x7f through 0x9f.
        const auto code = std::stol ((*it)[1].str());
        SCOPED_TRACE (code);
        EXPECT_TRUE (code == 9 || code == 10 || code == 13 || (code >= 0x20 && code < 0x7f) || code >= 0xa0);
        // Surrogate code points and the noncharacters U+FFFE and U+FFFF are refused even as
        // references.
        EXPECT_TRUE (code != 0xfffe && code != 0xffff && (code < 0xd800 || code > 0xdfff));
    }

    // Bytes of multi-byte UTF-8 are all 0x80 or above, so only raw control bytes other than tab,
    // LF and CR fail this check.
    for (auto c : text)
        EXPECT_TRUE ((unsigned char) c >= 0x20 || c == '\t' || c == '\n' || c == '\r');

    const auto document = juce::parseXML (juce::String (text));
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (textAt (*document, "ResourceList/SoundRecording/Title/TitleText"), "ABC\tD\nEFG");
    // The added equipment lands third, after the fixture's two entries, and is cleaned the same
    // way as the title.
    EXPECT_EQ (textAt (*document, "EquipmentList/Equipment[3]/EquipmentName"), "ABC\tD\nEFG");
}

TEST (RinWriter, WritesTheSameBytesEveryTime)
{
    TemporaryHome home;
    const auto record = RinFixtures::typicalRecording();
    const auto first = home.folder().getChildFile ("first.rin");
    const auto second = home.folder().getChildFile ("second.rin");

    // One writer is reused so that repeated writes from the same object can be compared with a
    // second, fresh writer.
    const RinWriter writer (record);
    ASSERT_TRUE (writer.writeToFile (first));
    ASSERT_TRUE (RinWriter (record).writeToFile (second));

    const auto firstBytes = bytesOf (first);
    // Two separate writers given the same record must produce identical bytes, so the output
    // cannot depend on anything outside the record.
    EXPECT_EQ (firstBytes, bytesOf (second));

    // Writing again with the same writer gives the same document, not a doubled one.
    ASSERT_TRUE (writer.writeToFile (second));
    EXPECT_EQ (firstBytes, bytesOf (second));

    const auto text = writer.toText();
    // The file holds exactly the UTF-8 bytes of toText, with no byte-order mark or line-ending
    // conversion added by the write.
    EXPECT_EQ (juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), firstBytes);
    // The declaration line itself ends in CRLF, matching crlf in the minimal-document test.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
}

TEST (RinWriter, CopiesTheRecordWhenMade)
{
    auto record = RinFixtures::typicalRecording();
    // The writer is built before the record changes. The test then expects the earlier text back,
    // so the writer must hold its own copy of the record.
    const RinWriter writer (record);
    const auto before = writer.toText();

    record.details.title = "Changed";
    record.participants.clear();
    record.equipment.clear();

    EXPECT_EQ (writer.toText(), before);
}

TEST (RinWriter, FailedWritesReportFalseAndLeaveFilesAlone)
{
    TemporaryHome home;
    const auto folder = home.folder();
    const RinWriter writer (RinFixtures::typicalRecording());

    // A folder that already exists at the target path, with a file inside that must survive.
    const auto occupied = folder.getChildFile ("occupied.rin");
    ASSERT_TRUE (occupied.createDirectory());
    ASSERT_TRUE (occupied.getChildFile ("inside.txt").replaceWithText ("keep"));

    // A plain file used as the parent of a target, so that no file can be created beneath it.
    const auto plainFile = RinFixtures::writeText (folder, "plain.txt", "keep");

    struct Case { const char* name; juce::File target; };
    const Case cases[] = {
        { "parent is a file", plainFile.getChildFile ("a.rin") },
        { "target is a folder", occupied },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // writeToFile must report failure by returning false in both cases.
        EXPECT_FALSE (writer.writeToFile (c.target));
    }

    EXPECT_TRUE (occupied.isDirectory());
    EXPECT_EQ (occupied.getChildFile ("inside.txt").loadFileAsString(), "keep");
    EXPECT_EQ (plainFile.loadFileAsString(), "keep");

    // No temporary file is left behind.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST (RinWriter, ReplacesAnExistingFileWhole)
{
    TemporaryHome home;
    // The old content, "old " repeated 10000 times, is far longer than the new document, so any
    // leftover tail from a partial overwrite would show.
    const auto target = RinFixtures::writeText (home.folder(), "song.rin", juce::String::repeatedString ("old ", 10000));

    ASSERT_TRUE (RinWriter (Recording()).writeToFile (target));
    EXPECT_EQ (target.loadFileAsString(), RinWriter (Recording()).toText());
    // Only song.rin remains, so the replacement leaves no side file behind.
    EXPECT_EQ (home.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (RinWriter, EveryFileItWritesReadsBackAndALargerOneIsRefusedWithTheOldFileKept)
{
    TemporaryHome home;
    const auto file = home.folder().getChildFile ("limit.rin");

    // Grows the first participant's notes by a chosen number of "n" characters, so the document
    // size rises by a steady step.
    auto recordWithNotes = [] (int length)
    {
        auto record = RinFixtures::typicalRecording();
        record.participants.getReference (0).notes = juce::String::repeatedString ("n", length);
        return record;
    };

    auto sizeWithNotes = [&] (int length)
    {
        return (juce::int64) RinWriter (recordWithNotes (length)).toText().getNumBytesAsUTF8();
    };

    const auto base = sizeWithNotes (0);
    // The bytes added per character are measured rather than assumed, in case the notes text
    // appears more than once.
    const auto perCharacter = sizeWithNotes (1000) - sizeWithNotes (999);
    ASSERT_GT (perCharacter, 0);

    // The longest notes that still fit, rounded down. For example, with a limit of 1000, a base of
    // 600 and a step of 1, longest is 400.
    const auto longest = (int) ((XmlFileReader::maxXmlFileSize - base) / perCharacter);
    // The next two lines confirm the computed length sits exactly on the boundary, so the checks
    // below test the real limit.
    ASSERT_LE (sizeWithNotes (longest), XmlFileReader::maxXmlFileSize);
    ASSERT_GT (sizeWithNotes (longest + 1), XmlFileReader::maxXmlFileSize);

    ASSERT_TRUE (file.replaceWithText ("old"));
    // A document one step over the limit is refused, and the file still holds "old".
    EXPECT_FALSE (RinWriter (recordWithNotes (longest + 1)).writeToFile (file));
    EXPECT_EQ (file.loadFileAsString(), "old");

    ASSERT_TRUE (RinWriter (recordWithNotes (longest)).writeToFile (file));
    // reason starts non-empty, so the check below shows that readRinFile clears it when the read
    // succeeds.
    juce::String reason = "not emptied";
    const auto back = readRinFile (file, &reason);
    EXPECT_EQ (reason, "");

    const auto name = RinFixtures::typicalRecording().participants[0].name;
    bool found = false;
    // Looks for the participant by name, since the read-back order is not relied on. found keeps
    // the result for the last participant with that name.
    for (const auto& participant : back.participants)
        if (participant.name == name)
            found = participant.notes.length() == longest;

    EXPECT_TRUE (found);
}
