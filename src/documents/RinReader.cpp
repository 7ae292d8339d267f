#include "documents/RinReader.h"
#include "ui/Dialogs.h"
#include "documents/JsonGuard.h"
#include "documents/RinFormat.h"
#include "documents/XmlFileReader.h"
#include "model/Countries.h"
#include "model/RecordingFormats.h"
#include "model/RoleVocabulary.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace
{
    //==============================================================================
    /** The same as tagName.equalsIgnoreCase (name) for an ASCII name, which
        compares through towupper at every character: reading a record tests
        tens of thousands of tag names. Bytes of ASCII are compared here, and a
        tag that holds anything else goes to the full comparison. */
    bool tagNameMatches (const juce::String& tagName, const char* tag, const char* name)
    {
        auto asciiUpper = [] (unsigned char c) { return c >= 'a' && c <= 'z' ? (unsigned char) (c - 'a' + 'A') : c; };

        for (;; ++tag, ++name)
        {
            const auto t = (unsigned char) *tag;
            const auto n = (unsigned char) *name;

            if (t >= 0x80)
                return tagName.equalsIgnoreCase (name);

            if (t != n && asciiUpper (t) != asciiUpper (n))
                return false;

            if (t == 0)
                return true;
        }
    }

    inline bool tagNameIs (const juce::String& tagName, const char* name)
    {
        // Most tags differ from the name in their first letter: ASCII letters
        // that differ in more than their case bit never match.
        const auto* tag = tagName.getCharPointer().getAddress();
        const auto first = (unsigned char) *tag;

        if (first < 0x80 && (first | 0x20) != ((unsigned char) *name | 0x20))
            return false;

        return tagNameMatches (tagName, tag, name);
    }

    // Look-ups are case-insensitive on the whole tag name, prefix included. This
    // loop replaces XmlElement::getChildByName, which asserts on a case mismatch.
    const juce::XmlElement* findChild (const juce::XmlElement* parent, const char* name)
    {
        if (parent == nullptr)
            return nullptr;

        for (auto* child : parent->getChildIterator())
        {
            // A text element is the one with an empty tag name.
            const auto& tagName = child->getTagName();

            if (tagName.isNotEmpty() && tagNameIs (tagName, name))
                return child;
        }

        return nullptr;
    }

    const juce::XmlElement* find (const juce::XmlElement* element, std::initializer_list<const char*> path)
    {
        for (auto* name : path)
            element = findChild (element, name);

        return element;
    }

    /** The same text as getAllSubText, which builds it in a stream of a
        kilobyte even for an empty element: an element with no child or one
        text child, as nearly all of ours are, gives it directly. */
    juce::String textOf (const juce::XmlElement* element)
    {
        if (element == nullptr || element->isTextElement())
            return element != nullptr ? element->getAllSubText() : juce::String();

        auto* first = element->getFirstChildElement();
        if (first == nullptr)
            return {};

        if (first->getNextElement() == nullptr && first->isTextElement())
            return first->getText();

        return element->getAllSubText();
    }

    juce::String textAt (const juce::XmlElement* element, std::initializer_list<const char*> path)
    {
        return textOf (find (element, path));
    }

    const juce::XmlElement* nextElementAfter (const juce::XmlElement* element)
    {
        auto* next = element->getNextElement();
        while (next != nullptr && next->isTextElement())
            next = next->getNextElement();

        return next;
    }

    /** The child elements in document order, whatever their names. */
    juce::Array<const juce::XmlElement*> childElementsOf (const juce::XmlElement* parent)
    {
        juce::Array<const juce::XmlElement*> children;

        if (parent != nullptr)
            for (auto* child : parent->getChildIterator())
                if (! child->isTextElement())
                    children.add (child);

        return children;
    }

    //==============================================================================
    /** An optional sign and the digits at the start, after white space; 0 when
        there are none. Clamped, so that no text can overflow. */
    int leadingInteger (const juce::String& text)
    {
        auto p = text.getCharPointer();
        while (p.isWhitespace())
            ++p;

        const bool negative = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;

        juce::int64 value = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            value = juce::jmin ((juce::int64) std::numeric_limits<int>::max() + 1, value * 10 + (*p - '0'));

        value = negative ? -value : value;
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(),
                                   value);
    }

    juce::String twoDigits (int value)
    {
        return juce::String (value).paddedLeft ('0', 2);
    }

    /** Reads the form of JSON object that our files hold (members whose values
        are strings without escapes or whole numbers) exactly as JUCE's parser
        reads it, without its objects and identifiers: files hold one such
        object per session. False for anything else, which JUCE's parser then
        reads. */
    bool readPlainJsonObject (const char* p, JsonMembers& members)
    {
        // The white space of JUCE's parser, for the ASCII that is all we take.
        auto isSpace = [] (char c) { return c == ' ' || (c >= 9 && c <= 13); };
        auto skipSpace = [&p, &isSpace] { while (isSpace (*p)) ++p; };

        // A string without escapes, p at its opening quote.
        auto readString = [&p] (juce::String& text)
        {
            const auto* start = ++p;

            for (; *p != '"'; ++p)
                if (*p == 0 || *p == '\\')
                    return false;

            text = juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (p));
            ++p;
            return true;
        };

        skipSpace();
        if (*p != '{')
            return false;

        for (++p;;)
        {
            skipSpace();
            if (*p == '}')
                return true;

            juce::String name, value;
            if (*p != '"' || ! readString (name) || name.isEmpty())
                return false;

            skipSpace();
            if (*p != ':')
                return false;

            ++p;
            skipSpace();

            if (*p == '"')
            {
                if (! readString (value))
                    return false;
            }
            else if (*p >= '0' && *p <= '9')
            {
                juce::int64 number = 0;

                for (int digits = 1; *p >= '0' && *p <= '9'; ++p, ++digits)
                {
                    if (digits > 18)
                        return false;

                    number = number * 10 + (*p - '0');
                }

                if (! (isSpace (*p) || *p == ',' || *p == '}'))
                    return false;

                value = juce::String (number);
            }
            else
            {
                return false;
            }

            members.emplace_back (std::move (name), std::move (value));

            skipSpace();
            if (*p == ',')
                ++p;
            else if (*p != '}')
                return false;
        }
    }

    /** JSON writes a character outside the basic plane (an emoji, many CJK
        extensions) as a pair of \u escapes, as our own writer does, and JUCE's
        parser reads each half as a character of its own: the halves are
        joined again here. A half without its partner stays as it is. */
    juce::String withSurrogatePairsJoined (const juce::String& text)
    {
        auto isHigh = [] (juce::juce_wchar c) { return c >= 0xd800 && c <= 0xdbff; };
        auto isLow  = [] (juce::juce_wchar c) { return c >= 0xdc00 && c <= 0xdfff; };

        auto p = text.getCharPointer();

        while (! p.isEmpty() && ! isHigh (*p))
            ++p;

        if (p.isEmpty())
            return text;

        juce::String joined;
        joined.preallocateBytes (text.getNumBytesAsUTF8());

        for (auto q = text.getCharPointer(); ! q.isEmpty();)
        {
            auto c = q.getAndAdvance();

            if (isHigh (c) && isLow (*q))
                c = 0x10000 + ((c - 0xd800) << 10) + (q.getAndAdvance() - 0xdc00);

            joined += c;
        }

        return joined;
    }

    /** The members of the JSON object of a text that hold a string or a number,
        as texts; none for text that is not such an object. */
    JsonMembers parseJson (const juce::String& text)
    {
        JsonMembers members;

        if (text.isEmpty() || JsonGuard::check (text).failed())
            return members;

        if (readPlainJsonObject (text.toRawUTF8(), members))
            return members;

        members.clear();
        const auto json = juce::JSON::parse (text);

        if (auto* object = json.getDynamicObject())
            for (const auto& property : object->getProperties())
                if (property.value.isString() || property.value.isInt() || property.value.isInt64()
                     || property.value.isDouble() || property.value.isBool())
                    members.emplace_back (property.name.toString(), withSurrogatePairsJoined (property.value.toString()));

        return members;
    }

    /** The text of one member; empty when there is none. A name given twice
        keeps its last value, as JUCE's parser does. */
    juce::String jsonText (const JsonMembers& members, const char* key)
    {
        for (auto member = members.rbegin(); member != members.rend(); ++member)
            if (member->first == key)
                return member->second;

        return {};
    }

    //==============================================================================
    /** The value of a label of a packed text, up to the label that follows it.
        The labels are ASCII, so they are found among the UTF-8 bytes. */
    juce::String packedValue (const juce::String& packed, const char* label, const char* nextLabel)
    {
        const auto* text = packed.toRawUTF8();
        const auto* start = std::strstr (text, label);
        if (start == nullptr)
            return {};

        const auto* valueStart = start + std::strlen (label);
        const auto* end = nextLabel != nullptr ? std::strstr (valueStart, nextLabel) : nullptr;

        if (end == nullptr)
            end = valueStart + std::strlen (valueStart);

        // Most values are empty: those share the empty text.
        if (end == valueStart)
            return {};

        return juce::String (juce::CharPointer_UTF8 (valueStart), juce::CharPointer_UTF8 (end));
    }

    juce::String formatOfFileType (const juce::String& fileType)
    {
        if (fileType == "WavFile")
            return "PCM(WAV)";

        if (fileType == "DsdFile")
            return "DSD";

        if (fileType == "AnaFile")
            return "Analog";

        return {};
    }

    struct ReleaseParts
    {
        juce::String title, upc, grid;
    };

    /** Splits "Release:" title ",UPC:" upc ",GRid:" grid at its labels, so a
        title with commas keeps its UPC and GRid; texts without both labels are
        split at commas. */
    ReleaseParts splitReleaseComment (const juce::String& comment)
    {
        const auto gridLabel = comment.lastIndexOf (",GRid:");
        const auto upcLabel = gridLabel >= 0 ? comment.substring (0, gridLabel).lastIndexOf (",UPC:") : -1;

        if (upcLabel >= 0)
            return { comment.substring (0, upcLabel).fromFirstOccurrenceOf (":", false, false),
                     comment.substring (upcLabel + 5, gridLabel),
                     comment.substring (gridLabel + 6) };

        return { comment.upToFirstOccurrenceOf (",", false, false)
                        .fromFirstOccurrenceOf (":", false, false),
                 comment.fromFirstOccurrenceOf (",", false, false)
                        .upToFirstOccurrenceOf (",", false, false)
                        .fromFirstOccurrenceOf (":", false, false),
                 comment.fromLastOccurrenceOf (",", false, false)
                        .fromFirstOccurrenceOf (":", false, false) };
    }

    /** "PT" hours "H" minutes "M" seconds "S" as hh:mm:ss: every "P" and "T"
        is removed, then each number is the leading integer of the text before
        its designator. A designator that is missing reads as 0. */
    juce::String durationFromPeriod (const juce::String& period)
    {
        if (period.isEmpty())
            return {};

        auto rest = period.removeCharacters ("PT");

        auto takeNumber = [&rest] (juce::juce_wchar designator)
        {
            const auto position = rest.indexOfChar (designator);
            if (position < 0)
                return 0;

            const auto value = leadingInteger (rest.substring (0, position));
            rest = rest.substring (position + 1);
            return value;
        };

        const auto hours = takeNumber ('H');
        const auto minutes = takeNumber ('M');
        const auto seconds = takeNumber ('S');
        return twoDigits (hours) + ":" + twoDigits (minutes) + ":" + twoDigits (seconds);
    }

    /** Which of the two files an entry of FileList describes, by its reference
        or its comment; unknown when it says neither. */
    enum class FileRole { unknown, source, mix };

    FileRole roleOfFile (const juce::XmlElement* file)
    {
        const auto reference = textAt (file, { "FileReference" });
        if (reference == "F1") return FileRole::source;
        if (reference == "F2") return FileRole::mix;

        const auto comment = textAt (file, { "Comment" });
        if (comment == "OriginalSourceFormat") return FileRole::source;
        if (comment == "FinalMixFormat") return FileRole::mix;

        return FileRole::unknown;
    }

    /** The file of the given role; an unmarked entry at the role's position
        (first for the source, second for the final mix) when none is marked. */
    const juce::XmlElement* fileWithRole (const juce::XmlElement* fileList, FileRole wanted)
    {
        const auto files = childElementsOf (fileList);

        for (auto* file : files)
            if (roleOfFile (file) == wanted)
                return file;

        const int position = wanted == FileRole::source ? 0 : 1;
        if (position < files.size() && roleOfFile (files[position]) == FileRole::unknown)
            return files[position];

        return nullptr;
    }

    //==============================================================================
    Participant readParty (const juce::XmlElement& party)
    {
        Participant p;
        p.setName (textAt (&party, { "PartyName", "FullName" }));
        p.setIsni (textAt (&party, { "PartyId", "ISNI" }));

        const auto* address = findChild (&party, "PostalAddress");
        if (const auto* firstLine = findChild (address, "PostalAddressLine"))
        {
            p.setAddress1 (textOf (firstLine));

            const auto* next = nextElementAfter (firstLine);
            if (next != nullptr && tagNameIs (next->getTagName(), "PostalAddressLine"))
                p.setAddress2 (textOf (next));
        }

        p.setCity (textAt (address, { "CityName" }));
        p.setState (textAt (address, { "DistrictName" }));
        p.setPostCode (textAt (address, { "PostCode" }));
        p.setCountry (countryNameForCode (textAt (address, { "TerritoryCode" })));

        juce::StringArray organisations;
        for (auto* society = findChild (&party, "AuthorsSociety");
             society != nullptr && tagNameIs (society->getTagName(), "AuthorsSociety");
             society = nextElementAfter (society))
        {
            organisations.add (textAt (society, { "CompanyName" }));
        }
        p.setRightsOrganization (organisations.joinIntoString (","));

        p.setEmail (textAt (&party, { "EmailAddress" }));
        p.setIpiCae (textAt (&party, { "PartyId", "IpiNameNumber" }));
        p.setPublisher (textAt (&party, { "Publisher", "CompanyName" }));
        p.setBirthDate (textAt (&party, { "DateAndPlaceOfBirth" }));

        const auto packed = textAt (&party, { "PartyId", "ProprietaryId" });
        p.setAppleArtistId (packedValue (packed, "AppleArtistID:", ",Date:"));
        p.setParticipationDate (packedValue (packed, ",Date:", ",Manager:"));
        p.setManager (packedValue (packed, ",Manager:", ",Attorney:"));
        p.setAttorney (packedValue (packed, ",Attorney:", ",Notes:"));
        p.setNotes (packedValue (packed, ",Notes:", ",Index:"));
        p.index = leadingInteger (packedValue (packed, ",Index:", nullptr));
        return p;
    }
}

