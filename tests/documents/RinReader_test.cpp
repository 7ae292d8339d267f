/*
 * Tests the RIN reader. readRinFile and readRinFileQuietly turn a RIN XML document into a
 * Recording, note problems in RinReadNotes and give a reason when a file is refused;
 * showReadAlerts turns the notes into dialogs. Most cases build a document as text, write it into
 * a temporary home and read it back through readWithDialogs, which checks that both read functions
 * agree and that a read shows nothing by itself. Cases cover field mapping, refusal and recovery,
 * case-blind tag lookup, release comments, audio files, durations, participants, sessions, round
 * trips through RinWriter, threads, size and structure limits, and extras held as JSON.
 */
#include "documents/RinFormat.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "documents/XmlFileReader.h"
#include "service/ParticipantFields.h"
#include "support/MessageLoop.h"
#include "support/RinFixtures.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>

#include <sys/stat.h>
#include <thread>

using RinFixtures::writeText;

namespace
{
    using Message = ScriptedDialogs::Message;

    // Expected when the document's root is not the RIN root with its rin prefix.
    const Message invalidRin { juce::MessageBoxIconType::NoIcon, "Invalid RIN",
                               "There is an error with your RIN file, and it cannot be processed." };
    // Expected when the main artist's party does not carry the program's own origin id as its
    // namespace.
    const Message originUnknown { juce::MessageBoxIconType::WarningIcon, "Warning: Origin Unknown",
                                  "The origin of this RIN file is unknown, and its structure and validity are not "
                                  "guaranteed.  Please verify that all of your data is present." };

    // The root start tag, with the rin prefix and schema version rin/10; cases alter these to test
    // how the reader recognises a document.
    const char* rootStart = "<rin:RecordingInformationNotification xmlns:rin=\"http://ddex.net/xml/f-rin/10\" "
                            "SchemaVersionId=\"rin/10\" LanguageAndScriptCode=\"en\">";
    const char* rootEnd = "</rin:RecordingInformationNotification>";

    // The first party. Its namespace marks the document's origin, the mark text names it as main
    // artist, and its reference P-00001 is the one that soundRecording's MainArtist points at.
    juce::String originParty (const juce::String& mark = "MainArtist")
    {
        return "<Party><PartyId><ProprietaryId Namespace=\"" + juce::String (originPartyId) + "\">" + mark
             + "</ProprietaryId></PartyId><PartyReference>P-00001</PartyReference>"
               "<PartyName><FullName>Main</FullName></PartyName></Party>";
    }

    /** A document of our own origin whose body follows the main artist's party. */
    juce::String document (const juce::String& parties, const juce::String& rest = {})
    {
        // Extra parties follow the origin party inside PartyList, and rest goes between PartyList
        // and the root's end tag.
        return juce::String (rootStart) + "<PartyList>" + originParty() + parties + "</PartyList>" + rest + rootEnd;
    }

    // A sound recording whose main artist is the origin party, with the given body placed after
    // that reference.
    juce::String soundRecording (const juce::String& body)
    {
        return "<ResourceList><SoundRecording><MainArtist>P-00001</MainArtist>" + body + "</SoundRecording></ResourceList>";
    }

    // The primary role comes first, then each additional role, each written as category|role; an
    // empty role gives "|".
    juce::StringArray roleTexts (const Participant& p)
    {
        juce::StringArray texts { p.role.category + "|" + p.role.role };
        for (const auto& entry : p.additionalRoles)
            texts.add (entry.category + "|" + entry.role);
        return texts;
    }

    // A read record together with every message the dialogs showed while it was read and reported.
    struct ReadResult
    {
        Recording recording;
        std::vector<Message> messages;
    };

    /** A read as its owner tells it: the read itself shows nothing, and
        the owner shows what it found. */
    ReadResult readWithDialogs (const juce::File& file)
    {
        ScriptedDialogs::Installation dialogs;
        auto recording = readRinFile (file);
        RinReadNotes notes;
        // Both read functions must give the same record; comparing through RinWriter's text makes
        // every written field count.
        EXPECT_EQ (RinWriter (readRinFileQuietly (file, notes)).toText(), RinWriter (recording).toText());
        EXPECT_TRUE (dialogs->messages().empty()) << "a read shows nothing itself";

        // The alerts shown from the notes become the only messages the result carries.
        showReadAlerts (notes);
        return { recording, dialogs->messages() };
    }

    // The temporary home goes away when this returns, after the read has finished.
    ReadResult readText (const juce::String& text)
    {
        TemporaryHome home;
        return readWithDialogs (writeText (home.folder(), "test.rin", text));
    }
}

