/*
 * Checks that ProfileStore keeps its profiles in an XML file and writes every change to disk. The
 * store reads that file loosely, exports and imports other files, and moves profiles from a legacy
 * file into its own file once, guarded by the HasLoadedDeprecated flag. It sets aside an
 * unreadable file and warns the user once, throws from its constructors with messages that name
 * the file and the reason, and makes one whole-file write per import. Each case runs in its own
 * TemporaryHome, so profilesFile() and legacyProfilesFile() begin empty. Results are read back
 * through fresh stores or the raw XML, never from the store that made the change.
 */
#include "documents/FileLocations.h"
#include "documents/ProfileStore.h"
#include "documents/RinWriter.h"
#include "documents/XmlFileReader.h"
#include "service/ParticipantFields.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <regex>

#include <sys/inotify.h>
#include <unistd.h>

namespace
{
    // Fills every stored field with a distinct non-empty value, so a field lost on a round trip
    // shows up in a comparison. The publisher holds & and < to exercise XML escaping. The notes
    // keep outer spaces to show they are not trimmed. The city parameter lets cases tell
    // same-named profiles apart by which city comes back.
    Participant makeParticipant (const juce::String& name, const juce::String& city = "Oslo")
    {
        Participant p;
        p.name = name;
        p.isni = "0000000121032683";
        p.address1 = "Main Street 1";
        p.address2 = "Floor 2";
        p.city = city;
        p.state = "Oslo";
        p.postCode = "0150";
        p.country = "Norway";
        p.rightsOrganization = "TONO";
        p.participationDate = "2021-03-04";
        p.email = "a@example.org";
        p.ipiCae = "00014107338";
        p.publisher = "Pub & Co <Norway>";
        p.manager = "M";
        p.attorney = "A";
        p.notes = " notes kept as typed ";
        p.birthDate = "1980-01-02";
        p.appleArtistId = "12345";
        // The first part is the role category and the second the detail. The layout case below
        // shows the detail stored as "role" and the category as "role_category".
        p.role = { "Guitar / Fretted", "Bass Guitar" };
        return p;
    }

    void expectSameStoredFields (const Participant& actual, const Participant& expected)
    {
        // Comparing the form-field descriptions compares two participants the way the form sees
        // them. Fields such as hashid and index are checked separately where that matters.
        EXPECT_EQ (participantToFormFields (actual).getDescription(), participantToFormFields (expected).getDescription());
    }

    juce::String flagOf (const juce::File& file)
    {
        const auto document = XmlFileReader::read (file);
        if (document == nullptr)
            return "<unreadable>";

        const auto* flag = document->getChildByName ("HasLoadedDeprecated");
        return flag != nullptr ? flag->getAllSubText() : "<none>";
    }

    juce::StringArray namesOnDisk (const juce::File& file)
    {
        // A new store is opened on the file, so the names come from what is on disk and not from
        // the cached state of a store that is still alive.
        return ProfileStore (file).getProfileNames();
    }

    // One profile in the legacy layout. Country, roleCategory and roleDetail are numeric codes
    // held as text, exactly as the old file stores them.
    struct LegacyEntry
    {
        juce::String profileName, name, country, roleCategory, roleDetail;
    };

    void writeLegacyFile (const std::vector<LegacyEntry>& entries)
    {
        // The root is "Profiles" and each child uses the arbitrary tag "AnyTag", so reading cannot
        // depend on child tag names. City, Zip and PerformanceRightsOrg carry stray spaces, which
        // the migration is expected to trim.
        juce::XmlElement document ("Profiles");
        for (const auto& e : entries)
        {
            auto* profile = document.createNewChildElement ("AnyTag");
            profile->createNewChildElement ("ProfileName")->addTextElement (e.profileName);
            profile->createNewChildElement ("Name")->addTextElement (e.name);
            profile->createNewChildElement ("City")->addTextElement ("  Bergen ");
            profile->createNewChildElement ("Zip")->addTextElement (" 5003");
            profile->createNewChildElement ("PerformanceRightsOrg")->addTextElement ("TONO ");
            profile->createNewChildElement ("IPI")->addTextElement ("123");
            profile->createNewChildElement ("Country")->addTextElement (e.country);
            profile->createNewChildElement ("RoleCategory")->addTextElement (e.roleCategory);
            profile->createNewChildElement ("RoleDetail")->addTextElement (e.roleDetail);
        }

        const auto file = legacyProfilesFile();
        // A failed ASSERT in this void helper returns only from the helper; the calling case
        // carries on and fails on its own checks.
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (document.writeTo (file));
    }

    const std::vector<LegacyEntry>& twoLegacyProfiles()
    {
        // Kept static so the returned reference stays valid. The expected migrated names are "Old
        // One" then "Old Two", in this order.
        static const std::vector<LegacyEntry> entries {
            { "Old One", "One", "1", "1", "1" },
            { "Old Two", "Two", "2", "3", "1" },
        };
        return entries;
    }
}

