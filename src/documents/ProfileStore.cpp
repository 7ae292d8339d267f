#include "documents/ProfileStore.h"
#include "ui/Dialogs.h"
#include "documents/FileLocations.h"
#include "documents/FileWriteError.h"
#include "documents/XmlFileReader.h"
#include "documents/XmlFileWriter.h"
#include "model/Countries.h"
#include "model/RoleVocabulary.h"

#include <climits>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace
{
    const char* const flagTag = "HasLoadedDeprecated";
    const char* const profileTag = "Profile";
    const char* const profileNameTag = "ProfileName";

    juce::XmlElement::TextFormat profilesFileFormat()
    {
        juce::XmlElement::TextFormat format;
        format.customEncoding = "UTF-8";
        format.lineWrapLength = 80;
        return format;
    }

    std::unique_ptr<juce::XmlElement> makeEmptyDocument()
    {
        auto document = std::make_unique<juce::XmlElement> ("VellumProfiles");
        document->createNewChildElement (flagTag)->addTextElement ("False");
        return document;
    }

    /** A profile's elements after its name: the participant's fields under
        the tags of the profiles file, in the file's order. They are the
        file's format and stay as they are, whatever the service calls its
        fields; the further roles, the hashid and the index are not kept. */
    juce::StringPairArray profileFieldsOf (const Participant& p)
    {
        juce::StringPairArray fields (true);

        fields.set ("name", p.name);
        fields.set ("isni", p.isni);
        fields.set ("address1", p.address1);
        fields.set ("address2", p.address2);
        fields.set ("city", p.city);
        fields.set ("state", p.state);
        fields.set ("post_code", p.postCode);
        fields.set ("country", p.country);
        fields.set ("rights_organization", p.rightsOrganization);
        fields.set ("email", p.email);
        fields.set ("ipi_cae", p.ipiCae);
        fields.set ("publisher", p.publisher);
        fields.set ("birth_date", p.birthDate);
        fields.set ("role", p.role.role);
        fields.set ("participation_date", p.participationDate);
        fields.set ("manager", p.manager);
        fields.set ("attorney", p.attorney);
        fields.set ("notes", p.notes);
        fields.set ("apple_artist_id", p.appleArtistId);
        fields.set ("role_category", p.role.category);

        return fields;
    }

    /** A participant of a profile's fields, through the setters that trim;
        a missing field reads as empty. */
    Participant participantFromProfileFields (const juce::StringPairArray& fields)
    {
        const auto get = [&fields] (const char* tag) { return fields.getValue (tag, {}); };
        Participant p;

        p.setName (get ("name"));
        p.setIsni (get ("isni"));
        p.setAddress1 (get ("address1"));
        p.setAddress2 (get ("address2"));
        p.setCity (get ("city"));
        p.setState (get ("state"));
        p.setPostCode (get ("post_code"));
        p.setCountry (get ("country"));
        p.setRightsOrganization (get ("rights_organization"));
        p.setEmail (get ("email"));
        p.setIpiCae (get ("ipi_cae"));
        p.setPublisher (get ("publisher"));
        p.setBirthDate (get ("birth_date"));
        p.role = RoleEntry (get ("role_category"), get ("role"));
        p.setParticipationDate (get ("participation_date"));
        p.setManager (get ("manager"));
        p.setAttorney (get ("attorney"));
        p.setNotes (get ("notes"));
        p.setAppleArtistId (get ("apple_artist_id"));

        return p;
    }

    bool isProfileElement (const juce::XmlElement& element)
    {
        return ! element.isTextElement() && element.getTagName() != flagTag;
    }

    /** The stricter test for another file's elements: one that carries none
        of a profile's elements is not taken for a profile, whatever its tag. */
    bool looksLikeProfile (const juce::XmlElement& element)
    {
        if (! isProfileElement (element))
            return false;

        if (element.getChildByName (profileNameTag) != nullptr)
            return true;

        const auto emptyFields = profileFieldsOf (Participant());

        for (const auto& key : emptyFields.getAllKeys())
            if (element.getChildByName (key) != nullptr)
                return true;

        return false;
    }

    juce::String childText (const juce::XmlElement& parent, const char* tag)
    {
        if (auto* child = parent.getChildByName (tag))
            return child->getAllSubText();

        return {};
    }

    Participant participantOf (const juce::XmlElement& profile)
    {
        juce::StringPairArray fields;   // keys compare without case
        const auto emptyFields = profileFieldsOf (Participant());

        for (const auto& key : emptyFields.getAllKeys())
            if (auto* field = profile.getChildByName (key))
                fields.set (key, field->getAllSubText());

        return participantFromProfileFields (fields);
    }

    //==============================================================================
    /** A legacy number: leading white space, an optional sign, then digits up
        to the first other character; 0 when there are none. */
    int legacyNumber (const juce::String& text)
    {
        const auto value = std::strtol (text.toRawUTF8(), nullptr, 10);
        return (int) juce::jlimit<long> (INT_MIN, INT_MAX, value);
    }

    /** The entry at a position counted from 1; empty outside the list. */
    juce::String entryAt (const juce::StringArray& list, int position)
    {
        return (position >= 1 && position <= list.size()) ? list[position - 1] : juce::String();
    }

    /** Today's display name of a numbered legacy country, found through its
        ISO code; the legacy name when today's list has no name for it. */
    juce::String countryOfLegacyNumber (int number, const juce::StringPairArray& legacyTable)
    {
        if (number < 1)
            return {};

        const auto legacyName = legacyCountryNameAt (number - 1);
        if (legacyName.isEmpty())
            return {};

        const auto currentName = countryNameForCode (legacyTable[legacyName]);
        return currentName.isNotEmpty() ? currentName : legacyName;
    }

    RoleEntry roleOfLegacyNumbers (int category, int detail)
    {
        switch (category)
        {
            case 1: return { RoleCategories::engineer,     entryAt (legacyEngineerRoles(), detail) };
            case 3: return { RoleCategories::production,   entryAt (legacyProductionRoles(), detail) };
            case 4: return { RoleCategories::organization, entryAt (legacyOrganizationRoles(), detail) };
            case 5: return { RoleCategories::contributor,  entryAt (legacyContributorRoles(), detail) };

            case 2:
            {
                // The older product knew one "Performer" category for every
                // instrument; today each instrument belongs to its own category.
                const auto instrument = entryAt (legacyInstrumentNames(), detail);
                const auto category = categoryOfUserFacingValue (instrument);
                return { category.isNotEmpty() ? category : juce::String ("Performer"), instrument };
            }

            default: return {};
        }
    }

    Profile legacyProfileOf (const juce::XmlElement& element, const juce::StringPairArray& legacyTable)
    {
        const auto text = [&element] (const char* tag) { return childText (element, tag); };

        Profile profile;
        profile.name = text ("ProfileName");

        auto& participant = profile.participant;
        participant.setName (text ("Name"));
        participant.setIsni (text ("ISNI"));
        participant.setAddress1 (text ("Address"));
        participant.setAddress2 (text ("Address2"));
        participant.setCity (text ("City"));
        participant.setState (text ("State"));
        participant.setPostCode (text ("Zip"));
        participant.setCountry (countryOfLegacyNumber (legacyNumber (text ("Country")), legacyTable));
        participant.setRightsOrganization (text ("PerformanceRightsOrg"));
        participant.setEmail (text ("Email"));
        participant.setIpiCae (text ("IPI"));
        participant.setPublisher (text ("Publisher"));
        participant.setManager (text ("Manager"));
        participant.setAttorney (text ("Attorney"));
        participant.role = roleOfLegacyNumbers (legacyNumber (text ("RoleCategory")), legacyNumber (text ("RoleDetail")));
        return profile;
    }

    /** Nothing when the legacy file cannot be read, so that the flag stays
        unset and nothing of it is given up for good. */
    std::optional<juce::Array<Profile>> readLegacyProfiles()
    {
        const auto legacyFile = legacyProfilesFile();
        if (legacyFile == juce::File())
            return std::nullopt;

        const auto document = XmlFileReader::read (legacyFile);
        if (document == nullptr)
            return std::nullopt;

        juce::StringPairArray legacyTable;
        buildCountryTables (legacyTable);

        juce::Array<Profile> profiles;
        for (auto* element : document->getChildIterator())
            if (! element->isTextElement())
                profiles.add (legacyProfileOf (*element, legacyTable));

        return profiles;
    }

    /** What the constructors throw: the sentence the user knows, then which
        file and why, so that the message says where to look. */
    std::runtime_error storeFailure (const juce::String& sentence, const juce::String& why)
    {
        return std::runtime_error ((sentence + "\n\n" + why).toStdString());
    }
}