//==============================================================================
TEST (RinReader, HandWrittenDocumentReadsIntoExactFields)
{
    // Whitespace around values is deliberate: the expectations below show which fields are trimmed
    // and which keep their spaces.
    const auto text = juce::String (R"(<?xml version="1.0" encoding="UTF-8"?>
<rin:RecordingInformationNotification xmlns:rin="http://ddex.net/xml/f-rin/10" SchemaVersionId="rin/10">
  <Comment>{"original_artist": " Orig ", "public_notes": " pub ", "private_notes": "priv", "release_date": " 2024-03-01",
            "release_artist": " Rel Artist ", "disc_number": 2, "recording_mood": " Calm "}</Comment>
  <PartyList>
    <Party><PartyId><ProprietaryId Namespace="ORIGIN">MainArtist</ProprietaryId></PartyId>
      <PartyReference>P-00001</PartyReference><PartyName><FullName> Ada Lane </FullName></PartyName></Party>
    <Party><PartyReference>P-00002</PartyReference><PartyName><FullName>Lantern</FullName></PartyName></Party>
    <Party>
      <PartyId><ISNI> 0000 </ISNI><IpiNameNumber>IPI-1</IpiNameNumber>
        <ProprietaryId Namespace="ORIGIN">AppleArtistID: 99 ,Date:2023-11-02,Manager: Max ,Attorney:Lee,Notes: late, loud ,Index:7</ProprietaryId></PartyId>
      <PartyReference>P-00003</PartyReference>
      <PartyName><FullName>  Sam Field </FullName></PartyName>
      <Publisher><TerritoryCode>Worldwide</TerritoryCode><CompanyName> Field Songs </CompanyName></Publisher>
      <AuthorsSociety><TerritoryCode>Worldwide</TerritoryCode><CompanyName>ASCAP</CompanyName></AuthorsSociety>
      <AuthorsSociety><TerritoryCode>Worldwide</TerritoryCode><CompanyName>BMI</CompanyName></AuthorsSociety>
      <IsOrganization>false</IsOrganization>
      <PostalAddress SequenceNumber="1"><PostalAddressLine>1 Main St</PostalAddressLine><PostalAddressLine>Suite 2</PostalAddressLine>
        <CityName>Nashville</CityName><DistrictName>TN</DistrictName><PostCode>37201</PostCode><TerritoryCode>US</TerritoryCode></PostalAddress>
      <EmailAddress SequenceNumber="1"> sam@example.com </EmailAddress>
      <DateAndPlaceOfBirth>1980-02-03</DateAndPlaceOfBirth>
    </Party>
  </PartyList>
  <MusicalWorkList><MusicalWork><MusicalWorkId><ISWC>T-1</ISWC><ComposerCatalogNumber> CAT-7 </ComposerCatalogNumber></MusicalWorkId></MusicalWork></MusicalWorkList>
  <ResourceList><SoundRecording>
    <MainArtist>P-00001</MainArtist>
    <SoundRecordingId><ISRC> USABC2400001 </ISRC></SoundRecordingId>
    <Title TitleType="OriginalTitle"><TitleText> Night Drive </TitleText></Title>
    <SequenceNumber>03</SequenceNumber>
    <KeySignature> A minor </KeySignature><TimeSignature>4/4</TimeSignature><Tempo> 120 </Tempo>
    <Duration>PT0H3M25S</Duration>
    <ParentalWarningType>Explicit</ParentalWarningType>
    <Genre><GenreText> Pop </GenreText><SubGenre>Synthpop</SubGenre></Genre>
    <Comment>Release: Roads ,UPC: 0123 ,GRid: A1-X </Comment>
    <ContributorReference><SoundRecordingContributorReference>P-00003</SoundRecordingContributorReference><Role>MixingEngineer</Role></ContributorReference>
    <ContributorReference><SoundRecordingContributorReference>P-00003</SoundRecordingContributorReference><Role>Musician</Role><InstrumentType>ElectricGuitar</InstrumentType></ContributorReference>
    <ContributorReference><SoundRecordingContributorReference>P-00003</SoundRecordingContributorReference><Role>CoProducer</Role></ContributorReference>
    <ContainsSamples>false</ContainsSamples>
    <MasteredDate>2024-01-15</MasteredDate>
  </SoundRecording></ResourceList>
  <ProjectList><Project><ProjectReference>J1</ProjectReference><Label>P-00002</Label></Project></ProjectList>
  <SessionList>
    <Session><SessionReference>O2</SessionReference><SessionType>Tracking</SessionType><StartDateTime>2023-10-30T00:00:00Z</StartDateTime>
      <VenueName> Blue Room </VenueName><VenueAddress>5 Harbour Road</VenueAddress><TerritoryCode>GB</TerritoryCode>
      <Comment>{"isni": "I-1", "manager": " Kim ", "attorney": "Ray", "address2": "Unit 4", "city": "Bristol", "state": "Avon",
                "post_code": "BS1", "email": "desk@example.com", "notes": " Booked ", "index": 1}</Comment></Session>
    <Session><SessionType>Mixing</SessionType><VenueName>Blue Room</VenueName><Comment>{"index": 9}</Comment></Session>
  </SessionList>
  <EquipmentList><Equipment><EquipmentName> Console </EquipmentName></Equipment><Equipment/></EquipmentList>
  <FileList>
    <File><FileReference>F1</FileReference><FileType>WavFile</FileType><BitDepth>24</BitDepth><SamplingRate>174.4</SamplingRate></File>
    <File><FileReference>F2</FileReference><FileType>DsdFile</FileType><BitDepth>1</BitDepth><SamplingRate>5.6</SamplingRate></File>
  </FileList>
</rin:RecordingInformationNotification>
)").replace ("ORIGIN", originPartyId);

    const auto result = readText (text);
    // The origin party carries the program's own id, so no alert is shown.
    EXPECT_TRUE (result.messages.empty());

    const auto& d = result.recording.details;
    struct Case { const char* field; juce::String actual, expected; };
    // Names and the ISRC are trimmed, but releaseDate and publicNotes keep their spaces. WavFile
    // reads as PCM(WAV) and DsdFile as DSD. A sampling rate of 174.4 comes back as 176.4. The
    // SubGenre becomes releaseGenre, PT0H3M25S becomes 00:03:25, and emails and hashid stay empty.
    const Case cases[] = {
        { "artistName", d.artistName, "Ada Lane" },
        { "title", d.title, "Night Drive" },
        { "isrc", d.isrc, "USABC2400001" },
        { "iswc", d.iswc, "T-1" },
        { "sourceFormat", d.sourceFormat, "PCM(WAV)" },
        { "sourceSampleRate", d.sourceSampleRate, "176.4" },
        { "sourceBitDepth", d.sourceBitDepth, "24" },
        { "mixFormat", d.mixFormat, "DSD" },
        { "mixSampleRate", d.mixSampleRate, "5.6" },
        { "mixBitDepth", d.mixBitDepth, "1" },
        { "containsSamples", d.containsSamples, "false" },
        { "releaseTitle", d.releaseTitle, "Roads" },
        { "releaseArtist", d.releaseArtist, "Rel Artist" },
        { "releaseGenre", d.releaseGenre, "Synthpop" },
        { "releaseDate", d.releaseDate, " 2024-03-01" },
        { "discNumber", d.discNumber, "2" },
        { "trackNumber", d.trackNumber, "03" },
        { "genre", d.genre, "Pop" },
        { "moods", d.moods, "Calm" },
        { "upc", d.upc, "0123" },
        { "catalogId", d.catalogId, "CAT-7" },
        { "grid", d.grid, "A1-X" },
        { "isExplicit", d.isExplicit, "Explicit" },
        { "recordLabel", d.recordLabel, "Lantern" },
        { "timeSignature", d.timeSignature, "4/4" },
        { "keySignature", d.keySignature, "A minor" },
        { "originalArtist", d.originalArtist, "Orig" },
        { "publicNotes", d.publicNotes, " pub " },
        { "privateNotes", d.privateNotes, "priv" },
        { "duration", d.duration, "00:03:25" },
        { "tempo", d.tempo, "120" },
        { "dateMastered", d.dateMastered, "2024-01-15" },
        { "emails", d.emails, "" },
        { "hashid", d.hashid, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        EXPECT_EQ (c.actual, c.expected);
    }

    // Equipment names are kept untrimmed, and the empty Equipment element adds an empty entry.
    EXPECT_EQ (result.recording.equipment, juce::StringArray ({ " Console ", "" }));

    // The main artist and the label party become details, not participants. The two sessions at
    // the same venue merge into one studio, which sorts before the engineer because its index 1 is
    // below 7.
    ASSERT_EQ (result.recording.participants.size(), 2);
    const auto& studio = result.recording.participants.getReference (0);
    const auto& engineer = result.recording.participants.getReference (1);

    // The engineer's ProprietaryId is split at its labels, so the Notes value keeps its comma and
    // spaces. Country codes become country names, and the two societies are joined with a comma.
    // The studio's date is the StartDateTime without its time of day, and its other fields come
    // from the session comment's JSON.
    const Case participantCases[] = {
        { "name", engineer.name, "Sam Field" },
        { "isni", engineer.isni, "0000" },
        { "address1", engineer.address1, "1 Main St" },
        { "address2", engineer.address2, "Suite 2" },
        { "city", engineer.city, "Nashville" },
        { "state", engineer.state, "TN" },
        { "postCode", engineer.postCode, "37201" },
        { "country", engineer.country, "United States of America" },
        { "rightsOrganization", engineer.rightsOrganization, "ASCAP,BMI" },
        { "participationDate", engineer.participationDate, "2023-11-02" },
        { "email", engineer.email, "sam@example.com" },
        { "ipiCae", engineer.ipiCae, "IPI-1" },
        { "publisher", engineer.publisher, "Field Songs" },
        { "manager", engineer.manager, "Max" },
        { "attorney", engineer.attorney, "Lee" },
        { "notes", engineer.notes, " late, loud " },
        { "birthDate", engineer.birthDate, "1980-02-03" },
        { "appleArtistId", engineer.appleArtistId, "99" },
        { "index", juce::String (engineer.index), "7" },
        { "studio name", studio.name, "Blue Room" },
        { "studio date", studio.participationDate, "2023-10-30" },
        { "studio address", studio.address1, "5 Harbour Road" },
        { "studio country", studio.country, "United Kingdom" },
        { "studio isni", studio.isni, "I-1" },
        { "studio manager", studio.manager, "Kim" },
        { "studio address2", studio.address2, "Unit 4" },
        { "studio city", studio.city, "Bristol" },
        { "studio state", studio.state, "Avon" },
        { "studio post code", studio.postCode, "BS1" },
        { "studio email", studio.email, "desk@example.com" },
        { "studio notes", studio.notes, " Booked " },
        { "studio index", juce::String (studio.index), "1" },
    };

    for (const auto& c : participantCases)
    {
        SCOPED_TRACE (c.field);
        EXPECT_EQ (c.actual, c.expected);
    }

    // Each contributor reference adds a role in document order. The first becomes the primary
    // role, and a Musician with an InstrumentType becomes that instrument's role.
    EXPECT_EQ (roleTexts (engineer), juce::StringArray ({ "Engineer|Mixing Engineer", "Guitar / Fretted|Electric Guitar",
                                                          "Production|Co-Producer" }));
    // The studio's roles come from the session types of both sessions at its venue, the first
    // being primary.
    EXPECT_EQ (roleTexts (studio), juce::StringArray ({ "Studio|Tracking", "Studio|Mixing" }));

    // One album is built from the release fields and marked searchable and viewable.
    ASSERT_EQ (result.recording.albums.size(), 1);
    const auto& album = result.recording.albums.getReference (0);
    EXPECT_EQ (album.albumTitle, "Roads");
    EXPECT_EQ (album.artistName, "Rel Artist");
    EXPECT_EQ (album.releaseDate, " 2024-03-01");
    EXPECT_EQ (album.trackNumber, "03");
    EXPECT_EQ (album.discNumber, "2");
    EXPECT_EQ (album.upcEan, "0123");
    EXPECT_EQ (album.catalogId, "CAT-7");
    EXPECT_EQ (album.isSearchable, "1");
    EXPECT_EQ (album.isViewable, "1");
}

//==============================================================================
TEST (RinReader, FailuresGiveTheEmptyRecordOrReadOnAsTheyShould)
{
    TemporaryHome home;
    const auto folder = home.folder();
    // Most cases alter the writer's text for the typical fixture, so each differs from a good file
    // only in what it changes.
    const auto written = RinWriter (RinFixtures::typicalRecording()).toText();

    // A named pipe with no writer; the test expects the empty record from it, as from /dev/zero
    // further down.
    auto fifo = folder.getChildFile ("pipe.rin");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        const char* name;
        juce::File file;
        bool hasAlbum;
        std::vector<Message> messages;
    };

    // Unreadable sources give the empty record silently. A changed or missing schema version still
    // reads. A foreign or missing origin reads, with a warning. The "Main Artist" mark gives the
    // empty record, with a warning only when the origin is also foreign. A root with the wrong
    // prefix reads but is reported invalid, while another root gives the empty record, plus the
    // origin warning when there is no origin party.
    const Case cases[] = {
        { "missing file", folder.getChildFile ("none.rin"), false, {} },
        { "folder", folder, false, {} },
        { "empty file", writeText (folder, "empty.rin", ""), false, {} },
        { "not XML", writeText (folder, "text.rin", "just a line of text"), false, {} },
        { "DOCTYPE", writeText (folder, "dtd.rin", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                                   + written.fromFirstOccurrenceOf ("?>", false, false)), false, {} },
        { "FIFO", fifo, false, {} },
        { "device", juce::File ("/dev/zero"), false, {} },
        { "written file", writeText (folder, "ok.rin", written), true, {} },
        { "other schema version", writeText (folder, "v.rin", written.replace ("SchemaVersionId=\"rin/10\"", "SchemaVersionId=\"rin/11\"")), true, {} },
        { "no schema version", writeText (folder, "nv.rin", written.replace ("SchemaVersionId=\"rin/10\"", "")), true, {} },
        { "foreign origin", writeText (folder, "o.rin", written.replace (originPartyId, "PADPIDA0000000000X")), true, { originUnknown } },
        { "no origin attribute", writeText (folder, "na.rin", written.replace (" Namespace=\"" + juce::String (originPartyId) + "\">MainArtist", ">MainArtist")),
          true, { originUnknown } },
        { "Main Artist mark", writeText (folder, "m.rin", written.replace (">MainArtist<", ">Main Artist<")), false, {} },
        { "Main Artist mark, foreign", writeText (folder, "mf.rin", written.replace (">MainArtist<", ">Main Artist<").replace (originPartyId, "X")),
          false, { originUnknown } },
        { "root without prefix", writeText (folder, "np.rin", written.replace ("rin:RecordingInformationNotification", "RecordingInformationNotification")),
          true, { invalidRin } },
        { "root with another prefix", writeText (folder, "op.rin", written.replace ("rin:RecordingInformationNotification", "ddex:RecordingInformationNotification")),
          true, { invalidRin } },
        { "another root", writeText (folder, "profiles.xml", "<VellumProfiles><Profile><name>Sam</name></Profile></VellumProfiles>"),
          false, { invalidRin, originUnknown } },
        { "another root with RIN content", writeText (folder, "wr.rin", written.replace ("rin:RecordingInformationNotification", "rin:Something")),
          false, { invalidRin } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = readWithDialogs (c.file);
        // A record that was read is recognised by its album; a refused one must also have no
        // title, participants or equipment.
        EXPECT_EQ (result.recording.albums.size(), c.hasAlbum ? 1 : 0);
        EXPECT_EQ (result.messages, c.messages);

        if (c.hasAlbum)
        {
            EXPECT_EQ (result.recording.details.title, "Night Drive");
            // The typical fixture is expected to yield four participants.
            EXPECT_EQ (result.recording.participants.size(), 4);
        }
        else
        {
            EXPECT_TRUE (result.recording.details.title.isEmpty());
            EXPECT_TRUE (result.recording.participants.isEmpty());
            EXPECT_TRUE (result.recording.equipment.isEmpty());
        }
    }
}

TEST (RinReader, StatusFollowsSchemaVersionAndMainArtistMark)
{
    TemporaryHome home;
    const auto written = RinWriter (Recording()).toText();

    struct Case { const char* name; juce::String text; float status; };
    // getStatus is 1.0 only for rin/10 with the MainArtist mark and 0.0 for another version with
    // that mark; the "Main Artist" mark gives 0.9 whatever the version.
    const Case cases[] = {
        { "written", written, 1.0f },
        { "other version", written.replace ("\"rin/10\"", "\"rin/9\""), 0.0f },
        { "mark", written.replace (">MainArtist<", ">Main Artist<"), 0.9f },
        { "mark, other version", written.replace (">MainArtist<", ">Main Artist<").replace ("\"rin/10\"", "\"x\""), 0.9f },
    };

    // Any alert raised while reading goes to the scripted dialogs instead of the screen.
    ScriptedDialogs::Installation dialogs;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const RinReader reader (writeText (home.folder(), "s.rin", c.text));
        EXPECT_EQ (reader.getStatus(), c.status);
    }

    // Unlike readRinFile, constructing a RinReader on a missing file throws.
    EXPECT_THROW (RinReader (home.folder().getChildFile ("none.rin")), std::runtime_error);
}

