#pragma once

#include "model/Participant.h"

#include <memory>

/** One saved profile: a participant under the name the user gave it. */
struct Profile
{
    juce::String name;
    Participant participant;
};

//==============================================================================
/** The participant profiles file: list, read, add, replace and delete
    profiles, export the file and import another profiles file. Every change
    rewrites the whole file at once.

    Opening a profiles file also imports, once, the profiles of the older
    product's profiles file when it exists; the file's HasLoadedDeprecated
    flag records that this happened. A profiles file that exists but cannot be
    read is never overwritten: it is renamed aside, the user is told, and the
    store starts empty.

    Callers must catch: both constructors throw std::runtime_error with the
    text to show ("Could not create profile storage file.", "Could not write
    to profiles file.", "Failed to import profiles", each followed by the file
    and the reason). Catch it where the store
    is opened, show it once as a warning and carry on without profiles; never
    let it escape a destructor or an event handler. Message thread only. */
class ProfileStore
{
public:
    /** Opens the profiles file in the application-data folder. */
    ProfileStore();

    /** Opens the given profiles file, creating it when missing. */
    explicit ProfileStore (const juce::File& profilesFileToOpen);

    /** Frees the tree; writes nothing. */
    ~ProfileStore();

    //==============================================================================
    /** The names of all profiles in file order, duplicates included. */
    juce::StringArray getProfileNames();

    /** The first profile element whose name equals name exactly; nullptr when none. */
    juce::XmlElement* findProfileElement (const juce::String& name);

    /** The participant of the first profile of that name; a default one when none. */
    Participant getProfile (const juce::String& name);

    /** A new Profile element: ProfileName, then the participant's form fields. */
    static std::unique_ptr<juce::XmlElement> makeProfileElement (const Participant& participant, const juce::String& name);

    //==============================================================================
    /** Each of these changes the tree, then writes the file; a failed write
        carries its reason (the change stays in memory for the next write). */
    juce::Result addProfile (const Participant& participant, const juce::String& name);
    juce::Result replaceProfile (const Participant& participant, const juce::String& name);
    juce::Result deleteProfile (const juce::String& name);
    juce::Result addProfiles (const juce::Array<Profile>& profiles);

    /** Appends every profile of another profiles file and counts them in
        profilesImported; one kept already under the same name with the same
        fields is counted but not added again. The other file is only read:
        it is neither created nor migrated nor written. Only elements that carry a ProfileName or a
        participant's field count as profiles, so a file of another kind (a
        RIN file, any other XML) imports nothing. The file is written once for
        the whole import. Fails with the reason when the file cannot be read
        or the write failed (the profiles then stay in memory, as for every
        change). */
    juce::Result importFrom (const juce::File& otherProfilesFile, int& profilesImported);

    /** Export: writes the whole tree, flag included, to another file. */
    juce::Result saveTo (const juce::File& destination) const;

    /** Writes the whole tree to the store's file. */
    juce::Result save();

    /** Reads the file again, after another store object changed it. */
    void reload();

    //==============================================================================
    /** True when the legacy profiles file exists and this file's flag element
        exists and does not hold exactly "True". */
    bool needsLegacyImport() const;

    /** Appends the legacy profiles and sets the flag, then writes once, so a
        failed write can never leave the profiles imported but the flag unset. */
    juce::Result importLegacyProfiles();

    const juce::File& getFile() const noexcept { return file; }

private:
    void open();
    void startNewFile();
    bool setAsideUnreadableFile();
    juce::Array<juce::XmlElement*> profileElements() const;
    static std::string writtenForm (const juce::XmlElement& profile);

    juce::File file;
    std::unique_ptr<juce::XmlElement> root;
    bool unreadableFileInPlace = false;

    JUCE_DECLARE_NON_COPYABLE (ProfileStore)
};

//==============================================================================
/** The profiles of the older product's profiles file, converted: numbered
    countries become today's country names, numbered roles their values.
    Empty when the file is missing or unreadable. The file is never written. */
juce::Array<Profile> loadLegacyProfiles();