juce::Array<Profile> loadLegacyProfiles()
{
    return readLegacyProfiles().value_or (juce::Array<Profile>());
}

//==============================================================================
ProfileStore::ProfileStore()
    : ProfileStore (profilesFile())
{
}

ProfileStore::ProfileStore (const juce::File& profilesFileToOpen)
    : file (profilesFileToOpen)
{
    open();
}

ProfileStore::~ProfileStore() = default;

void ProfileStore::open()
{
    static const juce::String cannotCreate ("Could not create profile storage file.");

    if (file == juce::File())
        throw storeFailure (cannotCreate, "The home folder (HOME) is not set or is not a folder, so there is no place for it.");

    if (file.isDirectory())
        throw storeFailure (cannotCreate, FileWriteError::quoted (file) + " is a folder.");

    if (file.exists())
    {
        root = XmlFileReader::read (file);

        if (root == nullptr)
        {
            if (! setAsideUnreadableFile())
                throw storeFailure (cannotCreate, FileWriteError::quoted (file) + " could not be read, and could not be moved aside to start a new one.");

            startNewFile();
        }
    }
    else
    {
        startNewFile();
    }

    if (needsLegacyImport())
        if (const auto imported = importLegacyProfiles(); imported.failed())
            throw storeFailure ("Failed to import profiles",
                                FileWriteError::describe ("The profiles of " + FileWriteError::quoted (legacyProfilesFile())
                                                              + " could not be written to " + FileWriteError::quoted (file) + ".",
                                                          imported));
}