//==============================================================================
TEST (ProfileStore, NewFileHoldsOnlyTheFlag)
{
    // The default constructor targets profilesFile() and creates it at once: root VellumProfiles,
    // a single child, and the flag set to "False" because no legacy file exists here.
    TemporaryHome home;
    ProfileStore store;

    EXPECT_EQ (store.getFile(), profilesFile());
    EXPECT_TRUE (store.getProfileNames().isEmpty());

    const auto document = XmlFileReader::read (profilesFile());
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "VellumProfiles");
    ASSERT_EQ (document->getNumChildElements(), 1);
    EXPECT_EQ (flagOf (profilesFile()), "False");
}

TEST (ProfileStore, ChangesAreWrittenAtOnceInFileOrder)
{
    // Each case starts from the three profiles Ann, Bob and ann, applies one change, and then
    // checks the names in file order and which Ann getProfile returns.
    struct Case
    {
        const char* name;
        std::function<void (ProfileStore&)> change;
        juce::StringArray namesAfter;
        juce::String cityOfFirstAnn;
    };

    // In the first case a second "Ann" (Paris) is appended, so the names become Ann, Bob, ann,
    // Ann. getProfile("Ann") still returns Oslo because lookup takes the first match in file
    // order. Lower-case "ann" (Rome) never matches "Ann", because names are compared with case.
    const Case cases[] = {
        { "add twice keeps both, lookups take the older",
          [] (ProfileStore& s) { s.addProfile (makeParticipant ("Ann", "Paris"), "Ann"); },
          { "Ann", "Bob", "ann", "Ann" }, "Oslo" },
        { "replace keeps the place",
          [] (ProfileStore& s) { s.replaceProfile (makeParticipant ("Ann", "Paris"), "Ann"); },
          { "Ann", "Bob", "ann" }, "Paris" },
        { "replace of a missing name adds nothing",
          [] (ProfileStore& s) { s.replaceProfile (makeParticipant ("Zed"), "Zed"); },
          { "Ann", "Bob", "ann" }, "Oslo" },
        { "delete takes the first of that name only, case counts",
          [] (ProfileStore& s) { s.deleteProfile ("Bob"); },
          { "Ann", "ann" }, "Oslo" },
        { "delete of a missing name changes nothing",
          [] (ProfileStore& s) { s.deleteProfile ("ANN"); },
          { "Ann", "Bob", "ann" }, "Oslo" },
        { "add several at once",
          [] (ProfileStore& s) { s.addProfiles (juce::Array<Profile> (Profile { "X", makeParticipant ("X") }, Profile { "Y", makeParticipant ("Y") })); },
          { "Ann", "Bob", "ann", "X", "Y" }, "Oslo" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh home per case, so no case sees a file written by an earlier one.
        TemporaryHome home;

        {
            // The inner scope destroys this store before the reopen, so the checks see only what
            // reached disk.
            ProfileStore store;
            ASSERT_TRUE (store.addProfile (makeParticipant ("Ann"), "Ann"));
            ASSERT_TRUE (store.addProfile (makeParticipant ("Bob"), "Bob"));
            // Added last and with a different city, so a case-blind lookup of "Ann" would show up
            // as "Rome".
            ASSERT_TRUE (store.addProfile (makeParticipant ("ann", "Rome"), "ann"));
            c.change (store);
        }

        // No legacy file exists in this home, so the flag must stay "False" after every kind of
        // change.
        ProfileStore reopened;
        EXPECT_EQ (reopened.getProfileNames(), c.namesAfter);
        EXPECT_EQ (reopened.getProfile ("Ann").city, c.cityOfFirstAnn);
        EXPECT_EQ (flagOf (profilesFile()), "False");
    }
}

TEST (ProfileStore, DeletingTheOnlyProfileLeavesTheFlagAlone)
{
    TemporaryHome home;
    ProfileStore store;
    ASSERT_TRUE (store.addProfile (makeParticipant ("Ann"), "Ann"));
    // Removing the last profile keeps the file; only the flag element is left, as in a new file.
    ASSERT_TRUE (store.deleteProfile ("Ann"));

    const auto document = XmlFileReader::read (profilesFile());
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getNumChildElements(), 1);
    EXPECT_EQ (flagOf (profilesFile()), "False");
}