//==============================================================================
Recording readRinFileQuietly (const juce::File& file, RinReadNotes& notes)
{
    Recording result;
    notes = {};

    try
    {
        const RinReader reader (file);
        result = reader.buildRecording();
        notes.irregularRoot = reader.hasIrregularRoot();
        notes.originUnknown = reader.isOriginUnknown();
        notes.bytes = reader.getBytesParsed();

        if (result.albums.isEmpty())
            notes.failureReason = RinReader::notRinDocumentText;
    }
    catch (const std::exception& e)
    {
        // Any failure gives the empty record: no partial record ever
        // escapes, and the reason goes to a caller that asked for it.
        notes.failureReason = juce::String::fromUTF8 (e.what());
    }

    return result;
}

Recording readRinFile (const juce::File& file, juce::String* failureReason)
{
    RinReadNotes notes;
    auto result = readRinFileQuietly (file, notes);

    if (failureReason != nullptr)
        *failureReason = notes.failureReason;

    return result;
}

void showReadAlerts (const RinReadNotes& notes)
{
    if (notes.irregularRoot)
        showMessage (Dialogs::Icon::NoIcon, RinReader::invalidRinTitle, RinReader::invalidRinText);

    if (notes.originUnknown)
        showWarningMessage (RinReader::originUnknownTitle, RinReader::originUnknownText);
}

