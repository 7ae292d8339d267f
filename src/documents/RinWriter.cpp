#include "documents/RinWriter.h"
#include "documents/RinFormat.h"
#include "documents/XmlFileWriter.h"
#include "model/Countries.h"
#include "model/RecordingFormats.h"
#include "model/RoleVocabulary.h"

namespace
{
    /** Gathers new children for the end of a parent and attaches them in one
        go. JUCE walks the whole child list on every append, which made long
        lists quadratic; prepending takes constant time, so the parent's list
        is rebuilt from the front instead. */
    class ChildAppender
    {
    public:
        explicit ChildAppender (juce::XmlElement& parentToFill) : parent (parentToFill) {}
        // Children are attached only here, so a parent does not show them until the appender is
        // destroyed; callers scope it so that this happens before anything else is added to the
        // same parent.
        ~ChildAppender() { attach(); }

        juce::XmlElement& add (const juce::String& tag)
        {
            return add (std::make_unique<juce::XmlElement> (tag));
        }

        // The child stays owned by the vector until attach, so the returned reference can be
        // filled in after it is added.
        juce::XmlElement& add (std::unique_ptr<juce::XmlElement> child)
        {
            children.push_back (std::move (child));
            return *children.back();
        }

    private:
        // Unlinks the existing children without deleting them, then prepends the new children last
        // to first and the old ones last to first. The final order is old children followed by new
        // ones, each in their original order. Example: existing [A, B] and added [C, D] give C, D
        // and then A, B prepended in reverse, which yields A, B, C, D.
        void attach()
        {
            std::vector<juce::XmlElement*> existing;

            while (auto* first = parent.getFirstChildElement())
            {
                parent.removeChildElement (first, false);
                existing.push_back (first);
            }

            for (auto child = children.rbegin(); child != children.rend(); ++child)
                parent.prependChildElement (child->release());

            for (auto child = existing.rbegin(); child != existing.rend(); ++child)
                parent.prependChildElement (*child);
        }

        juce::XmlElement& parent;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    /** Stands in the document for a carriage return in a text, which an XML
        reader would take for a line end; it is written as "&#13;", which
        reads back as the carriage return itself. No text holds it otherwise:
        XML cannot carry it, so withoutIllegalCharacters removes it. */
    constexpr juce::juce_wchar carriageReturnStandIn = 0xffff;

    /** Appends a child that holds one text node, also when the text is empty. */
    juce::XmlElement& addText (juce::XmlElement& parent, const juce::String& tag, const juce::String& text)
    {
        auto* element = parent.createNewChildElement (tag);
        element->addTextElement (RinWriter::withoutIllegalCharacters (text).replaceCharacter ('\r', carriageReturnStandIn));
        return *element;
    }

    /** The same for the JSON of a comment, whose carriage returns are line
        ends between its members and stay as they are; those of its strings
        are escapes. */
    juce::XmlElement& addJson (juce::XmlElement& parent, const juce::String& json)
    {
        auto* element = parent.createNewChildElement ("Comment");
        element->addTextElement (RinWriter::withoutIllegalCharacters (json));
        return *element;
    }

    juce::XmlElement& addProprietaryId (juce::XmlElement& parent, const juce::String& text)
    {
        auto& element = addText (parent, "ProprietaryId", text);
        element.setAttribute ("Namespace", originPartyId);
        return element;
    }

    bool isDigitsOnly (const juce::String& text)
    {
        // An empty text is not digits-only, so an empty track number writes no SequenceNumber.
        return text.isNotEmpty() && text.containsOnly ("0123456789");
    }

    bool isRoleCategory (const juce::String& category)
    {
        return category == RoleCategories::engineer
            || category == RoleCategories::production
            || category == RoleCategories::contributor
            || category == RoleCategories::organization;
    }

    bool isStudio (const Participant& participant)
    {
        return participant.role.category == RoleCategories::studio;
    }