TEST (RinReader, LooksUpElementsWithoutRegardToCaseButWithTheirPrefix)
{
    const auto written = RinWriter (RinFixtures::typicalRecording()).toText();

    // Every tag below the root in lower case is still found.
    auto lower = written;
    // Each tag is lowered in its plain opening form, its opening form followed by attributes, and
    // its closing form, so every occurrence in the written text changes.
    for (const auto* tag : { "PartyList", "Party", "PartyReference", "PartyName", "FullName", "ResourceList", "SoundRecording",
                             "TitleText", "Title", "ContributorReference", "SoundRecordingContributorReference", "SessionList",
                             "Session", "VenueName", "EquipmentList", "EquipmentName", "FileList", "FileType", "MainArtist" })
        lower = lower.replace ("<" + juce::String (tag) + ">", "<" + juce::String (tag).toLowerCase() + ">")
                     .replace ("<" + juce::String (tag) + " ", "<" + juce::String (tag).toLowerCase() + " ")
                     .replace ("</" + juce::String (tag) + ">", "</" + juce::String (tag).toLowerCase() + ">");

    // Tag names below the root are matched without regard to case, so the lowered document reads
    // like the original and raises no alert.
    const auto lowerResult = readText (lower);
    EXPECT_TRUE (lowerResult.messages.empty());
    EXPECT_EQ (lowerResult.recording.details.title, "Night Drive");
    EXPECT_EQ (lowerResult.recording.details.artistName, "Ada Lane");
    EXPECT_EQ (lowerResult.recording.participants.size(), 4);
    EXPECT_EQ (lowerResult.recording.equipment.size(), 2);
    EXPECT_EQ (lowerResult.recording.details.sourceFormat, "PCM(WAV)");

    // Both address lines are found in lower case too, and a save keeps them.
    auto lowerAddress = written;
    // Only the address tags are lowered here, to check that the second address line is found by
    // the same case-blind lookup as the first.
    for (const auto* tag : { "PostalAddressLine", "PostalAddress", "CityName" })
        lowerAddress = lowerAddress.replace ("<" + juce::String (tag) + ">", "<" + juce::String (tag).toLowerCase() + ">")
                                   .replace ("</" + juce::String (tag) + ">", "</" + juce::String (tag).toLowerCase() + ">");
    // Makes sure the fixture really has a lowered second address line; otherwise the round trip
    // below would prove nothing.
    ASSERT_TRUE (lowerAddress.contains ("<postaladdressline>Suite 2</postaladdressline>"));

    const auto addressResult = readText (lowerAddress);
    // The document is read, written and read again; the final written text must equal the original
    // writer text, so no address line was lost.
    const auto saved = readText (RinWriter (addressResult.recording).toText());
    EXPECT_EQ (RinWriter (saved.recording).toText(), written);

    // A prefix in front of a child's name hides it.
    const auto prefixed = readText (written.replace ("<Title ", "<x:Title ").replace ("</Title>", "</x:Title>"));
    EXPECT_TRUE (prefixed.recording.details.title.isEmpty());
    EXPECT_EQ (prefixed.recording.details.artistName, "Ada Lane");
}