//==============================================================================
namespace
{
    std::unique_ptr<juce::XmlElement> readDocument (const juce::File& file, FileDigest& bytesParsed)
    {
        juce::String reason;
        auto document = XmlFileReader::read (file, &reason, XmlFileReader::maxXmlFileSize, &bytesParsed);

        if (document == nullptr)
            throw std::runtime_error (reason.toStdString());

        return document;
    }
}

RinReader::RinReader (const juce::File& file)
    : root (readDocument (file, bytesParsed))
{
    status = validate();
    readExtras();
}

RinReader::~RinReader() = default;

float RinReader::validate()
{
    // A root of another kind is refused, so that no caller can later write a
    // RIN document over a foreign XML file that it mistook for one.
    isForeignDocument = root->getTagNameWithoutNamespace() != RinFormat::rootLocalName;

    irregularRoot = root->getTagName() != RinFormat::rootTagName;

    auto result = root->getStringAttribute ("SchemaVersionId") == RinFormat::schemaVersionId ? 1.0f : 0.0f;

    const auto* identifier = find (root.get(), { "PartyList", "Party", "PartyId", "ProprietaryId" });
    const auto origin = identifier != nullptr && identifier->getNumAttributes() > 0 ? identifier->getAttributeValue (0)
                                                                                     : juce::String();
    originUnknown = origin != originPartyId;

    if (textOf (identifier) == "Main Artist")
        result = 0.9f;

    return result;
}