    /** Splits at every comma, keeping empty pieces, so the reader's join gives
        the same text back. */
    juce::StringArray splitAtCommas (const juce::String& text)
    {
        // Example: "ASCAP,,BMI" gives "ASCAP", "" and "BMI", and an empty text gives one empty
        // piece.
        juce::StringArray pieces;
        auto rest = text;

        for (;;)
        {
            const auto comma = rest.indexOfChar (',');
            if (comma < 0)
                break;

            pieces.add (rest.substring (0, comma));
            rest = rest.substring (comma + 1);
        }

        pieces.add (rest);
        return pieces;
    }

    juce::String fileTypeOf (const juce::String& format)
    {
        // Any format other than these two exact labels, including an empty one, is written as
        // "AnaFile".
        if (format == "PCM(WAV)")
            return "WavFile";

        if (format == "DSD")
            return "DsdFile";

        return "AnaFile";
    }

    juce::String packedIdentifier (const Participant& p)
    {
        // The values are joined without escaping. Example: appleArtistId "42", with other fields
        // empty and index 3, gives "AppleArtistID:42,Date:,Manager:,Attorney:,Notes:,Index:3".
        return "AppleArtistID:" + p.appleArtistId
             + ",Date:" + p.participationDate
             + ",Manager:" + p.manager
             + ",Attorney:" + p.attorney
             + ",Notes:" + p.notes
             + ",Index:" + juce::String (p.index);
    }

    juce::String jsonText (juce::DynamicObject::Ptr object)
    {
        // false asks JUCE for multi-line output, which gives the line ends between members that
        // addJson keeps.
        return juce::JSON::toString (juce::var (object.get()), false);
    }
}

//==============================================================================
RinWriter::RinWriter (const Recording& recording)
    : root (std::make_unique<juce::XmlElement> (RinFormat::rootTagName)),
      details (recording.details),
      participants (recording.participants),
      equipment (recording.equipment)
{
    root->setAttribute ("xmlns:rin", RinFormat::namespaceUri);
    root->setAttribute ("xmlns:xsi", RinFormat::schemaInstanceUri);
    root->setAttribute ("xsi:schemaLocation", juce::String (RinFormat::namespaceUri) + " " + RinFormat::schemaFileUri);
    root->setAttribute ("SchemaVersionId", RinFormat::schemaVersionId);
    root->setAttribute ("LanguageAndScriptCode", RinFormat::languageAndScript);

    // The whole document is built here, so writeToFile and toText only serialise the finished tree
    // and may be called any number of times.
    buildDocument();
}

RinWriter::~RinWriter() = default;

juce::XmlElement::TextFormat RinWriter::textFormat()
{
    juce::XmlElement::TextFormat format;
    // Setting a custom encoding makes JUCE name UTF-8 in the XML declaration.
    format.customEncoding = "UTF-8";
    format.lineWrapLength = RinFormat::lineWrapLength;
    return format;
}

juce::Result RinWriter::writeToFile (const juce::File& file, FileDigest* bytesWritten) const
{
    return XmlFileWriter::write (*root, file, textFormat(), XmlFileWriter::Access::shared, carriageReturnStandIn,
                                 XmlFileReader::maxXmlFileSize, bytesWritten);
}

juce::String RinWriter::toText() const
{
    return XmlFileWriter::toText (*root, textFormat(), carriageReturnStandIn);
}

juce::String RinWriter::withoutIllegalCharacters (const juce::String& text)
{
    auto isXmlCharacter = [] (juce::juce_wchar c)
    {
        // Allowed: tab, line feed, carriage return, printable ASCII, and the Unicode ranges that
        // exclude DEL and C1 controls (0x7f–0x9f), surrogates, and 0xfffe–0xffff.
        return c == '\t' || c == '\n' || c == '\r'
            || (c >= 0x20 && c < 0x7f)
            || (c >= 0xa0 && c <= 0xd7ff)
            || (c >= 0xe000 && c <= 0xfffd)
            || (c >= 0x10000 && c <= 0x10ffff);
    };

    // Fast path: when every character is allowed, the text is returned unchanged and nothing is
    // copied.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (isXmlCharacter (*p))
            continue;

        juce::String cleaned;
        // The input's UTF-8 size is an upper bound for the result, so appending never reallocates.
        // Rebuilding restarts from the first character; example: "a\x01b" becomes "ab".
        cleaned.preallocateBytes (text.getNumBytesAsUTF8());

        for (auto q = text.getCharPointer(); ! q.isEmpty(); ++q)
            if (isXmlCharacter (*q))
                cleaned += *q;

        return cleaned;
    }