TEST (ProfileStore, AProfileKeepsEveryStoredFieldAndTheMainRoleOnly)
{
    TemporaryHome home;
    // The padded name, hashid, index and an additional role are set to check what the store drops
    // or normalises on the way to disk.
    auto participant = makeParticipant ("  Ann  ");
    participant.hashid = "h1";
    participant.index = 4;
    participant.additionalRoles.add ({ "Voice", "Vocals" });

    {
        ProfileStore store;
        ASSERT_TRUE (store.addProfile (participant, "Ann"));
    }

    const auto loaded = ProfileStore().getProfile ("Ann");
    // The name comes back trimmed, while notes keep their spaces and the publisher survives XML
    // escaping unchanged. Only the main role is kept: additional roles, hashid and index come back
    // empty or zero.
    EXPECT_EQ (loaded.name, "Ann") << "read back through the trimming setters";
    EXPECT_EQ (loaded.notes, " notes kept as typed ");
    EXPECT_EQ (loaded.publisher, "Pub & Co <Norway>");
    EXPECT_EQ (loaded.role, RoleEntry ("Guitar / Fretted", "Bass Guitar"));
    EXPECT_TRUE (loaded.additionalRoles.isEmpty());
    EXPECT_EQ (loaded.hashid, "");
    EXPECT_EQ (loaded.index, 0);

    // The expected name is trimmed to match the read-back value, so the remaining fields can be
    // compared as a whole.
    participant.name = "Ann";
    expectSameStoredFields (loaded, participant);

    // A name that is not stored yields a default Participant, not an error.
    const auto missing = ProfileStore().getProfile ("Nobody");
    expectSameStoredFields (missing, Participant());
}

TEST (ProfileStore, AProfileIsItsNameThenTwentyFieldElementsInTheFilesOrder)
{
    // ProfileName comes first, then twenty field elements in the fixed file order. role_category
    // is last, after apple_artist_id, and is not next to role.
    TemporaryHome home;
    {
        ProfileStore store;
        ASSERT_TRUE (store.addProfile (makeParticipant ("Ann"), "Ann"));
    }

    const auto document = XmlFileReader::read (profilesFile());
    ASSERT_NE (document, nullptr);
    const auto* profile = document->getChildByName ("Profile");
    ASSERT_NE (profile, nullptr);

    juce::StringArray tags;
    for (const auto* child : profile->getChildIterator())
        tags.add (child->getTagName() + "=" + child->getAllSubText());

    EXPECT_EQ (tags, juce::StringArray ({ "ProfileName=Ann", "name=Ann", "isni=0000000121032683", "address1=Main Street 1",
                                          "address2=Floor 2", "city=Oslo", "state=Oslo", "post_code=0150", "country=Norway",
                                          "rights_organization=TONO", "email=a@example.org", "ipi_cae=00014107338",
                                          "publisher=Pub & Co <Norway>", "birth_date=1980-01-02", "role=Bass Guitar",
                                          "participation_date=2021-03-04", "manager=M", "attorney=A",
                                          "notes= notes kept as typed ", "apple_artist_id=12345",
                                          "role_category=Guitar / Fretted" }));
}

TEST (ProfileStore, ReadingIsLooserThanWriting)
{
    // The file is written by hand to show what the reader accepts that the writer never produces.
    TemporaryHome home;
    ASSERT_TRUE (profilesFile().getParentDirectory().createDirectory());
    // The element named Whatever still counts as a profile because its tag is not checked. The
    // Profile without a ProfileName is read under the empty name. The flag element is never listed
    // as a profile.
    ASSERT_TRUE (profilesFile().replaceWithText (
        "<VellumProfiles><HasLoadedDeprecated>False</HasLoadedDeprecated>"
        "<Whatever><ProfileName>Odd</ProfileName><city>Lima</city></Whatever>"
        "<Profile><name>No name element</name></Profile>"
        "</VellumProfiles>"));

    ProfileStore store;
    // The names follow file order. The unnamed profile appears as "", and getProfile("") finds it.
    EXPECT_EQ (store.getProfileNames(), juce::StringArray ({ "Odd", "" }));
    EXPECT_EQ (store.getProfile ("Odd").city, "Lima");
    EXPECT_EQ (store.getProfile ("Odd").name, "");
    EXPECT_EQ (store.getProfile ("").name, "No name element");
}

//==============================================================================
TEST (ProfileStore, ExportWritesTheWholeTreeAndImportAppendsWhatItReads)
{
    TemporaryHome home;
    // The export target lies outside the profiles folder, in the home folder itself.
    const auto exported = home.folder().getChildFile ("export.sdt");

    {
        ProfileStore store;
        ASSERT_TRUE (store.addProfile (makeParticipant ("Ann"), "Ann"));
        ASSERT_TRUE (store.addProfile (makeParticipant ("Bob"), "Bob"));
        // saveTo is called while the store is still open; the next check shows the copy is byte
        // for byte the store's own file.
        ASSERT_TRUE (store.saveTo (exported));
    }

    EXPECT_EQ (exported.loadFileAsString(), profilesFile().loadFileAsString());

    // The parent folder "other" does not exist yet, so the explicit-file constructor must make it.
    const auto otherFile = home.folder().getChildFile ("other").getChildFile ("Profiles.sdt");
    {
        ProfileStore other (otherFile);
        int imported = 0;
        ASSERT_TRUE (other.importFrom (exported, imported));
        EXPECT_EQ (imported, 2);

        // The same file again adds nothing: each of its profiles is kept already.
        ASSERT_TRUE (other.importFrom (exported, imported));
        // After the second import the count is still 2 while the names show nothing was appended.
        EXPECT_EQ (imported, 2);
        EXPECT_EQ (other.getProfileNames(), juce::StringArray ({ "Ann", "Bob" }));
    }
    // Read back after `other` is destroyed, to show the import reached its file and kept every
    // stored field.
    EXPECT_EQ (namesOnDisk (otherFile), juce::StringArray ({ "Ann", "Bob" }));
    expectSameStoredFields (ProfileStore (otherFile).getProfile ("Bob"), makeParticipant ("Bob"));
}