void RinReader::readExtras()
{
    extras = parseJson (textAt (root.get(), { "Comment" }));
}

Recording RinReader::buildRecording() const
{
    if (isForeignDocument || status == 0.9f)
        return {};

    Recording recording;
    recording.details = readRecordingDetails();
    recording.participants = readParticipants();
    recording.equipment = readEquipment();
    recording.albums.add (albumFromDetails (recording.details));
    return recording;
}

//==============================================================================
RecordingDetails RinReader::readRecordingDetails() const
{
    const auto* work = find (root.get(), { "MusicalWorkList", "MusicalWork", "MusicalWorkId" });
    const auto* sound = find (root.get(), { "ResourceList", "SoundRecording" });
    const auto* source = sourceFile();
    const auto* mix = mixFile();
    const auto release = splitReleaseComment (textAt (sound, { "Comment" }));

    RecordingDetails d;
    d.artistName = readMainArtistName().trim();
    d.title = textAt (sound, { "Title", "TitleText" }).trim();
    d.isrc = textAt (sound, { "SoundRecordingId", "ISRC" }).trim();
    d.iswc = textAt (work, { "ISWC" }).trim();

    // Older files hold the mistyped "174.4"; it always means 176.4 kHz.
    d.setSourceFormat (readSourceFormat());
    d.setSourceSampleRate (normalisedSampleRateLabel (textAt (source, { "SamplingRate" })));
    d.setSourceBitDepth (textAt (source, { "BitDepth" }));
    d.setMixFormat (readMixFormat());
    d.setMixSampleRate (normalisedSampleRateLabel (textAt (mix, { "SamplingRate" })));
    d.setMixBitDepth (textAt (mix, { "BitDepth" }));

    d.setContainsSamples (textAt (sound, { "ContainsSamples" }));
    d.setReleaseTitle (release.title);
    d.setReleaseArtist (readExtraText ("release_artist"));
    d.setReleaseGenre (textAt (sound, { "Genre", "SubGenre" }));
    d.setReleaseDate (readExtraText ("release_date"));
    d.discNumber = readExtraText ("disc_number");
    d.trackNumber = textAt (sound, { "SequenceNumber" });
    d.setGenre (textAt (sound, { "Genre", "GenreText" }));
    d.setMoods (readExtraText ("recording_mood"));
    d.setUpc (release.upc);
    d.setCatalogId (textAt (work, { "ComposerCatalogNumber" }));
    d.setGrid (release.grid);
    d.setIsExplicit (textAt (sound, { "ParentalWarningType" }));
    d.setRecordLabel (readRecordLabelName());
    d.setTimeSignature (textAt (sound, { "TimeSignature" }));
    d.setKeySignature (textAt (sound, { "KeySignature" }));
    d.setOriginalArtist (readExtraText ("original_artist"));
    d.setPublicNotes (readExtraText ("public_notes"));
    d.setPrivateNotes (readExtraText ("private_notes"));
    d.setDuration (readDuration());
    d.setTempo (textAt (sound, { "Tempo" }));
    d.setDateMastered (textAt (sound, { "MasteredDate" }));
    return d;
}