    return text;
}

juce::String RinWriter::contributorReference (int position)
{
    // The offset is added to the participant's position in the whole list, studios included.
    // Position 0 gives "P-00003" and position 7 gives "P-000010", so the digit count grows, and
    // skipped studios leave gaps.
    return "P-0000" + juce::String (position + 3);
}

//==============================================================================
void RinWriter::buildDocument()
{
    // The extras JSON comes first and so becomes the root's first child.
    addJson (*root, recordingExtrasToJson());
    // Must run before writeRecordLabelParty, because it creates the PartyList that partyList()
    // then finds.
    writeMainArtistParty();
    writeRecordLabelParty();
    // Contributors must be written after writeResourceList, since soundRecording() finds the
    // SoundRecording that step creates.
    writeParticipantParties();
    writeResourceList();
    writeContributors();
    writeSoundRecordingDetails();
}

juce::String RinWriter::recordingExtrasToJson() const
{
    juce::DynamicObject::Ptr extras (new juce::DynamicObject());
    // Each value is cleaned before JSON encoding, and the whole JSON text is cleaned again in
    // addJson.
    extras->setProperty ("original_artist", withoutIllegalCharacters (details.originalArtist));
    extras->setProperty ("public_notes", withoutIllegalCharacters (details.publicNotes));
    extras->setProperty ("private_notes", withoutIllegalCharacters (details.privateNotes));
    extras->setProperty ("release_date", withoutIllegalCharacters (details.releaseDate));
    extras->setProperty ("release_artist", withoutIllegalCharacters (details.releaseArtist));
    extras->setProperty ("disc_number", withoutIllegalCharacters (details.discNumber));
    extras->setProperty ("recording_mood", withoutIllegalCharacters (details.moods));
    return jsonText (extras);
}

juce::String RinWriter::participantExtrasToJson (const Participant& participant)
{
    juce::DynamicObject::Ptr extras (new juce::DynamicObject());
    extras->setProperty ("isni", withoutIllegalCharacters (participant.isni));
    extras->setProperty ("manager", withoutIllegalCharacters (participant.manager));
    extras->setProperty ("attorney", withoutIllegalCharacters (participant.attorney));
    extras->setProperty ("address2", withoutIllegalCharacters (participant.address2));
    extras->setProperty ("city", withoutIllegalCharacters (participant.city));
    extras->setProperty ("state", withoutIllegalCharacters (participant.state));
    extras->setProperty ("post_code", withoutIllegalCharacters (participant.postCode));
    extras->setProperty ("email", withoutIllegalCharacters (participant.email));
    extras->setProperty ("notes", withoutIllegalCharacters (participant.notes));
    // Index is stored as a number, not text. With the nine strings that makes ten members, the
    // same count that applyParticipantExtras sets on reading.
    extras->setProperty ("index", participant.index);
    return jsonText (extras);
}

juce::XmlElement& RinWriter::partyList()
{
    // Returns the first PartyList when there is one; a second is never made through this path.
    if (auto* list = root->getChildByName ("PartyList"))
        return *list;

    return *root->createNewChildElement ("PartyList");
}

juce::XmlElement& RinWriter::soundRecording()
{
    auto* resources = root->getChildByName ("ResourceList");
    if (resources == nullptr)
        resources = root->createNewChildElement ("ResourceList");

    if (auto* recording = resources->getChildByName ("SoundRecording"))
        return *recording;

    return *resources->createNewChildElement ("SoundRecording");
}