void ProfileStore::startNewFile()
{
    // No empty file is made first: a write that then failed would leave a
    // file behind that the next opening could not read.
    const auto folder = file.getParentDirectory();

    if (const auto made = folder.createDirectory(); made.failed())
        throw storeFailure ("Could not create profile storage file.",
                            "The folder " + FileWriteError::quoted (folder) + " could not be made: " + made.getErrorMessage());

    root = makeEmptyDocument();

    if (const auto written = save(); written.failed())
        throw storeFailure ("Could not write to profiles file.",
                            FileWriteError::describe (FileWriteError::quoted (file) + " could not be written.", written));
}

bool ProfileStore::setAsideUnreadableFile()
{
    const auto stamp = juce::Time::getCurrentTime().formatted ("%Y-%m-%d_%H-%M-%S");
    const auto baseName = file.getFileName() + ".unreadable-" + stamp;

    auto aside = file.getSiblingFile (baseName);
    for (int suffix = 2; aside.exists(); ++suffix)
        aside = file.getSiblingFile (baseName + "-" + juce::String (suffix));

    unreadableFileInPlace = ! file.moveFileTo (aside);
    if (unreadableFileInPlace)
        return false;

    showWarningMessage ("Profiles could not be read",
                        "The profiles file could not be read, so an empty one was started. "
                        "The old file was kept as \"" + aside.getFileName() + "\".");
    return true;
}

//==============================================================================
juce::Array<juce::XmlElement*> ProfileStore::profileElements() const
{
    juce::Array<juce::XmlElement*> elements;

    for (auto* child : root->getChildIterator())
        if (isProfileElement (*child))
            elements.add (child);

    return elements;
}

namespace
{
    /** A profile without a name element gets an empty one in memory. */
    juce::String nameOf (juce::XmlElement& profile)
    {
        auto* name = profile.getChildByName (profileNameTag);
        if (name == nullptr)
        {
            name = new juce::XmlElement (profileNameTag);
            profile.prependChildElement (name);
        }

        return name->getAllSubText();
    }
}

juce::StringArray ProfileStore::getProfileNames()
{
    juce::StringArray names;

    for (auto* profile : profileElements())
        names.add (nameOf (*profile));

    return names;
}

juce::XmlElement* ProfileStore::findProfileElement (const juce::String& name)
{
    for (auto* profile : profileElements())
        if (nameOf (*profile) == name)
            return profile;

    return nullptr;
}

Participant ProfileStore::getProfile (const juce::String& name)
{
    if (auto* profile = findProfileElement (name))
        return participantOf (*profile);

    return {};
}