TEST (RinReader, ReleaseCommentSplitsAtItsLabels)
{
    struct Case { const char* name; const char* comment; const char* title; const char* upc; const char* grid; };
    // The comment is split at its last ",UPC:" and ",GRid:" labels, so a title may hold commas,
    // colons and even an earlier UPC label. Without those labels, the text after "Release:" is
    // split at commas and each later part at its colon: "Release:A,x:B,y:C" gives A, B and C, and
    // "Release:A,B,C" gives only A. With a UPC label but no GRid label, the third part still
    // supplies the GRid.
    const Case cases[] = {
        { "writer's form", "Release:Roads,UPC:0123,GRid:A1", "Roads", "0123", "A1" },
        { "empty values", "Release:,UPC:,GRid:", "", "", "" },
        { "title with commas", "Release:Hello, World, Again,UPC:0123,GRid:A1", "Hello, World, Again", "0123", "A1" },
        { "title with colon", "Release:Vol: 2,UPC:1,GRid:2", "Vol: 2", "1", "2" },
        { "title holding a label", "Release:A,UPC:B,UPC:1,GRid:2", "A,UPC:B", "1", "2" },
        { "no labels", "Release:A,x:B,y:C", "A", "B", "C" },
        { "no labels, no colons", "Release:A,B,C", "A", "", "" },
        { "no GRid label", "Release:A,UPC:1,x:2", "A", "1", "2" },
        { "no comment", "", "", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The comment sits in the sound recording; the "no comment" row writes an empty Comment
        // element and expects every field empty.
        const auto result = readText (document ({}, soundRecording ("<Comment>" + juce::String (c.comment) + "</Comment>")));
        EXPECT_EQ (result.recording.details.releaseTitle, c.title);
        EXPECT_EQ (result.recording.details.upc, c.upc);
        EXPECT_EQ (result.recording.details.grid, c.grid);
    }
}

TEST (RinReader, FilesAreAssignedByReferenceOrCommentBeforePosition)
{
    // Builds one File element; a null reference or comment leaves that child out, so cases can
    // rely on position alone.
    auto file = [] (const char* reference, const char* type, const char* rate, const char* comment)
    {
        juce::String text ("<File>");
        if (reference != nullptr) text << "<FileReference>" << reference << "</FileReference>";
        text << "<FileType>" << type << "</FileType><SamplingRate>" << rate << "</SamplingRate>";
        if (comment != nullptr) text << "<Comment>" << comment << "</Comment>";
        return text + "</File>";
    };

    struct Case { const char* name; juce::String files; const char* source; const char* mix; };
    // F1 or an OriginalSourceFormat comment marks the source file, and F2 or a FinalMixFormat
    // comment marks the mix. Only unmarked files fall back to position, first as source and second
    // as mix. AnaFile reads as Analog, an unknown type leaves the format empty but keeps the rate,
    // and 174.4 is read as 176.4.
    const Case cases[] = {
        { "both in order", file ("F1", "WavFile", "96", "OriginalSourceFormat") + file ("F2", "DsdFile", "5.6", "FinalMixFormat"),
          "PCM(WAV)@96", "DSD@5.6" },
        { "final mix only", file ("F2", "WavFile", "48", "FinalMixFormat"), "@", "PCM(WAV)@48" },
        { "reversed", file ("F2", "DsdFile", "2.8", nullptr) + file ("F1", "AnaFile", "", nullptr), "Analog@", "DSD@2.8" },
        { "comments only", file (nullptr, "DsdFile", "2.8", "FinalMixFormat"), "@", "DSD@2.8" },
        { "unmarked by position", file (nullptr, "WavFile", "44.1", nullptr) + file (nullptr, "DsdFile", "11.2", nullptr),
          "PCM(WAV)@44.1", "DSD@11.2" },
        { "one unmarked", file (nullptr, "WavFile", "44.1", nullptr), "PCM(WAV)@44.1", "@" },
        { "unknown type", file ("F1", "Mp3File", "44.1", nullptr), "@44.1", "@" },
        { "mistyped rate", file ("F1", "WavFile", "174.4", nullptr), "PCM(WAV)@176.4", "@" },
        { "no list", {}, "@", "@" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // With no files, no FileList element is written, and both formats and rates stay empty.
        const auto rest = c.files.isEmpty() ? juce::String() : "<FileList>" + c.files + "</FileList>";
        const auto& d = readText (document ({}, rest)).recording.details;
        EXPECT_EQ (d.sourceFormat + "@" + d.sourceSampleRate, c.source);
        EXPECT_EQ (d.mixFormat + "@" + d.mixSampleRate, c.mix);
    }
}

TEST (RinReader, DurationsComeBackAsHoursMinutesAndSeconds)
{
    struct Case { const char* period; const char* expected; };
    // Hours are padded to at least two digits. Minutes and seconds are copied without carrying, so
    // 75M90S stays 75:90. Letters read as zero, a leading space is ignored, and missing hour or
    // minute parts count as zero. Hours beyond int's range are clamped to its maximum.
    const Case cases[] = {
        { "PT0H3M25S", "00:03:25" }, { "PT1H2M3S", "01:02:03" }, { "PT120H0M7S", "120:00:07" },
        { "PT0H0M0S", "00:00:00" }, { "", "" }, { "PT00H03M25S", "00:03:25" }, { "PT1H75M90S", "01:75:90" },
        { "PTaHbMcS", "00:00:00" }, { "PT 1H2M3S", "01:02:03" }, { "PT3M25S", "00:03:25" }, { "PT45S", "00:00:45" },
        { "PT99999999999H0M0S", "2147483647:00:00" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.period);
        // An empty period means no Duration element at all, which gives an empty duration rather
        // than 00:00:00.
        const auto body = juce::String (c.period).isEmpty() ? juce::String() : "<Duration>" + juce::String (c.period) + "</Duration>";
        EXPECT_EQ (readText (document ({}, soundRecording (body))).recording.details.duration, c.expected);
    }
}

TEST (RinReader, PartiesAndContributorsBecomeParticipants)
{
    // A party whose labelled fields are all empty apart from Index, which decides the
    // participant's sort order.
    auto party = [] (const char* reference, const char* name, int index, const juce::String& extra = {})
    {
        return "<Party><PartyId><ProprietaryId>AppleArtistID:,Date:,Manager:,Attorney:,Notes:,Index:" + juce::String (index)
             + "</ProprietaryId></PartyId><PartyReference>" + reference + "</PartyReference><PartyName><FullName>" + name
             + "</FullName></PartyName>" + extra + "</Party>";
    };

    // A contributor reference, with an InstrumentType only when one is given.
    auto contributor = [] (const char* reference, const char* role, const char* instrument = nullptr)
    {
        juce::String text ("<ContributorReference><SoundRecordingContributorReference>");
        text << reference << "</SoundRecordingContributorReference><Role>" << role << "</Role>";
        if (instrument != nullptr)
            text << "<InstrumentType>" << instrument << "</InstrumentType>";
        return text + "</ContributorReference>";
    };

    struct Case
    {
        const char* name;
        juce::String parties, contributors;
        juce::StringArray expected; // name:index:roles of each participant, in order
    };

    // A party without usable roles keeps an empty primary role, and unknown roles are skipped. A
    // value found in two role lists takes the first list's meaning. Contributors pointing at the
    // main artist or at no party become nameless participants with index 0. When two parties share
    // a reference, the first wins and the second is dropped. References pair by exact text, so
    // P-000010 and P-00010 stay apart. Participants are sorted by index.
    const Case cases[] = {
        { "party without contributor", party ("P-00003", "A", 0), {}, { "A:0:|" } },
        { "musician without instrument", party ("P-00003", "A", 0), contributor ("P-00003", "Musician"), { "A:0:|" } },
        { "unknown role then a known one", party ("P-00003", "A", 0),
          contributor ("P-00003", "Nonsense") + contributor ("P-00003", "Composer"), { "A:0:Contributor|Composer" } },
        { "value in two lists reads as the first", party ("P-00003", "A", 0), contributor ("P-00003", "Musician", "Choir"),
          { "A:0:Contributor|Choir" } },
        { "reference to the main artist", party ("P-00003", "A", 1), contributor ("P-00001", "Composer"),
          { ":0:Contributor|Composer", "A:1:|" } },
        { "unknown reference", {}, contributor ("P-00099", "Composer"), { ":0:Contributor|Composer" } },
        { "first party with a reference wins", party ("P-00003", "First", 0) + party ("P-00003", "Second", 1),
          contributor ("P-00003", "Composer"), { "First:0:Contributor|Composer" } },
        { "six-digit references pair exactly", party ("P-000010", "Ten", 2) + party ("P-00010", "Other", 1),
          contributor ("P-000010", "Composer"), { "Other:1:|", "Ten:2:Contributor|Composer" } },
        { "sorted by index", party ("P-00003", "C", 2) + party ("P-00004", "A", 0) + party ("P-00005", "B", 1), {},
          { "A:0:|", "B:1:|", "C:2:|" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = readText (document (c.parties, soundRecording (c.contributors)));

        juce::StringArray actual;
        for (const auto& p : result.recording.participants)
            actual.add (p.name + ":" + juce::String (p.index) + ":" + roleTexts (p).joinIntoString (";"));

        EXPECT_EQ (actual, c.expected);
        // In every case the main artist's name still comes from the origin party's FullName.
        EXPECT_EQ (result.recording.details.artistName, "Main");
    }
}

TEST (RinReader, AddressLinesAndSocietiesMustFollowEachOther)
{
    struct Case { const char* name; const char* body; const char* address2; const char* rights; };
    // Societies after the first are gathered only while each directly follows the one before,
    // whatever the case of its tag, and an empty society still adds an empty entry, giving ",B".
    // The second address line is taken only when it directly follows the first; any element
    // between them drops it.
    const Case cases[] = {
        { "adjacent", "<AuthorsSociety><CompanyName>A</CompanyName></AuthorsSociety><AuthorsSociety><CompanyName>B</CompanyName></AuthorsSociety>"
                      "<authorssociety><CompanyName>C</CompanyName></authorssociety>"
                      "<PostalAddress><PostalAddressLine>1</PostalAddressLine><PostalAddressLine>2</PostalAddressLine></PostalAddress>",
          "2", "A,B,C" },
        { "separated", "<AuthorsSociety><CompanyName>A</CompanyName></AuthorsSociety><IsOrganization/>"
                       "<AuthorsSociety><CompanyName>B</CompanyName></AuthorsSociety>"
                       "<PostalAddress><PostalAddressLine>1</PostalAddressLine><CityName/><PostalAddressLine>2</PostalAddressLine></PostalAddress>",
          "", "A" },
        // Tags are found whatever their case, the second line as the first.
        { "second line in other case", "<PostalAddress><PostalAddressLine>1</PostalAddressLine><postaladdressline>2</postaladdressline></PostalAddress>",
          "2", "" },
        { "empty societies", "<AuthorsSociety/><AuthorsSociety><CompanyName>B</CompanyName></AuthorsSociety>", "", ",B" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The party has a reference but no name or index, so it becomes the only participant.
        const auto party = "<Party><PartyReference>P-00003</PartyReference>" + juce::String (c.body) + "</Party>";
        const auto result = readText (document (party));
        ASSERT_EQ (result.recording.participants.size(), 1);
        EXPECT_EQ (result.recording.participants[0].address2, c.address2);
        EXPECT_EQ (result.recording.participants[0].rightsOrganization, c.rights);
    }
}

TEST (RinReader, SessionsMergeByVenueName)
{
    // A session with its type, venue, start and comment; the start and comment elements are always
    // present, though they may be empty.
    auto session = [] (const char* type, const char* venue, const char* start, const char* comment)
    {
        return "<Session><SessionType>" + juce::String (type) + "</SessionType><StartDateTime>" + start
             + "</StartDateTime><VenueName>" + venue + "</VenueName><Comment>" + comment + "</Comment></Session>";
    };

    // "Blue" and " Blue " merge after trimming, while "blue" stays apart because the comparison is
    // case-sensitive. Comments that are not JSON objects, such as "not json" or "[1, 2]", give
    // index 0.
    const auto sessions = session ("Tracking", "Blue", "2020-01-02T10:00:00Z", "{\"index\": 3}")
                        + session ("Mixing", " Blue ", "", "{}")
                        + session ("Unheard", "Red", "2021-05-06", "not json")
                        + session ("Overdub", "Red", "", "{\"index\": \"7 apples\"}")
                        + session ("Mastering", "blue", "", "[1, 2]");

    const auto result = readText (document ({}, "<SessionList>" + sessions + "</SessionList>"));
    // Five sessions give three studios: the two spellings of blue and the one red venue.
    ASSERT_EQ (result.recording.participants.size(), 3);

    struct Case { const char* name; int position; const char* venue; const char* date; int index; juce::StringArray roles; };
    // A merged venue keeps its first session's date and index and adds later types as extra roles.
    // Sorting by index keeps document order between equal indexes, so Red and blue, both 0, come
    // before Blue with 3. An unknown first type leaves the primary role empty, while a known later
    // type is still added.
    const Case cases[] = {
        { "unknown type leaves the role empty", 0, "Red", "2021-05-06", 0, { "|", "Studio|Overdub" } },
        { "case matters for venues", 1, "blue", "", 0, { "Studio|Mastering" } },
        { "merged by trimmed name", 2, "Blue", "2020-01-02", 3, { "Studio|Tracking", "Studio|Mixing" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto& p = result.recording.participants.getReference (c.position);
        EXPECT_EQ (p.name, c.venue);
        EXPECT_EQ (p.participationDate, c.date);
        EXPECT_EQ (p.index, c.index);
        EXPECT_EQ (roleTexts (p), c.roles);
    }
}

TEST (RinReader, ASessionDateComesBackAsItWasHeldAndAnEarlierVersionsTimeOfDayGoes)
{
    // As read from a file: the date before a time of day, or the whole text.
    struct Read { const char* written; const char* date; };
    // The date is the text before a trailing T and time of day, or the whole text when there is
    // none; "TBCT00:00:00Z" gives TBC.
    const Read reads[] = {
        { "2018-05-01T00:00:00Z",  "2018-05-01" },
        { "2020-01-02T10:00:00Z",  "2020-01-02" },
        { "2018T00:00:00Z",        "2018" },          // an earlier version's year
        { "circa 1970T00:00:00Z",  "circa 1970" },    // an earlier version's text
        { "circa 1970",            "circa 1970" },
        { "TBC",                   "TBC" },
        { "TBCT00:00:00Z",         "TBC" },
        { "2021-05-06",            "2021-05-06" },
    };

    for (const auto& c : reads)
    {
        SCOPED_TRACE (c.written);
        const auto session = "<SessionList><Session><SessionType>Tracking</SessionType><StartDateTime>" + juce::String (c.written)
                           + "</StartDateTime><VenueName>Room</VenueName><Comment>{}</Comment></Session></SessionList>";
        const auto result = readText (document ({}, session));
        ASSERT_EQ (result.recording.participants.size(), 1);
        EXPECT_EQ (result.recording.participants[0].participationDate, c.date);
    }

    // Whatever the record holds is written so that it reads back the same.
    TemporaryHome home;

    // Every date form, whether full, partial or free text, must be written so that reading gives
    // it back unchanged.
    for (const auto* date : { "2018-05-01", "2018", "2019-03", "2018-5-7", "05/07/2018", "circa 1970", "TBC" })
    {
        SCOPED_TRACE (date);
        Recording record;
        Participant studio;
        studio.name = "Room";
        studio.role = { "Studio", "Tracking" };
        studio.participationDate = date;
        record.participants.add (studio);

        const auto file = home.folder().getChildFile ("session.rin");
        // Each round writes to the same file, replacing the previous one.
        ASSERT_TRUE (RinWriter (record).writeToFile (file));
        const auto back = readWithDialogs (file).recording;
        ASSERT_EQ (back.participants.size(), 1);
        EXPECT_EQ (back.participants[0].participationDate, date);
    }
}

TEST (RinReader, AlbumArtistFallsBackToTheRecordingArtist)
{
    struct Case { const char* name; const char* releaseArtist; const char* artist; const char* expected; };
    // An empty release artist falls back to the recording artist; a release artist of only spaces
    // is not empty, so there is no fallback and it is trimmed to empty.
    const Case cases[] = {
        { "release artist", "Band", "Solo", "Band" },
        { "empty release artist", "", "Solo", "Solo" },
        { "spaces only", "   ", "Solo", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingDetails details;
        details.releaseArtist = c.releaseArtist;
        details.artistName = c.artist;
        EXPECT_EQ (albumFromDetails (details).artistName, c.expected);
    }
}

//==============================================================================
TEST (RinReader, RoundTripKeepsTheRecordWithTheDocumentedNormalisations)
{
    TemporaryHome home;
    auto original = RinFixtures::typicalRecording();
    // Values that the writer and reader normalise: a loose duration and a sampling rate written
    // with a k; emails and a participant hashid are not written at all.
    original.details.duration = "0:3:25";
    original.details.sourceSampleRate = "174.4k";
    original.details.emails = "not@kept.example";
    original.participants.getReference (0).hashid = "not-kept";

    const auto file = home.folder().getChildFile ("round.rin");
    ASSERT_TRUE (RinWriter (original).writeToFile (file));

    const auto result = readWithDialogs (file);
    EXPECT_TRUE (result.messages.empty());
    const auto& back = result.recording;

    // The fixture's details with the normalised values; the bit depths, samples flag and explicit
    // flag are expected back with these values.
    auto expected = original.details;
    expected.sourceSampleRate = "176.4";
    expected.sourceBitDepth = "24";
    expected.mixBitDepth = "1";
    expected.containsSamples = "true";
    expected.isExplicit = "NotExplicit";
    expected.duration = "00:03:25";
    expected.emails = {};

    const auto& d = back.details;
    struct Case { const char* field; juce::String actual, expected; };
    const Case cases[] = {
        { "artistName", d.artistName, expected.artistName }, { "title", d.title, expected.title },
        { "isrc", d.isrc, expected.isrc }, { "iswc", d.iswc, expected.iswc },
        { "sourceFormat", d.sourceFormat, expected.sourceFormat }, { "sourceSampleRate", d.sourceSampleRate, expected.sourceSampleRate },
        { "sourceBitDepth", d.sourceBitDepth, expected.sourceBitDepth }, { "mixFormat", d.mixFormat, expected.mixFormat },
        { "mixSampleRate", d.mixSampleRate, expected.mixSampleRate }, { "mixBitDepth", d.mixBitDepth, expected.mixBitDepth },
        { "containsSamples", d.containsSamples, expected.containsSamples }, { "releaseTitle", d.releaseTitle, expected.releaseTitle },
        { "releaseArtist", d.releaseArtist, expected.releaseArtist }, { "releaseGenre", d.releaseGenre, expected.releaseGenre },
        { "releaseDate", d.releaseDate, expected.releaseDate }, { "discNumber", d.discNumber, expected.discNumber },
        { "trackNumber", d.trackNumber, expected.trackNumber }, { "genre", d.genre, expected.genre },
        { "moods", d.moods, expected.moods }, { "upc", d.upc, expected.upc }, { "catalogId", d.catalogId, expected.catalogId },
        { "grid", d.grid, expected.grid }, { "isExplicit", d.isExplicit, expected.isExplicit },
        { "recordLabel", d.recordLabel, expected.recordLabel }, { "timeSignature", d.timeSignature, expected.timeSignature },
        { "keySignature", d.keySignature, expected.keySignature }, { "originalArtist", d.originalArtist, expected.originalArtist },
        { "publicNotes", d.publicNotes, expected.publicNotes }, { "privateNotes", d.privateNotes, expected.privateNotes },
        { "duration", d.duration, expected.duration }, { "tempo", d.tempo, expected.tempo },
        { "dateMastered", d.dateMastered, expected.dateMastered }, { "emails", d.emails, expected.emails },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        EXPECT_EQ (c.actual, c.expected);
    }

    EXPECT_EQ (back.equipment, original.equipment);
    ASSERT_EQ (back.participants.size(), original.participants.size());

    for (int i = 0; i < original.participants.size(); ++i)
    {
        SCOPED_TRACE (i);
        auto want = original.participants[i];
        const auto& got = back.participants.getReference (i);

        // What a round trip does not keep: hashids, spaces in rightsOrganization, and, for
        // studios, rights, ipiCae, publisher, birthDate and appleArtistId.
        want.hashid = {};
        want.rightsOrganization = want.rightsOrganization.removeCharacters (" ");

        if (want.role.category == "Studio")
        {
            want.rightsOrganization = {};
            want.ipiCae = want.publisher = want.birthDate = want.appleArtistId = {};
        }

        // Comparing form fields checks every editable field at once rather than one by one.
        const auto wantFields = participantToFormFields (want);
        const auto gotFields = participantToFormFields (got);
        EXPECT_EQ (gotFields.getAllValues(), wantFields.getAllValues());
        EXPECT_EQ (got.index, want.index);
        EXPECT_EQ (roleTexts (got), roleTexts (want));
    }

    // The one album takes its title from the release and its artist from the release artist.
    ASSERT_EQ (back.albums.size(), 1);
    EXPECT_EQ (back.albums[0].albumTitle, "Roads");
    EXPECT_EQ (back.albums[0].artistName, "Ada Lane & Friends");

    // A second write of what was read gives the same file: nothing drifts.
    const auto again = home.folder().getChildFile ("again.rin");
    // Writing what was read and reading it again must give the same text, so a second save changes
    // nothing.
    ASSERT_TRUE (RinWriter (back).writeToFile (again));
    const auto reread = readRinFile (again);
    EXPECT_EQ (RinWriter (reread).toText(), RinWriter (back).toText());
}

TEST (RinReader, ManyParticipantsKeepTheirOrderThroughSixDigitReferences)
{
    TemporaryHome home;
    Recording record;
    // Twelve participants, each with its position as index, must come back in the same order with
    // their roles.
    for (int i = 0; i < 12; ++i)
    {
        Participant p;
        p.name = "Person " + juce::String (i);
        p.index = i;
        p.role = { "Engineer", "Engineer" };
        record.participants.add (p);
    }

    const auto file = home.folder().getChildFile ("many.rin");
    ASSERT_TRUE (RinWriter (record).writeToFile (file));

    const auto back = readRinFile (file);
    ASSERT_EQ (back.participants.size(), 12);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (back.participants[i].name, "Person " + juce::String (i));
        EXPECT_EQ (back.participants[i].role, RoleEntry ("Engineer", "Engineer"));
    }
}

TEST (RinReader, TwoThreadsReadAtOnceWithoutAMessageLoop)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;

    auto first = RinFixtures::typicalRecording();
    auto second = RinFixtures::typicalRecording();
    second.details.title = "Other Song";
    // The second recording differs in title and has two fewer participants, so results mixed up
    // between threads would show.
    second.participants.removeRange (1, 2);

    // The second file's reads find an unknown origin, which each notes.
    const auto firstFile = home.folder().getChildFile ("first.rin");
    // The second file's origin id is replaced, so each read of it notes an unknown origin.
    const auto secondFile = writeText (home.folder(), "second.rin", RinWriter (second).toText().replace (originPartyId, "PADPIDA0000000000X"));
    ASSERT_TRUE (RinWriter (first).writeToFile (firstFile));

    // Reference texts come from single reads made before any thread starts.
    const auto firstAlone = RinWriter (readRinFile (firstFile)).toText();
    const auto secondAlone = RinWriter (readRinFile (secondFile)).toText();

    constexpr int rounds = 25;
    juce::StringArray firstResults, secondResults;
    std::atomic<int> firstNoted { 0 }, secondNoted { 0 };
    // Reads without showing anything, and counts each read that noted an unknown origin.
    const auto readNoting = [] (const juce::File& file, std::atomic<int>& noted)
    {
        RinReadNotes notes;
        const auto text = RinWriter (readRinFileQuietly (file, notes)).toText();
        noted += notes.originUnknown ? 1 : 0;
        return text;
    };

    // Each thread appends only to its own array and counts into its own counter, so the two never
    // share a container.
    std::thread a ([&] { for (int i = 0; i < rounds; ++i) firstResults.add (readNoting (firstFile, firstNoted)); });
    std::thread b ([&] { for (int i = 0; i < rounds; ++i) secondResults.add (readNoting (secondFile, secondNoted)); });
    a.join();
    b.join();

    // Every round on each thread must give the same record as the single read.
    for (int i = 0; i < rounds; ++i)
    {
        EXPECT_EQ (firstResults[i], firstAlone);
        EXPECT_EQ (secondResults[i], secondAlone);
    }

    // The first file never notes an unknown origin; the second notes it on every one of its reads.
    EXPECT_EQ (firstNoted, 0);
    EXPECT_EQ (secondNoted, rounds);

    // Reading shows nothing: its owner tells, on the message thread.
    ASSERT_TRUE (pumpPostedMessages());
    // Pumping the posted messages shows that no alert was queued for later either.
    EXPECT_TRUE (dialogs->messages().empty());
}

//==============================================================================
TEST (RinReader, HostileContentGivesARecordWithoutCrashing)
{
    // Two hundred thousand opening brackets, nested far deeper than any document in the other
    // tests.
    const auto deepJson = juce::String::repeatedString ("[", 200000);

    struct Case { const char* name; juce::String text; };
    // Each text must still give the one album: deeply nested JSON in the recording or a session
    // comment, nesting after a quote inside a single-quoted string, a number longer than the JSON
    // parser accepts, an index far below int's range, and empty elements where values are
    // expected.
    const Case cases[] = {
        { "deeply nested JSON in the comment", document ({}, "") .replace ("<PartyList>", "<Comment>" + deepJson + "</Comment><PartyList>") },
        { "deeply nested JSON in a session", document ({}, "<SessionList><Session><Comment>" + deepJson + "</Comment></Session></SessionList>") },
        { "nesting behind a quote in a single-quoted string",
          document ({}, "<SessionList><Session><Comment>['\"', " + deepJson + "</Comment></Session></SessionList>") },
        { "number too long for the JSON parser", document ({}, "").replace ("<PartyList>", "<Comment>{\"disc_number\": 12345678901234567890123, \"original_artist\": \"A\"}</Comment><PartyList>") },
        { "huge index", document ("<Party><PartyReference>P-3</PartyReference><PartyId><ProprietaryId>,Index:-999999999999999999999</ProprietaryId></PartyId></Party>") },
        { "empty tags everywhere", document ("<Party/><Party><PartyReference/></Party>", "<ResourceList/><SessionList><Session/></SessionList><FileList><File/></FileList>") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = readText (c.text);
        EXPECT_EQ (result.recording.albums.size(), 1);
    }

    // Extras that the JSON parser could not read safely are dropped whole.
    EXPECT_TRUE (readText (cases[3].text).recording.details.originalArtist.isEmpty());

    // An index below int's range is clamped to its minimum instead of wrapping.
    const auto index = readText (cases[4].text).recording.participants;
    ASSERT_EQ (index.size(), 1);
    EXPECT_EQ (index[0].index, std::numeric_limits<int>::min());
}

TEST (RinReader, ARefusedFileTellsItsCallerWhy)
{
    TemporaryHome home;
    const auto folder = home.folder();
    ScriptedDialogs::Installation dialogs;

    // Writes raw bytes, for text that is not valid UTF-8.
    auto bytesFile = [&folder] (const char* name, const std::string& bytes)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    };

    // The document followed by maxXmlFileSize spaces, so the file exceeds the limit by the length
    // of the document.
    const auto large = folder.getChildFile ("large.rin");
    {
        juce::FileOutputStream out (large);
        out << document ({});
        out << juce::String::repeatedString (" ", (int) XmlFileReader::maxXmlFileSize);
    }

    const auto good = writeText (folder, "good.rin", document ({}));

    // Replaces the four letters of "Main" with a byte sequence that is not valid UTF-8.
    auto withLatin1Name = [] (std::string text)
    {
        return text.replace (text.find ("Main<"), 4, "Bj\xf6rk");
    };
    // maxElementCount empty elements plus the root make one element more than the limit.
    const auto manyElements = juce::String (rootStart)
                            + juce::String::repeatedString ("<a/>", XmlFileReader::maxElementCount) + rootEnd;

    juce::MemoryOutputStream manyNames;
    manyNames << rootStart;
    // maxDifferentNames distinct element names, together with the root's own element and attribute
    // names, take the count of different names past the limit.
    for (int i = 0; i < XmlFileReader::maxDifferentNames; ++i)
        manyNames << "<n" << i << "/>";
    manyNames << rootEnd;

    struct Case { const char* name; juce::File file; juce::String reason; };
    // Each refusal gives the empty record and a reason sentence ending in a full stop; a document
    // with another root is refused as one this program cannot open.
    const Case cases[] = {
        { "missing",          folder.getChildFile ("none.rin"), "No such file or directory." },
        { "empty",            writeText (folder, "empty.rin", ""), "The file is empty." },
        { "a folder",         folder, "It is not a regular file." },
        { "too large",        large, "It is larger than 16 MiB." },
        { "document type",    writeText (folder, "dtd.rin", "<!DOCTYPE r><r/>"),
                              "The file holds a document type declaration, which is not accepted." },
        { "not well-formed",  writeText (folder, "bad.rin", document ({}).dropLastCharacters (3)),
                              "It is not a well-formed XML document." },
        { "invalid UTF-8",    bytesFile ("latin.rin", withLatin1Name (document ({}).toStdString())),
                              "It is not valid UTF-8 text." },
        { "too many elements", writeText (folder, "many.rin", manyElements),
                              "It holds more than " + juce::String (XmlFileReader::maxElementCount) + " elements." },
        { "too many names",   writeText (folder, "names.rin", manyNames.toString()),
                              "It holds more than " + juce::String (XmlFileReader::maxDifferentNames) + " different element and attribute names." },
        { "another document", writeText (folder, "other.rin", "<Other/>"),
                              "It is not a RIN document that this program can open." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String reason;
        const auto recording = readRinFile (c.file, &reason);
        EXPECT_TRUE (recording.albums.isEmpty());
        EXPECT_EQ (reason, c.reason);
    }

    // A file that may not be read says so, once.
    ASSERT_TRUE (folder.getChildFile ("locked").createDirectory());
    // A file with no permissions inside a read-only folder gives the system's "Permission denied."
    // as the reason.
    const auto secret = writeText (folder.getChildFile ("locked"), "secret.rin", document ({}));
    ASSERT_EQ (::chmod (secret.getFullPathName().toRawUTF8(), 0), 0);
    {
        ScopedReadOnlyFolder protect (secret.getParentDirectory());
        juce::String why;
        EXPECT_TRUE (readRinFile (secret, &why).albums.isEmpty());
        EXPECT_EQ (why, "Permission denied.");
    }
    ::chmod (secret.getFullPathName().toRawUTF8(), 0600);

    // A file declared in ISO-8859-1 is read in it.
    auto named = RinFixtures::typicalRecording();
    named.details.title = "TITLE-MARK";
    // The declaration is changed to ISO-8859-1 and the ten-character title mark is replaced with
    // raw bytes; the reader must decode them in the declared encoding, so the title matches the
    // same name given in UTF-8.
    auto latin1Text = RinWriter (named).toText().replace ("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"").toStdString();
    ASSERT_NE (latin1Text.find ("ISO-8859-1"), std::string::npos);
    latin1Text.replace (latin1Text.find ("TITLE-MARK"), 10, "Bj\xf6rk");
    {
        juce::String why;
        EXPECT_EQ (readRinFile (bytesFile ("declared.rin", latin1Text), &why).details.title,
                   juce::String::fromUTF8 ("Bj\xc3\xb6rk")) << why;
    }

    // A successful read empties a reason left over from an earlier call.
    juce::String reason = "left from before";
    EXPECT_EQ (readRinFile (good, &reason).albums.size(), 1);
    EXPECT_EQ (reason, "");
}

TEST (RinReader, TenThousandsOfSessionsMergeByVenueInOnePass)
{
    // Every third session is at a venue met before: those become session
    // types of that venue's studio.
    constexpr int sessionCount = 100000;
    juce::MemoryOutputStream sessions;

    // A session with i % 3 == 2 reuses the venue of session i - 2 and adds Mixing to it; for
    // example, session 2 joins Venue 0. So 100000 sessions give 100000 - 33333 = 66667 studios.
    // The last, Venue 99999, stands alone because 99999 % 3 is 0.
    for (int i = 0; i < sessionCount; ++i)
        sessions << "<Session><SessionType>" << (i % 3 == 2 ? "Mixing" : "Tracking") << "</SessionType><VenueName>Venue "
                 << (i % 3 == 2 ? i - 2 : i) << "</VenueName></Session>";

    const auto result = readText (document ({}, "<SessionList>" + sessions.toString() + "</SessionList>"));

    ASSERT_EQ (result.recording.albums.size(), 1);
    const auto& studios = result.recording.participants;
    ASSERT_EQ (studios.size(), sessionCount - sessionCount / 3);

    EXPECT_EQ (studios[0].name, "Venue 0");
    EXPECT_EQ (roleTexts (studios[0]), juce::StringArray ({ "Studio|Tracking", "Studio|Mixing" }));
    // Venue 1 gets no Mixing session, because only venues numbered i % 3 == 0 are reused.
    EXPECT_EQ (studios[1].name, "Venue 1");
    EXPECT_EQ (roleTexts (studios[1]), juce::StringArray ({ "Studio|Tracking" }));
    EXPECT_EQ (studios.getLast().name, "Venue " + juce::String (sessionCount - 1));
}

TEST (RinReader, ExtrasReadExactlyAsJucesJsonParserReadsThem)
{
    // What the extras held when every text went through JUCE's parser.
    auto juceReading = [] (const juce::String& text, const char* key) -> juce::String
    {
        const auto json = juce::JSON::parse (text);

        if (auto* object = json.getDynamicObject())
        {
            const auto& value = object->getProperty (key);
            // Only strings, numbers and booleans count; null, objects and arrays give empty text.
            if (value.isString() || value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
                return value.toString();
        }

        return {};
    };

    // Covers odd whitespace, trailing commas, repeated keys, escapes, single quotes, non-string
    // values, nested values, trailing text, unclosed objects, missing separators, multibyte text,
    // non-object roots, oversized numbers and empty text; whatever JUCE's parser makes of each is
    // the expected reading.
    const char* const texts[] = {
        R"({"isni": "I-1", "manager": " Kim ", "index": 3})",
        "{\n\t\"city\" :\r \"Bristol\" ,\f\"index\":007\v}",
        R"({"city": "A",})",
        R"({"city": "A", "city": "B", "index": 1, "index": "2"})",
        R"({"city": "A\"B", "notes": "line\nnext", "state": "\u00e9", "email": "a\/b"})",
        R"({'city': 'A'})",
        R"({"city": 'A', "state": "S"})",
        R"({"index": -4, "city": 1.5, "state": 2e3})",
        R"({"city": true, "state": null, "notes": false, "email": "e"})",
        R"({"city": {"a": 1}, "state": [1, 2], "email": "e"})",
        R"({"city": "A"} and then some)",
        R"({"city": "A")",
        R"({"city": "A" "state": "B"})",
        R"({"": "x", "city": "A"})",
        "\xc2\xa0{\"city\": \"A\"}",
        "{\"city\": \"Zo\xc3\xab \xe2\x99\xaa\", \"notes\": \"\xf0\x9d\x84\x9e\"}",
        R"(["city", "A"])",
        R"({})",
        R"({"index": 5])",
        R"({"index": 5x, "city": "A"})",
        R"({"index": 123456789012345678})",
        R"({"index": 2147483648, "city": 0})",
        R"("just a string")",
        R"({"city" "A"})",
        R"({, "city": "A"})",
        "",
        "   ",
    };

    for (const auto* text : texts)
    {
        SCOPED_TRACE (text);
        const auto json = juce::String::fromUTF8 (text);

        Participant read;
        applyParticipantExtras (json, read);

        Participant expected;
        expected.setIsni (juceReading (json, "isni"));
        expected.setManager (juceReading (json, "manager"));
        expected.setAttorney (juceReading (json, "attorney"));
        expected.setAddress2 (juceReading (json, "address2"));
        expected.setCity (juceReading (json, "city"));
        expected.setState (juceReading (json, "state"));
        expected.setPostCode (juceReading (json, "post_code"));
        expected.setEmail (juceReading (json, "email"));
        expected.setNotes (juceReading (json, "notes"));

        EXPECT_EQ (participantToFormFields (read), participantToFormFields (expected));
        // The index is JUCE's reading as a 64-bit number clamped into int's range, so both
        // 2147483648 and 123456789012345678 become the int maximum.
        const auto index = juceReading (json, "index").getLargeIntValue();
        EXPECT_EQ (read.index, (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                                   (juce::int64) std::numeric_limits<int>::max(), index));
    }
}

//==============================================================================
TEST (RinReader, CharactersOutsideTheBasicPlaneAndCarriageReturnsComeBackExactly)
{
    TemporaryHome home;
    // A note, an emoji, a CJK extension character, and line ends of each kind.
    const auto rare = juce::String::fromUTF8 ("\xf0\x9f\x8e\xb5 \xf0\x9f\x98\x80 \xf0\xa0\x80\x80");
    // Ordinary text around the rare characters, plus a lone carriage return, a carriage return
    // followed by a line feed, and a line feed.
    const auto text = "a " + rare + " b\rc\r\nd\ne";

    auto original = RinFixtures::typicalRecording();
    auto& d = original.details;
    // The same text goes into every kind of field: the details, the engineer's party fields and
    // the studio's fields held in session JSON.
    d.title = d.artistName = d.publicNotes = d.privateNotes = d.originalArtist = d.moods = d.releaseArtist = text;

    // Gives the position of the first participant with the category, or -1; the assertions below
    // keep -1 from being used as an index.
    auto positionOf = [] (const Recording& r, const char* category)
    {
        for (int i = 0; i < r.participants.size(); ++i)
            if (r.participants.getReference (i).role.category == category)
                return i;
        return -1;
    };

    ASSERT_GE (positionOf (original, "Engineer"), 0);
    ASSERT_GE (positionOf (original, "Studio"), 0);

    auto& engineer = original.participants.getReference (positionOf (original, "Engineer"));
    engineer.name = engineer.city = engineer.notes = text;

    auto& studio = original.participants.getReference (positionOf (original, "Studio"));
    studio.city = studio.notes = studio.manager = text;

    const auto file = home.folder().getChildFile ("rare.rin");
    ASSERT_TRUE (RinWriter (original).writeToFile (file));

    // Carriage returns stand in the file as references, so no reader takes
    // them for line ends.
    EXPECT_TRUE (file.loadFileAsString().contains ("b&#13;c&#13;\nd\ne"));

    const auto back = readRinFile (file);
    const auto& b = back.details;
    ASSERT_GE (positionOf (back, "Engineer"), 0);
    ASSERT_GE (positionOf (back, "Studio"), 0);
    const auto& backEngineer = back.participants.getReference (positionOf (back, "Engineer"));
    const auto& backStudio = back.participants.getReference (positionOf (back, "Studio"));

    struct Case { const char* field; juce::String actual; };
    const Case cases[] = {
        { "title", b.title }, { "artistName", b.artistName }, { "publicNotes", b.publicNotes },
        { "privateNotes", b.privateNotes }, { "originalArtist", b.originalArtist }, { "moods", b.moods },
        { "releaseArtist", b.releaseArtist },
        { "engineer's name", backEngineer.name }, { "engineer's city", backEngineer.city },
        { "engineer's notes", backEngineer.notes },
        { "studio's city", backStudio.city }, { "studio's notes", backStudio.notes },
        { "studio's manager", backStudio.manager },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        EXPECT_EQ (c.actual, text);
    }

    // A second save of what was read writes the same file.
    EXPECT_EQ (RinWriter (back).toText(), RinWriter (original).toText());
}

TEST (RinReader, PairedEscapesOfEarlierFilesReadAsOneCharacter)
{
    // Earlier versions wrote these fields as they are still written: a
    // character outside the basic plane as a pair of \u escapes.
    const auto recordingExtras = R"({"original_artist": "O\ud83c\udfb5", "public_notes": "\ud83d\ude00\ud840\udc00 pub",
                                     "private_notes": "priv\uD83C\uDFB5", "release_artist": "R\ud83c\udfb5",
                                     "recording_mood": "\ud83c\udfb5", "disc_number": "1"})";
    // The notes hold the first half of a pair with no second half.
    const auto studioExtras = R"({"city": "Bristol \ud83c\udfb5", "notes": "lone \ud83c half", "index": 1})";

    // The recording extras go in a Comment before PartyList, and the studio's extras go in its
    // session comment.
    const auto result = readText (document ({}, soundRecording ({}) + "<SessionList><Session><SessionType>Tracking</SessionType>"
                                                 "<VenueName>Blue</VenueName><Comment>" + juce::String (studioExtras)
                                                 + "</Comment></Session></SessionList>")
                                      .replace ("<PartyList>", "<Comment>" + juce::String (recordingExtras) + "</Comment><PartyList>"));

    const auto note = juce::String::fromUTF8 ("\xf0\x9f\x8e\xb5");
    const auto& d = result.recording.details;
    ASSERT_EQ (result.recording.participants.size(), 1);
    const auto& studio = result.recording.participants.getReference (0);

    struct Case { const char* field; juce::String actual, expected; };
    const Case cases[] = {
        { "originalArtist", d.originalArtist, "O" + note },
        { "publicNotes", d.publicNotes, juce::String::fromUTF8 ("\xf0\x9f\x98\x80\xf0\xa0\x80\x80 pub") },
        { "privateNotes", d.privateNotes, "priv" + note },
        { "releaseArtist", d.releaseArtist, "R" + note },
        { "moods", d.moods, note },
        { "studio's city", studio.city, "Bristol " + note },
        // Half of a pair on its own is no character; the writer drops it.
        { "studio's notes", RinWriter::withoutIllegalCharacters (studio.notes), "lone  half" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.field);
        EXPECT_EQ (c.actual, c.expected);
    }
}