void RinWriter::writeMainArtistParty()
{
    // Creates the PartyList directly, not through partyList(). Called anywhere other than first,
    // it would add a second list.
    auto& party = *root->createNewChildElement ("PartyList")->createNewChildElement ("Party");
    addProprietaryId (*party.createNewChildElement ("PartyId"), "MainArtist");
    addText (party, "PartyReference", RinFormat::mainArtistReference);
    addText (*party.createNewChildElement ("PartyName"), "FullName", details.artistName);
    addText (party, "IsOrganization", "false");
}

void RinWriter::writeRecordLabelParty()
{
    auto& party = *partyList().createNewChildElement ("Party");
    addProprietaryId (*party.createNewChildElement ("PartyId"), "RecordLabel");
    addText (party, "PartyReference", RinFormat::recordLabelReference);
    addText (*party.createNewChildElement ("PartyName"), "FullName", details.recordLabel);
    addText (party, "IsOrganization", "true");
}

void RinWriter::writeParticipantParties()
{
    // Parties are gathered and attached together when this function returns, after the two fixed
    // parties already in the list.
    ChildAppender list (partyList());

    for (int k = 0; k < participants.size(); ++k)
    {
        const auto& p = participants.getReference (k);
        // Studios are not parties; they are written as sessions in writeSessionList.
        if (isStudio (p))
            continue;

        auto& party = list.add ("Party");

        auto& partyId = *party.createNewChildElement ("PartyId");
        addText (partyId, "ISNI", p.isni);
        addText (partyId, "IpiNameNumber", p.ipiCae);
        addProprietaryId (partyId, packedIdentifier (p));

        // Uses the same position k as writeContributors, so each ContributorReference names the
        // matching party.
        addText (party, "PartyReference", contributorReference (k));
        addText (*party.createNewChildElement ("PartyName"), "FullName", p.name);

        if (p.publisher.isNotEmpty())
        {
            auto& publisher = *party.createNewChildElement ("Publisher");
            addText (publisher, "TerritoryCode", "Worldwide");
            addText (publisher, "CompanyName", p.publisher);
        }

        // Spaces are removed on purpose: organisations are listed as "ASCAP, BMI".
        for (const auto& organisation : splitAtCommas (p.rightsOrganization.removeCharacters (" ")))
        {
            // Every party gets at least one AuthorsSociety, with an empty CompanyName when no
            // organisation is set, because an empty text splits into one empty piece.
            auto& society = *party.createNewChildElement ("AuthorsSociety");
            addText (society, "TerritoryCode", "Worldwide");
            addText (society, "CompanyName", organisation);
        }

        addText (party, "IsOrganization", p.role.category == RoleCategories::organization ? "true" : "false");

        auto& address = *party.createNewChildElement ("PostalAddress");
        address.setAttribute ("SequenceNumber", "1");
        addText (address, "PostalAddressLine", p.address1);

        if (p.address2.isNotEmpty())
            addText (address, "PostalAddressLine", p.address2);

        addText (address, "CityName", p.city);
        addText (address, "DistrictName", p.state);
        addText (address, "PostCode", p.postCode);

        if (p.country.isNotEmpty())
            addText (address, "TerritoryCode", countryCodeForName (p.country));

        // Written even when empty, unlike the birth date and territory code.
        addText (party, "EmailAddress", p.email).setAttribute ("SequenceNumber", "1");

        if (p.birthDate.isNotEmpty())
            addText (party, "DateAndPlaceOfBirth", p.birthDate);
    }
}