std::unique_ptr<juce::XmlElement> ProfileStore::makeProfileElement (const Participant& participant, const juce::String& name)
{
    auto profile = std::make_unique<juce::XmlElement> (profileTag);
    profile->createNewChildElement (profileNameTag)->addTextElement (name);

    const auto fields = profileFieldsOf (participant);
    const auto& keys = fields.getAllKeys();
    const auto& values = fields.getAllValues();

    for (int i = 0; i < keys.size(); ++i)
        profile->createNewChildElement (keys[i])->addTextElement (values[i]);

    return profile;
}

//==============================================================================
juce::Result ProfileStore::addProfile (const Participant& participant, const juce::String& name)
{
    root->addChildElement (makeProfileElement (participant, name).release());
    return save();
}

juce::Result ProfileStore::replaceProfile (const Participant& participant, const juce::String& name)
{
    if (auto* existing = findProfileElement (name))
        root->replaceChildElement (existing, makeProfileElement (participant, name).release());

    return save();
}

juce::Result ProfileStore::deleteProfile (const juce::String& name)
{
    if (auto* existing = findProfileElement (name))
        root->removeChildElement (existing, true);

    return save();
}

juce::Result ProfileStore::addProfiles (const juce::Array<Profile>& profiles)
{
    for (const auto& profile : profiles)
        root->addChildElement (makeProfileElement (profile.participant, profile.name).release());

    return save();
}

juce::Result ProfileStore::importFrom (const juce::File& otherProfilesFile, int& profilesImported)
{
    profilesImported = 0;

    juce::String unreadable;
    const auto other = XmlFileReader::read (otherProfilesFile, &unreadable);
    if (other == nullptr)
        return juce::Result::fail (unreadable);

    // Each profile of the other file is taken as it stands, so two profiles
    // that share a name both arrive. The same file imported again adds
    // nothing: a profile already kept under the same name with the same
    // fields is there already. Profiles are compared by their written form,
    // all kept ones gathered once, so that a large import stays linear.
    std::unordered_set<std::string> kept;

    for (auto* profile : profileElements())
        kept.insert (writtenForm (*makeProfileElement (participantOf (*profile), childText (*profile, profileNameTag))));

    auto added = false;

    for (auto* profile : other->getChildIterator())
    {
        if (! looksLikeProfile (*profile))
            continue;

        auto imported = makeProfileElement (participantOf (*profile), childText (*profile, profileNameTag));
        ++profilesImported;

        if (! kept.insert (writtenForm (*imported)).second)
            continue;

        root->addChildElement (imported.release());
        added = true;
    }

    // One write for the whole import: a failed one leaves the file as it was.
    return added ? save() : juce::Result::ok();
}

std::string ProfileStore::writtenForm (const juce::XmlElement& profile)
{
    return profile.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
}

juce::Result ProfileStore::saveTo (const juce::File& destination) const
{
    return XmlFileWriter::write (*root, destination, profilesFileFormat());
}

juce::Result ProfileStore::save()
{
    // Never write over a file that could not be read and could not be moved aside.
    if (unreadableFileInPlace)
        return juce::Result::fail ("The profiles file could not be read and is kept as it is");

    return saveTo (file);
}

void ProfileStore::reload()
{
    if (! file.existsAsFile())
        return;   // the next write makes it again from the tree in memory

    if (auto reread = XmlFileReader::read (file))
    {
        root = std::move (reread);
        unreadableFileInPlace = false;
        return;
    }

    if (setAsideUnreadableFile())
    {
        root = makeEmptyDocument();
        save();
    }
}

//==============================================================================
bool ProfileStore::needsLegacyImport() const
{
    const auto legacyFile = legacyProfilesFile();
    if (legacyFile == juce::File() || ! legacyFile.exists())
        return false;

    const auto* flag = root->getChildByName (flagTag);
    return flag != nullptr && flag->getAllSubText() != "True";
}

juce::Result ProfileStore::importLegacyProfiles()
{
    auto* flag = root->getChildByName (flagTag);
    if (flag == nullptr)
        return juce::Result::fail ("The profiles file has no place to note the import");

    const auto legacyProfiles = readLegacyProfiles();
    if (! legacyProfiles.has_value())
        return juce::Result::ok();

    for (const auto& profile : *legacyProfiles)
        root->addChildElement (makeProfileElement (profile.participant, profile.name).release());

    flag->deleteAllTextElements();
    flag->addTextElement ("True");

    return save();
}