TEST (ProfileStore, ImportReadsTheChosenFileOnly)
{
    // fileText set to nullopt means the chosen path is left absent. reason is the exact error
    // message expected on failure, and stays empty for cases that succeed.
    struct Case
    {
        const char* name;
        std::optional<juce::String> fileText;   // nothing: no file there
        bool succeeds;
        juce::StringArray imported;
        juce::String reason = {};
    };

    // Only a missing file, non-XML text or a DOCTYPE fail. Files without the flag, with it unset,
    // or with unrelated XML succeed. In the last case the Entry element with a known field is
    // imported under the empty name, while Other, which holds only an unknown element, is not.
    const Case cases[] = {
        { "missing file",            std::nullopt, false, {}, "No such file or directory." },
        { "not XML",                 juce::String ("not a profiles file"), false, {}, "It is not a well-formed XML document." },
        { "document type",           juce::String ("<!DOCTYPE x><VellumProfiles/>"), false, {},
          "The file holds a document type declaration, which is not accepted." },
        { "no flag element",         juce::String ("<X><Profile><ProfileName>P</ProfileName></Profile></X>"), true, { "P" } },
        { "flag not set",            juce::String ("<VellumProfiles><HasLoadedDeprecated>False</HasLoadedDeprecated>"
                                                   "<Profile><ProfileName>Q</ProfileName></Profile></VellumProfiles>"), true, { "Q" } },
        { "no profiles",             juce::String ("<VellumProfiles><HasLoadedDeprecated>True</HasLoadedDeprecated></VellumProfiles>"), true, {} },
        { "a RIN file",              RinWriter (Recording()).toText(), true, {} },
        { "other XML",               juce::String ("<library><book><title>T</title></book><shelf/></library>"), true, {} },
        { "profile without a name",  juce::String ("<X><Entry><city>Oslo</city></Entry><Other><title>T</title></Other></X>"), true, { "" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;

        // The legacy file exists, so opening the chosen file as a store would
        // migrate it; importing must not.
        writeLegacyFile (twoLegacyProfiles());
        // The default store migrates the legacy file when it opens. Taking `expected` from the
        // store after adding Mine captures the migrated names and their order without hard-coding
        // them.
        juce::StringArray expected;
        {
            ProfileStore store;
            ASSERT_TRUE (store.addProfile (makeParticipant ("Mine"), "Mine"));
            expected = store.getProfileNames();
        }
        expected.addArray (c.imported);

        const auto chosen = home.folder().getChildFile ("Downloads").getChildFile ("chosen.sdt");
        ASSERT_TRUE (chosen.getParentDirectory().createDirectory());
        if (c.fileText)
        {
            ASSERT_TRUE (chosen.replaceWithText (*c.fileText));
        }
        // For the missing-file case this is the empty string, which the later content check still
        // compares against.
        const auto before = chosen.loadFileAsString();

        {
            ProfileStore store;
            // Starting at -1 shows that importFrom sets the count even when it fails; failing
            // cases expect 0.
            int imported = -1;
            const auto result = store.importFrom (chosen, imported);
            EXPECT_EQ (result.wasOk(), c.succeeds);
            // The message is compared only on failure; on success the expected reason must be
            // empty.
            EXPECT_EQ (result.wasOk() ? juce::String() : result.getErrorMessage(), c.reason);
            EXPECT_EQ (imported, c.imported.size());
            EXPECT_EQ (store.getProfileNames(), expected);
        }

        // The store's own file holds its earlier names plus exactly the imported ones, in that
        // order.
        EXPECT_EQ (namesOnDisk (profilesFile()), expected);
        EXPECT_EQ (chosen.exists(), c.fileText.has_value()) << "a missing file is not created";
        EXPECT_EQ (chosen.loadFileAsString(), before) << "the chosen file is never written";
        // Downloads must hold only the chosen file, or nothing at all, so importing creates no
        // sibling such as a set-aside copy or a temporary file.
        EXPECT_EQ (chosen.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories),
                   c.fileText ? 1 : 0);
    }
}

TEST (ProfileStore, TwoImportedProfilesOfOneNameBothArrive)
{
    TemporaryHome home;
    const auto chosen = home.folder().getChildFile ("twins.sdt");
    // The flag is "True" here, which stops nothing during an import; that flag only governs legacy
    // migration of the store's own file.
    ASSERT_TRUE (chosen.replaceWithText (
        "<VellumProfiles><HasLoadedDeprecated>True</HasLoadedDeprecated>"
        "<Profile><ProfileName>Twin</ProfileName><city>First</city></Profile>"
        "<Profile><ProfileName>Twin</ProfileName><city>Second</city></Profile>"
        "</VellumProfiles>"));

    ProfileStore store;
    int imported = 0;
    ASSERT_TRUE (store.importFrom (chosen, imported));
    EXPECT_EQ (store.getProfileNames(), juce::StringArray ({ "Twin", "Twin" }));
    // Both twins arrive in file order, and lookup takes the first one.
    EXPECT_EQ (store.getProfile ("Twin").city, "First");

    // deleteProfile removes only the first match, which makes the second twin visible.
    ASSERT_TRUE (store.deleteProfile ("Twin"));
    EXPECT_EQ (store.getProfile ("Twin").city, "Second");
}

//==============================================================================
TEST (ProfileStore, LegacyProfilesKeepTheirNumberedCountryAndRole)
{
    // Each case gives a legacy entry with numeric codes and the country and role it must become.
    struct Case
    {
        LegacyEntry entry;
        juce::String country;
        RoleEntry role;
    };

    // The table shows how codes are parsed. An unknown country code ("0", "", "abc", "250", "-1"
    // or a value too large for an int) gives an empty country. " +4" and "2x" are read as 4 and 2,
    // so leading spaces, a plus sign and trailing junk are tolerated. An unknown category clears
    // the whole role. An unknown detail in a known category keeps the category with an empty
    // detail.
    const Case cases[] = {
        { { "  Ann  ", " Ann ", "1",   "2",    "1" },  "United States of America", { "Keyboard / Piano", "Acoustic Piano" } },
        { { "Bob",     "Bob",   "48",  "2",    "2" },  "Cabo Verde",               { "Performer", "Background Vocals" } },
        { { "Cat",     "Cat",   "2",   "1",    "1" },  "France",                   { "Engineer", "Additional Engineer" } },
        { { "Dan",     "Dan",   "0",   "6",    "1" },  "",                         { "", "" } },
        { { "Eve",     "Eve",   "",    "3",    "0" },  "",                         { "Production", "" } },
        { { "Fay",     "Fay",   "abc", " +4",  "2x" }, "",                         { "Organization", "Publisher" } },
        { { "Gus",     "Gus",   "250", "5",    "14" }, "",                         { "Contributor", "Unknown" } },
        { { "Hal",     "Hal",   "-1",  "2",    "78" }, "",                         { "Performer", "" } },
        { { "Ida",     "Ida",   "249", "5",    "15" }, "Zimbabwe",                 { "Contributor", "" } },
        { { "Jo",      "Jo",    "99999999999", "-99999999999", "1" }, "",          { "", "" } },
    };

    TemporaryHome home;
    std::vector<LegacyEntry> entries;
    for (const auto& c : cases)
        entries.push_back (c.entry);
    // The entries are written in table order, so profile i corresponds to cases[i].
    writeLegacyFile (entries);

    // The legacy file is read directly, without opening a store, so nothing is migrated or
    // written.
    const auto profiles = loadLegacyProfiles();
    ASSERT_EQ (profiles.size(), (int) std::size (cases));

    for (int i = 0; i < profiles.size(); ++i)
    {
        const auto& c = cases[i];
        const auto& p = profiles.getReference (i);
        SCOPED_TRACE (c.entry.profileName);

        // The profile name keeps its padding ("  Ann  ") while the participant's fields are
        // trimmed. Email is empty because the legacy layout has no email element.
        EXPECT_EQ (p.name, c.entry.profileName) << "the profile name is kept as read";
        EXPECT_EQ (p.participant.name, c.entry.name.trim());
        EXPECT_EQ (p.participant.city, "Bergen");
        EXPECT_EQ (p.participant.postCode, "5003");
        EXPECT_EQ (p.participant.rightsOrganization, "TONO");
        EXPECT_EQ (p.participant.ipiCae, "123");
        EXPECT_EQ (p.participant.email, "");
        EXPECT_EQ (p.participant.country, c.country);
        EXPECT_EQ (p.participant.role, c.role);
        EXPECT_TRUE (p.participant.additionalRoles.isEmpty());
    }
}

TEST (ProfileStore, LegacyProfilesAreImportedOnceAfterTheFlagIsWritten)
{
    struct Case { const char* name; std::optional<juce::String> existingFile; int timesImported; };
    // Only the exact text "True" or a missing flag element blocks migration. Lower-case "true"
    // counts as unset. timesImported is the number of times the two legacy names should appear on
    // disk.
    const Case cases[] = {
        { "no profiles file yet",   std::nullopt, 1 },
        { "flag False",             juce::String ("<VellumProfiles><HasLoadedDeprecated>False</HasLoadedDeprecated></VellumProfiles>"), 1 },
        { "flag true (lower case)", juce::String ("<VellumProfiles><HasLoadedDeprecated>true</HasLoadedDeprecated></VellumProfiles>"), 1 },
        { "flag True",              juce::String ("<VellumProfiles><HasLoadedDeprecated>True</HasLoadedDeprecated></VellumProfiles>"), 0 },
        { "no flag element",        juce::String ("<VellumProfiles/>"), 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        writeLegacyFile (twoLegacyProfiles());
        const auto legacyBefore = legacyProfilesFile().loadFileAsString();

        if (c.existingFile)
        {
            ASSERT_TRUE (profilesFile().getParentDirectory().createDirectory());
            ASSERT_TRUE (profilesFile().replaceWithText (*c.existingFile));
        }

        // Three openings in a row; an extra copy of the legacy names would show the flag failed to
        // stop a later migration.
        for (int opening = 0; opening < 3; ++opening)
            ProfileStore store;

        juce::StringArray expected;
        for (int i = 0; i < c.timesImported; ++i)
            expected.addArray ({ "Old One", "Old Two" });

        EXPECT_EQ (namesOnDisk (profilesFile()), expected);
        // After a migration the flag reads "True". Without one, the file stays as given: "True"
        // stays, and a missing flag stays missing. The dereference of existingFile happens only
        // when timesImported is 0, which occurs only in cases that have a file.
        EXPECT_EQ (flagOf (profilesFile()), c.timesImported > 0 ? "True" : (c.existingFile->contains ("True") ? "True" : "<none>"));
        EXPECT_EQ (legacyProfilesFile().loadFileAsString(), legacyBefore) << "the legacy file is never written";
    }
}

TEST (ProfileStore, AFailedMigrationWriteLeavesTheFileAsItWasAndTheNextOpeningImportsOnce)
{
    TemporaryHome home;
    {
        ProfileStore store;
        ASSERT_TRUE (store.addProfile (makeParticipant ("Mine"), "Mine"));
    }
    writeLegacyFile (twoLegacyProfiles());
    // The file holds only Mine; the legacy file is written after it, so the next opening would
    // migrate.
    const auto before = profilesFile().loadFileAsString();

    {
        // The limit is in bytes: room for the current file plus 10, which is too little once the
        // two legacy profiles are added, so the migration's write fails.
        ScopedFileSizeLimit noRoomForTheMigration ((rlim_t) before.getNumBytesAsUTF8() + 10);
        try
        {
            ProfileStore store;
            ADD_FAILURE() << "no exception";
        }
        catch (const std::runtime_error& error)
        {
            const juce::String message (error.what());
            // The message begins with the user-facing sentence, names both the legacy and the
            // target file in quotes, and gives the system's reason for the failure.
            EXPECT_TRUE (message.startsWith ("Failed to import profiles\n\n")) << message;
            EXPECT_TRUE (message.contains ("\"" + legacyProfilesFile().getFullPathName() + "\"")) << message;
            EXPECT_TRUE (message.contains ("\"" + profilesFile().getFullPathName() + "\"")) << message;
            EXPECT_TRUE (message.contains ("File too large")) << message;
        }
    }

    // The failed migration left the file byte for byte unchanged, with the flag still unset, so a
    // later opening can retry.
    EXPECT_EQ (profilesFile().loadFileAsString(), before);

    // Each statement constructs and destroys a temporary store, which is one opening. After two
    // openings, Mine appears once, followed by the legacy names once.
    ProfileStore { };
    ProfileStore { };
    EXPECT_EQ (namesOnDisk (profilesFile()), juce::StringArray ({ "Mine", "Old One", "Old Two" }));
}

TEST (ProfileStore, AnUnreadableLegacyFileIsLeftForLater)
{
    TemporaryHome home;
    ASSERT_TRUE (legacyProfilesFile().getParentDirectory().createDirectory());
    // A cut-off legacy file cannot be parsed.
    ASSERT_TRUE (legacyProfilesFile().replaceWithText ("<Profiles><Profile>"));

    {
        ProfileStore store;
        EXPECT_TRUE (store.getProfileNames().isEmpty());
    }
    // The flag stays "False" so that migration is tried again at the next opening, rather than
    // being skipped for good.
    EXPECT_EQ (flagOf (profilesFile()), "False");

    // Once the legacy file becomes readable, the next opening migrates it.
    writeLegacyFile (twoLegacyProfiles());
    EXPECT_EQ (namesOnDisk (profilesFile()), juce::StringArray ({ "Old One", "Old Two" }));
}

//==============================================================================
TEST (ProfileStore, AnUnreadableProfilesFileIsKeptAsideAndTheUserToldOnce)
{
    struct Case { const char* name; juce::String text; };
    // Cut-off, non-XML, empty and DOCTYPE-bearing files are each treated as unreadable.
    const Case cases[] = {
        { "cut off",          "<VellumProfiles><HasLoadedDeprecated>False</HasLoadedDeprecated><Profile>" },
        { "not XML",          "garbage" },
        { "empty",            "" },
        { "document type",    "<!DOCTYPE x><VellumProfiles/>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        // Records message boxes instead of showing them, so their number, icon and text can be
        // checked.
        ScriptedDialogs::Installation dialogs;
        const auto folder = profilesFile().getParentDirectory();
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (profilesFile().replaceWithText (c.text));

        {
            ProfileStore store;
            EXPECT_TRUE (store.getProfileNames().isEmpty());
            // The store must be usable after setting the bad file aside; this write creates the
            // new file.
            EXPECT_TRUE (store.addProfile (makeParticipant ("New"), "New"));
        }
        // The second opening finds a readable file, so it must not set anything aside or warn
        // again.
        ProfileStore { };

        // A wildcard is used because the suffix is a timestamp; exactly one set-aside copy must
        // exist after both openings.
        const auto aside = folder.findChildFiles (juce::File::findFiles, false, "Profiles.sdt.unreadable-*");
        ASSERT_EQ (aside.size(), 1);
        EXPECT_EQ (aside[0].loadFileAsString(), c.text);
        // Only the shape of the timestamp (date, underscore, time) is checked, so the case does
        // not depend on the clock.
        EXPECT_TRUE (std::regex_match (aside[0].getFileName().toStdString(),
                                        std::regex (R"(Profiles\.sdt\.unreadable-\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2})")))
            << aside[0].getFileName();

        EXPECT_EQ (namesOnDisk (profilesFile()), juce::StringArray ({ "New" }));

        const auto messages = dialogs->messages();
        ASSERT_EQ (messages.size(), 1u);
        EXPECT_EQ (messages[0].icon, juce::MessageBoxIconType::WarningIcon);
        // The warning names the set-aside file, so the user can find the old contents.
        EXPECT_TRUE (messages[0].text.contains (aside[0].getFileName()));
    }
}

TEST (ProfileStore, AFileMadeUnreadableWhileOpenIsSetAsideOnReload)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    ProfileStore store;
    ASSERT_TRUE (store.addProfile (makeParticipant ("Ann"), "Ann"));

    // Another writer corrupts the file while the store is open; reload must not keep the old
    // in-memory Ann.
    ASSERT_TRUE (profilesFile().replaceWithText ("<VellumProfiles><Profile>"));
    store.reload();

    EXPECT_TRUE (store.getProfileNames().isEmpty());
    EXPECT_EQ (profilesFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "Profiles.sdt.unreadable-*").size(), 1);
    EXPECT_EQ (dialogs->messages().size(), 1u);

    // A reload that reads well takes what another store object wrote.
    ProfileStore other;
    // `other` opens the file after the set-aside and writes Bob.
    ASSERT_TRUE (other.addProfile (makeParticipant ("Bob"), "Bob"));
    store.reload();
    EXPECT_EQ (store.getProfileNames(), juce::StringArray ({ "Bob" }));
}

TEST (ProfileStore, ConstructorsThrowWhenTheFileCannotBeMadeAndSayWhichFileAndWhy)
{
    // The sentence the user knows, then the file or folder and the reason.
    struct Case { const char* name; std::function<juce::File (const juce::File& home)> prepare; std::function<juce::String (const juce::File& target)> why; };
    // Full paths are quoted with double quotes, as the messages do.
    const auto quoted = [] (const juce::File& f) { return "\"" + f.getFullPathName() + "\""; };
    const Case cases[] = {
        { "no home folder",
          [] (const juce::File&) { ::setenv ("HOME", "", 1); return profilesFile(); },
          [] (const juce::File&) { return juce::String ("The home folder (HOME) is not set"); } },
        { "a folder in the way",
          [] (const juce::File&) { profilesFile().createDirectory(); return profilesFile(); },
          [=] (const juce::File& target) { return quoted (target) + " is a folder."; } },
        { "a file where the folder should be",
          [] (const juce::File& home) { home.getChildFile ("file").replaceWithText ("x"); return home.getChildFile ("file").getChildFile ("Profiles.sdt"); },
          [=] (const juce::File& target) { return "The folder " + quoted (target.getParentDirectory()) + " could not be made"; } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        const auto target = c.prepare (home.folder());

        try
        {
            ProfileStore store (target);
            ADD_FAILURE() << "no exception";
        }
        catch (const std::runtime_error& error)
        {
            const juce::String message (error.what());
            // Every case shares the fixed first sentence and a blank line; only the reason that
            // follows differs.
            EXPECT_TRUE (message.startsWith ("Could not create profile storage file.\n\n")) << message;
            EXPECT_TRUE (message.contains (c.why (target))) << message;
        }
    }
}

TEST (ProfileStore, ThrowsWhenANewFileCannotBeWritten)
{
    TemporaryHome home;
    ASSERT_TRUE (profilesFile().getParentDirectory().createDirectory());

    try
    {
        // The limit is declared inside the try, so it is lifted during unwinding, before the catch
        // runs and before the existence check below.
        ScopedFileSizeLimit nothingFits (0);
        ProfileStore store;
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        const juce::String message (error.what());
        // This message differs from the constructor messages above: it names the file, says it
        // could not be written, and gives the reason on a "Reason:" line.
        EXPECT_TRUE (message.startsWith ("Could not write to profiles file.\n\n\"" + profilesFile().getFullPathName() + "\" could not be written.")) << message;
        EXPECT_TRUE (message.contains ("Reason: File too large")) << message;
    }

    // The failed first write must not leave an empty or partial file behind.
    EXPECT_FALSE (profilesFile().exists()) << "no empty file is left behind";
}

TEST (ProfileStore, AFailedWriteReportsFalseAndKeepsTheChangeForTheNextWrite)
{
    TemporaryHome home;
    ProfileStore store;

    {
        // The inner scope lifts the limit again before the next write is tried.
        ScopedFileSizeLimit nothingFits (0);
        // The write fails, so addProfile reports false, but Ann stays in the store's memory.
        EXPECT_FALSE (store.addProfile (makeParticipant ("Ann"), "Ann"));
    }

    EXPECT_TRUE (namesOnDisk (profilesFile()).isEmpty());
    EXPECT_TRUE (store.addProfile (makeParticipant ("Bob"), "Bob"));
    // The next successful write carries both the earlier unwritten Ann and Bob, in the order they
    // were added.
    EXPECT_EQ (namesOnDisk (profilesFile()), juce::StringArray ({ "Ann", "Bob" }));
}

namespace
{
    /** Counts the times a file is written whole (closed after writing, or
        renamed into place) while it is alive. */
    class WriteCounter
    {
    public:
        // The parent directory is watched instead of the file, so a replacement renamed into place
        // (IN_MOVED_TO) is seen, as well as a file closed after writing (IN_CLOSE_WRITE).
        // Non-blocking mode lets count() drain pending events without waiting.
        explicit WriteCounter (const juce::File& fileToWatch)
            : name (fileToWatch.getFileName().toStdString()),
              descriptor (::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
        {
            ::inotify_add_watch (descriptor, fileToWatch.getParentDirectory().getFullPathName().toRawUTF8(), IN_CLOSE_WRITE | IN_MOVED_TO);
        }

        ~WriteCounter() { ::close (descriptor); }

        // Reads every pending event; with IN_NONBLOCK, read returns -1 once none are left, which
        // ends the loop. The result is a running total across calls.
        int count()
        {
            // Aligned so the bytes can be viewed as inotify_event headers; 64 KiB holds many
            // events per read.
            alignas (inotify_event) char buffer[64 * 1024];

            for (ssize_t got; (got = ::read (descriptor, buffer, sizeof (buffer))) > 0;)
            {
                for (auto* p = buffer; p < buffer + got;)
                {
                    const auto* event = reinterpret_cast<const inotify_event*> (p);

                    // Events for the directory itself have len 0. Events for other names, such as
                    // a temporary file later renamed into place, are ignored, so a
                    // temp-then-rename write counts once.
                    if (event->len > 0 && name == event->name)
                        ++writes;

                    // Events vary in length: each is a fixed header followed by len bytes of
                    // padded name.
                    p += sizeof (inotify_event) + event->len;
                }
            }

            return writes;
        }

    private:
        // The bare file name, compared against the name carried by each event.
        std::string name;
        int descriptor;
        int writes = 0;
    };
}

TEST (ProfileStore, AnImportWritesTheFileOnceAndAFailedWriteLeavesItAsItWas)
{
    TemporaryHome home;
    const auto exported = home.folder().getChildFile ("many.sdt");

    {
        juce::Array<Profile> many;

        // A thousand profiles, written into the separate export file in one addProfiles call.
        for (int i = 0; i < 1000; ++i)
            many.add ({ "Profile " + juce::String (i), makeParticipant ("Player " + juce::String (i)) });

        ProfileStore store (exported);
        ASSERT_TRUE (store.addProfiles (many));
    }

    ProfileStore store;
    ASSERT_TRUE (store.addProfile (makeParticipant ("Ann"), "Ann"));
    const auto before = profilesFile().loadFileAsString();

    {
        // Nothing fits: the one write fails and the file is as it was.
        ScopedFileSizeLimit nothingFits (0);
        int imported = 0;
        // importFrom returns a juce::Result, and a failed Result converts to false.
        EXPECT_FALSE (store.importFrom (exported, imported));
    }

    EXPECT_EQ (profilesFile().loadFileAsString(), before);

    ProfileStore fresh;
    // The counter starts after `fresh` has opened, so writes made during construction are not
    // counted.
    WriteCounter writes (profilesFile());
    int imported = 0;
    ASSERT_TRUE (fresh.importFrom (exported, imported));

    // The import once wrote the file once per profile, hundreds of
    // megabytes, and stalled the window for seconds: one write now.
    EXPECT_EQ (imported, 1000);
    EXPECT_EQ (writes.count(), 1);
    // 1001 names: Ann from the earlier store, plus the 1000 imported profiles.
    EXPECT_EQ (namesOnDisk (profilesFile()).size(), 1001);
}