void RinWriter::writeResourceList()
{
    auto& work = *root->createNewChildElement ("MusicalWorkList")->createNewChildElement ("MusicalWork");
    auto& workId = *work.createNewChildElement ("MusicalWorkId");
    addText (workId, "ISWC", details.iswc);
    addText (workId, "ComposerCatalogNumber", details.catalogId);
    addText (work, "MusicalWorkReference", "W1");

    auto& recording = *root->createNewChildElement ("ResourceList")->createNewChildElement ("SoundRecording");
    addText (recording, "MainArtist", RinFormat::mainArtistReference);
    addText (*recording.createNewChildElement ("SoundRecordingId"), "ISRC", details.isrc);
    addText (recording, "ResourceReference", "A1");

    if (details.title.isNotEmpty())
    {
        auto& title = *recording.createNewChildElement ("Title");
        title.setAttribute ("TitleType", "OriginalTitle");
        addText (title, "TitleText", details.title);
    }

    // Example: "7" is written, while "7/12", "A1" or an empty number is left out.
    if (isDigitsOnly (details.trackNumber))
        addText (recording, "SequenceNumber", details.trackNumber);

    addText (recording, "KeySignature", details.keySignature);
    addText (recording, "TimeSignature", details.timeSignature);
    addText (recording, "Tempo", details.tempo);

    // Left out when toIsoDuration returns an empty text.
    const auto duration = toIsoDuration (details.duration);
    if (duration.isNotEmpty())
        addText (recording, "Duration", duration);

    // "Yes" or "Explicit" gives Explicit, any other non-empty value such as "No" gives
    // NotExplicit, and an empty value writes no element.
    if (details.isExplicit.isNotEmpty())
        addText (recording, "ParentalWarningType",
                 details.isExplicit == "Yes" || details.isExplicit == "Explicit" ? "Explicit" : "NotExplicit");

    auto& genre = *recording.createNewChildElement ("Genre");
    addText (genre, "GenreText", details.genre);
    addText (genre, "SubGenre", details.releaseGenre);

    // Packs three details into one text. Example: title "Blue", UPC "123" and an empty GRid give
    // "Release:Blue,UPC:123,GRid:".
    addText (recording, "Comment", "Release:" + details.releaseTitle + ",UPC:" + details.upc + ",GRid:" + details.grid);
    addText (recording, "SoundRecordingMusicalWorkReference", "W1");
}

void RinWriter::writeContributors()
{
    // References are attached when this function returns, so they come before the ContainsSamples
    // and MasteredDate that writeSoundRecordingDetails appends later.
    ChildAppender recording (soundRecording());

    auto addReference = [&recording] (const juce::String& reference, const RoleEntry& entry)
    {
        auto& contributor = recording.add ("ContributorReference");
        addText (contributor, "SoundRecordingContributorReference", reference);

        // A participant without a role still gets a reference, but with no Role element.
        if (entry.role.isEmpty())
            return;

        const auto rinFacing = toRinFacing (entry.category, entry.role);

        if (isRoleCategory (entry.category))
        {
            addText (contributor, "Role", rinFacing);
        }
        else
        {
            addText (contributor, "Role", "Musician");
            addText (contributor, "InstrumentType", rinFacing);
        }
    };

    for (int k = 0; k < participants.size(); ++k)
    {
        const auto& p = participants.getReference (k);
        if (isStudio (p))
            continue;

        const auto reference = contributorReference (k);
        // The main role comes first, then each additional role, all under the same reference.
        addReference (reference, p.role);

        for (const auto& entry : p.additionalRoles)
            addReference (reference, entry);
    }
}