juce::Array<Participant> RinReader::readParticipants() const
{
    PartyMap parties;

    for (auto* party : childElementsOf (findChild (root.get(), "PartyList")))
    {
        const auto reference = textAt (party, { "PartyReference" });
        if (reference == RinFormat::mainArtistReference || reference == RinFormat::recordLabelReference)
            continue;

        parties.emplace (reference, readParty (*party));
    }

    for (auto* element : childElementsOf (find (root.get(), { "ResourceList", "SoundRecording" })))
    {
        if (! tagNameIs (element->getTagName(), "ContributorReference"))
            continue;

        const auto role = textAt (element, { "Role" });
        const auto instrument = textAt (element, { "InstrumentType" });
        const auto entry = toUserFacing (instrument.isNotEmpty() ? instrument : role, {});

        auto& participant = parties[textAt (element, { "SoundRecordingContributorReference" })];

        if (participant.role.role.isEmpty())
            participant.role = entry;
        else
            participant.additionalRoles.add (entry);
    }

    auto sessions = readSessions();

    juce::Array<Participant> participants;
    participants.ensureStorageAllocated ((int) parties.size() + sessions.size());

    for (auto& party : parties)
        participants.add (std::move (party.second));

    for (auto& session : sessions)
        participants.add (std::move (session));

    sortParticipantsByIndex (participants.begin(), participants.end());

    return participants;
}