void RinWriter::writeSoundRecordingDetails()
{
    auto& recording = soundRecording();

    if (details.containsSamples.isNotEmpty())
        addText (recording, "ContainsSamples",
                 details.containsSamples == "Yes" || details.containsSamples == "true" ? "true" : "false");

    if (details.dateMastered.isNotEmpty())
        addText (recording, "MasteredDate", details.dateMastered);

    auto& project = *root->createNewChildElement ("ProjectList")->createNewChildElement ("Project");
    addText (project, "ProjectReference", "J1");
    addText (project, "Label", RinFormat::recordLabelReference);

    for (const auto& p : participants)
    {
        // One SessionList holds all studios; the break keeps it from being added once per studio.
        if (isStudio (p))
        {
            root->addChildElement (writeSessionList().release());
            break;
        }
    }

    if (! equipment.isEmpty())
    {
        ChildAppender list (*root->createNewChildElement ("EquipmentList"));

        for (int i = 0; i < equipment.size(); ++i)
        {
            auto& item = list.add ("Equipment");
            // References count from 1: three items give I1, I2 and I3.
            addText (item, "EquipmentReference", "I" + juce::String (i + 1));
            addText (item, "EquipmentType", "Software");
            addText (item, "EquipmentName", equipment[i]);
        }
    }

    if (details.sourceFormat.isNotEmpty())
        writeFile (*root->createNewChildElement ("FileList"), true);

    // The mix file joins the source's FileList when one was written; otherwise the list is created
    // here.
    if (details.mixFormat.isNotEmpty())
    {
        auto* fileList = root->getChildByName ("FileList");
        if (fileList == nullptr)
            fileList = root->createNewChildElement ("FileList");

        writeFile (*fileList, false);
    }
}

void RinWriter::writeFile (juce::XmlElement& fileList, bool isSource) const
{
    const auto& format = isSource ? details.sourceFormat : details.mixFormat;
    const auto& bitDepth = isSource ? details.sourceBitDepth : details.mixBitDepth;
    const auto& sampleRate = isSource ? details.sourceSampleRate : details.mixSampleRate;

    auto& file = *fileList.createNewChildElement ("File");
    addText (file, "FileReference", isSource ? "F1" : "F2");
    addText (file, "FileType", fileTypeOf (format));

    if (bitDepth.isNotEmpty())
        addText (file, "BitDepth", bitDepth.removeCharacters ("-bit"));

    // Older records hold the mistyped "174.4k" label; the file always names 176.4 kHz.
    if (sampleRate.isNotEmpty())
        addText (file, "SamplingRate", normalisedSampleRateLabel (sampleRate).removeCharacters ("k"));

    addText (file, "Comment", isSource ? "OriginalSourceFormat" : "FinalMixFormat");
}

std::unique_ptr<juce::XmlElement> RinWriter::writeSessionList() const
{
    auto list = std::make_unique<juce::XmlElement> ("SessionList");

    {
        // The inner scope destroys the appender, and so attaches the sessions, before the list is
        // returned.
        ChildAppender sessions (*list);
        int sessionNumber = 1;

        for (const auto& p : participants)
        {
            if (! isStudio (p))
                continue;

            // The participant's main session takes the current number, and each extra studio role
            // takes the next one.
            sessions.add (writeSession (p, sessionNumber));

            for (const auto& entry : p.additionalRoles)
            {
                if (entry.category != RoleCategories::studio)
                    continue;

                // A copy with only the role replaced, so every session of one studio shares its
                // name, address and extras.
                auto session = p;
                session.role = entry;
                sessions.add (writeSession (session, ++sessionNumber));
            }

            // Example: a first studio with one extra studio role uses 1 and 2, and the next studio
            // gets 3, so the references run O2, O3, O4.
            ++sessionNumber;
        }
    }

    return list;
}

std::unique_ptr<juce::XmlElement> RinWriter::writeSession (const Participant& p, int sessionNumber) const
{
    auto session = std::make_unique<juce::XmlElement> ("Session");
    // The reference is one above the number, so numbering from 1 starts at "O2".
    addText (*session, "SessionReference", "O" + juce::String (sessionNumber + 1));
    addText (*session, "SessionType", toRinFacing (p.role.category, p.role.role));

    if (p.participationDate.isNotEmpty())
        addText (*session, "StartDateTime", RinFormat::startDateTimeFor (p.participationDate));

    addText (*session, "VenueName", p.name);
    // Only the first address line is written here; the second line, city, state and post code
    // travel in the Comment JSON.
    addText (*session, "VenueAddress", p.address1);

    if (p.country.isNotEmpty())
        addText (*session, "TerritoryCode", countryCodeForName (p.country));

    addJson (*session, participantExtrasToJson (p));
    return session;
}