juce::Array<Participant> RinReader::readSessions() const
{
    juce::Array<Participant> studios;

    // Sessions at one venue come back as one studio with several session
    // types; the look-up by venue keeps a long list linear.
    juce::HashMap<juce::String, int> studioOfVenue;

    for (auto* element : childElementsOf (findChild (root.get(), "SessionList")))
    {
        auto session = readSession (*element);

        if (studioOfVenue.contains (session.name))
        {
            studios.getReference (studioOfVenue[session.name]).additionalRoles.add (session.role);
            continue;
        }

        studioOfVenue.set (session.name, studios.size());
        studios.add (std::move (session));
    }

    return studios;
}

juce::StringArray RinReader::readEquipment() const
{
    juce::StringArray names;

    for (auto* item : childElementsOf (findChild (root.get(), "EquipmentList")))
        names.add (textAt (item, { "EquipmentName" }));

    return names;
}

juce::String RinReader::readPartyNameFor (const juce::String& reference) const
{
    juce::String name;

    for (auto* party : childElementsOf (findChild (root.get(), "PartyList")))
        if (textAt (party, { "PartyReference" }) == reference)
            name = textAt (party, { "PartyName", "FullName" });

    return name;
}

juce::String RinReader::readMainArtistName() const
{
    return readPartyNameFor (textAt (root.get(), { "ResourceList", "SoundRecording", "MainArtist" }));
}

juce::String RinReader::readRecordLabelName() const
{
    return readPartyNameFor (textAt (root.get(), { "ProjectList", "Project", "Label" }));
}

const juce::XmlElement* RinReader::sourceFile() const
{
    return fileWithRole (findChild (root.get(), "FileList"), FileRole::source);
}

const juce::XmlElement* RinReader::mixFile() const
{
    return fileWithRole (findChild (root.get(), "FileList"), FileRole::mix);
}

juce::String RinReader::readSourceFormat() const
{
    return formatOfFileType (textAt (sourceFile(), { "FileType" }));
}

juce::String RinReader::readMixFormat() const
{
    return formatOfFileType (textAt (mixFile(), { "FileType" }));
}

juce::String RinReader::readDuration() const
{
    return durationFromPeriod (textAt (root.get(), { "ResourceList", "SoundRecording", "Duration" }));
}

juce::String RinReader::readExtraText (const char* key) const
{
    return jsonText (extras, key);
}

//==============================================================================
Participant readSession (const juce::XmlElement& session)
{
    Participant p;
    p.role = toUserFacing (textAt (&session, { "SessionType" }), RoleCategories::studio);
    p.setParticipationDate (RinFormat::dateOfStartDateTime (textAt (&session, { "StartDateTime" })));
    p.setName (textAt (&session, { "VenueName" }));
    p.setAddress1 (textAt (&session, { "VenueAddress" }));
    p.setCountry (countryNameForCode (textAt (&session, { "TerritoryCode" })));
    applyParticipantExtras (textAt (&session, { "Comment" }), p);
    return p;
}

void applyParticipantExtras (const juce::String& jsonTextToRead, Participant& target)
{
    const auto json = parseJson (jsonTextToRead);

    target.setIsni (jsonText (json, "isni"));
    target.setManager (jsonText (json, "manager"));
    target.setAttorney (jsonText (json, "attorney"));
    target.setAddress2 (jsonText (json, "address2"));
    target.setCity (jsonText (json, "city"));
    target.setState (jsonText (json, "state"));
    target.setPostCode (jsonText (json, "post_code"));
    target.setEmail (jsonText (json, "email"));
    target.setNotes (jsonText (json, "notes"));
    target.index = leadingInteger (jsonText (json, "index"));
}

Album albumFromDetails (const RecordingDetails& details)
{
    Album album;
    album.albumTitle = details.releaseTitle.trim();
    album.artistName = (details.releaseArtist.isNotEmpty() ? details.releaseArtist : details.artistName).trim();
    album.releaseDate = details.releaseDate;
    album.trackNumber = details.trackNumber;
    album.discNumber = details.discNumber;
    album.setUpcEan (details.upc);
    album.setCatalogId (details.catalogId);
    return album;
}
