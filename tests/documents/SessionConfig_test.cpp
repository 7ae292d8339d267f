/*
 * Exercises the session configuration store and the file locations it relies on, each test inside
 * a TemporaryHome so every path resolves below a throwaway home folder. The helpers write raw
 * session files, build session documents as text, read values through a fresh SessionConfig and
 * parse the saved file with XmlFileReader, so each check sees what reached the disk rather than
 * what one object holds in memory. The tests cover how opening reacts to missing, empty, non-XML
 * or partial files, that setters stay in memory until save, the permissions of the file and of the
 * folders it creates, failure to create the file, concurrent opening and saving, and clearing a
 * stored session that was not meant to persist.
 */
#include "documents/FileLocations.h"
#include "documents/SessionConfig.h"
#include "documents/XmlFileReader.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <thread>

namespace
{
    // Returns the permission bits of a path through stat, or -1 when stat fails, so a missing path
    // never compares equal to an expected mode such as 0600.
    int modeOf (const juce::File& file)
    {
        struct stat info {};
        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return -1;

        // Masking with 07777 drops the file-type bits of st_mode, so a regular file with owner
        // read and write gives 0600 rather than 0100600.
        return (int) (info.st_mode & 07777);
    }

    // Puts raw text where the session file belongs, creating its parent folder first.
    void writeSessionFile (const juce::String& text)
    {
        const auto file = sessionConfigFile();
        // An ASSERT inside a void helper returns from the helper only; the calling test keeps
        // running and its later checks report the consequences.
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text, false, false, "\n"));
    }

    // Splices id, token and the ShouldPersist text into a complete document without escaping them,
    // and always adds a Preferences section with RinDirectory /music/rin; rootName lets a case use
    // a document element other than VellumConfig.
    juce::String sessionFile (const juce::String& id, const juce::String& token, const juce::String& persist,
                              const juce::String& rootName = "VellumConfig")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + rootName + "><Session><Id>" + id + "</Id><Token>" + token
               + "</Token><ShouldPersist>" + persist + "</ShouldPersist></Session>"
               + "<Preferences><RinDirectory>/music/rin</RinDirectory></Preferences></" + rootName + ">";
    }

    // Snapshot of the four values a SessionConfig exposes, compared field by field against a
    // case's expectations.
    struct Values
    {
        juce::String id, token, rinDirectory;
        bool shouldPersist = false;
    };

    // Opens a new SessionConfig on each call, so the values come from the file on disk and not
    // from another object still alive in the test.
    Values readValues()
    {
        SessionConfig config;
        return { config.getSessionId(), config.getSessionToken(), config.getRinDirectory(), config.getShouldPersist() };
    }

    // Parses the session file independently of SessionConfig, so tests can inspect the exact tree
    // that was written.
    std::unique_ptr<juce::XmlElement> readBack()
    {
        return XmlFileReader::read (sessionConfigFile());
    }

    /** True when the tree is exactly the defaults: VellumConfig with an empty
        Session and an empty Preferences, in this order. */
    bool holdsDefaults (const juce::XmlElement* document)
    {
        // Children are checked by index, so a file holding Preferences before Session does not
        // count as the defaults.
        return document != nullptr
            && document->hasTagName ("VellumConfig")
            && document->getNumChildElements() == 2
            && document->getChildElement (0)->hasTagName ("Session")
            && document->getChildElement (0)->getNumChildElements() == 0
            && document->getChildElement (1)->hasTagName ("Preferences")
            && document->getChildElement (1)->getNumChildElements() == 0;
    }
}

//==============================================================================
TEST (FileLocations, FollowHomeAndAreBuiltBelowTheApplicationDataFolder)
{
    // Expected paths are built from the temporary home's .config folder, so each location must
    // follow the home folder in force when it is asked for.
    TemporaryHome home;
    const auto config = home.folder().getChildFile (".config");

    EXPECT_EQ (profilesFile(), config.getChildFile ("Vellum").getChildFile ("Profiles.sdt"));
    EXPECT_EQ (legacyProfilesFile(), config.getChildFile ("Brindle").getChildFile ("Orvik").getChildFile ("Profiles.sdt"));
    EXPECT_EQ (sessionConfigFile(), config.getChildFile ("Vellum").getChildFile ("Publisher").getChildFile ("sessioncfg"));

    // A second TemporaryHome changes the answer at once, showing the location is worked out on
    // each call and not kept from the first home.
    TemporaryHome otherHome;
    EXPECT_TRUE (sessionConfigFile().isAChildOf (otherHome.folder()));
}

TEST (FileLocations, AreEmptyAndTheSessionFailsWhenThereIsNoHomeFolder)
{
    TemporaryHome home;

    // An empty HOME and one naming a folder that does not exist are both treated as having no
    // home: every location is an empty File and opening the session throws.
    for (const char* badHome : { "", "/nonexistent/vellum-home" })
    {
        SCOPED_TRACE (badHome);
        ::setenv ("HOME", badHome, 1);

        EXPECT_EQ (profilesFile(), juce::File());
        EXPECT_EQ (sessionConfigFile(), juce::File());
        EXPECT_EQ (legacyProfilesFile(), juce::File());

        // The constructor must throw std::runtime_error with exactly this message; reaching the
        // next line means it succeeded, which is itself a failure.
        try
        {
            SessionConfig config;
            ADD_FAILURE() << "no exception";
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_STREQ (error.what(), "Could not create session file");
        }
    }

    // An empty HOME must not lead to folders being created below the filesystem root.
    EXPECT_FALSE (juce::File ("/.config/Vellum").exists());
}

//==============================================================================
TEST (SessionConfig, OpensWhateverItFindsAndRewritesOnlyFilesWithoutADocument)
{
    // fileText left empty means no file is written at all; rewrittenWithDefaults says whether
    // opening replaces the file with the default tree; rootNameAfterSave is the document element
    // expected after a save.
    struct Case
    {
        const char* name;
        std::optional<juce::String> fileText;   // nothing: no file at all
        Values expected;
        bool rewrittenWithDefaults;
        juce::String rootNameAfterSave;
    };

    // Only input with no parsable document (no file, an empty file, plain text, or text carrying a
    // DOCTYPE) is rewritten with defaults on opening; any parsed document is left as it was, even
    // under another root name. ShouldPersist is true only for the exact text true, and surrounding
    // spaces are kept, so " true" reads as false and " 42 " stays " 42 ".
    const Case cases[] = {
        { "no file",             std::nullopt, {}, true, "VellumConfig" },
        { "empty file",          juce::String(), {}, true, "VellumConfig" },
        { "not XML",             "id=42 token=secret", {}, true, "VellumConfig" },
        { "document type",       "<!DOCTYPE x><VellumConfig><Session><Id>7</Id></Session></VellumConfig>", {}, true, "VellumConfig" },
        { "full file",           sessionFile ("42", "secret", "true"), { "42", "secret", "/music/rin", true }, false, "VellumConfig" },
        { "another root name",   sessionFile ("42", "secret", "true", "OldConfig"), { "42", "secret", "/music/rin", true }, false, "OldConfig" },
        { "TRUE is not true",    sessionFile ("42", "secret", "TRUE"), { "42", "secret", "/music/rin", false }, false, "VellumConfig" },
        { "True is not true",    sessionFile ("42", "secret", "True"), { "42", "secret", "/music/rin", false }, false, "VellumConfig" },
        { "spaces kept",         sessionFile (" 42 ", "secret", " true"), { " 42 ", "secret", "/music/rin", false }, false, "VellumConfig" },
        { "missing values",      "<VellumConfig><Session/></VellumConfig>", {}, false, "VellumConfig" },
        { "missing sections",    "<VellumConfig/>", {}, false, "VellumConfig" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;

        if (c.fileText)
            writeSessionFile (*c.fileText);

        // Taken before opening so the unchanged-file check compares against exactly what was
        // written; a missing file loads as an empty string.
        const auto before = sessionConfigFile().loadFileAsString();
        const auto values = readValues();

        EXPECT_EQ (values.id, c.expected.id);
        EXPECT_EQ (values.token, c.expected.token);
        EXPECT_EQ (values.rinDirectory, c.expected.rinDirectory);
        EXPECT_EQ (values.shouldPersist, c.expected.shouldPersist);

        if (c.rewrittenWithDefaults)
            EXPECT_TRUE (holdsDefaults (readBack().get()));
        else
            EXPECT_EQ (sessionConfigFile().loadFileAsString(), before) << "opening alone must not write";

        // Getters create missing values in memory; a save writes them back,
        // empty, under the document element the file already had.
        {
            SessionConfig config;
            config.getSessionId();
            config.getSessionToken();
            config.getShouldPersist();
            config.getRinDirectory();
            // A save must succeed even when the values were absent, writing them back as empty
            // elements.
            ASSERT_TRUE (config.save());
        }

        const auto saved = readBack();
        ASSERT_NE (saved, nullptr);
        // The document element is kept from the file, so a file rooted at OldConfig is still
        // rooted at OldConfig after saving.
        EXPECT_EQ (saved->getTagName(), c.rootNameAfterSave);
        const auto* session = saved->getChildByName ("Session");
        ASSERT_NE (session, nullptr);
        for (auto* name : { "Id", "Token", "ShouldPersist" })
            EXPECT_NE (session->getChildByName (name), nullptr) << name;
        ASSERT_NE (saved->getChildByName ("Preferences"), nullptr);
        EXPECT_NE (saved->getChildByName ("Preferences")->getChildByName ("RinDirectory"), nullptr);
    }
}

TEST (SessionConfig, SettersChangeOnlyTheObjectUntilSaved)
{
    TemporaryHome home;

    {
        SessionConfig config;
        config.setSessionId ("1234");
        // The markup characters in the token check that saving escapes XML text and that reading
        // returns the original characters.
        config.setSessionToken ("tok<&>en");
        config.setShouldPersist (true);
        // A non-ASCII UTF-8 path containing a space checks that encoded text survives a save and a
        // read.
        config.setRinDirectory (juce::String::fromUTF8 ("/home/zo\xc3\xab/RIN files"));

        // A second object opened while this one holds unsaved changes still reads an empty id,
        // proving setters change only memory.
        EXPECT_EQ (readValues().id, "") << "nothing reaches the disk before save";
        EXPECT_TRUE (config.save());
    }

    auto values = readValues();
    EXPECT_EQ (values.id, "1234");
    EXPECT_EQ (values.token, "tok<&>en");
    EXPECT_TRUE (values.shouldPersist);
    EXPECT_EQ (values.rinDirectory, juce::String::fromUTF8 ("/home/zo\xc3\xab/RIN files"));

    {
        SessionConfig config;
        // Clearing the id and the flag while leaving the token alone shows that a save keeps
        // values this object never set.
        config.setSessionId ({});
        config.setShouldPersist (false);
        EXPECT_TRUE (config.save());
    }

    values = readValues();
    EXPECT_EQ (values.id, "");
    EXPECT_EQ (values.token, "tok<&>en");
    EXPECT_FALSE (values.shouldPersist);
    // The flag is stored as the literal text false.
    EXPECT_EQ (readBack()->getChildByName ("Session")->getChildByName ("ShouldPersist")->getAllSubText(), "false");
}

TEST (SessionConfig, FileIsPrivateAndItsNewFoldersTooEvenWithAPermissiveUmask)
{
    struct Case { const char* name; bool vellumFolderExists; bool fileExistsWorldReadable; };
    const Case cases[] = {
        { "nothing exists",             false, false },
        { "profiles folder exists",     true,  false },
        { "old world-readable file",    true,  true },
    };

    // With a mask of 0, any mode the code leaves to the mask would come out world-readable, so the
    // 0600 and 0700 checks show modes set explicitly; previousMask is restored at the end of the
    // test.
    const auto previousMask = ::umask (0);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        // The session file sits in Publisher, inside Vellum, inside .config, and each folder's
        // mode is checked on its own.
        const auto file = sessionConfigFile();
        const auto publisher = file.getParentDirectory();
        const auto vellum = publisher.getParentDirectory();
        const auto config = vellum.getParentDirectory();

        // A Vellum folder that already exists with mode 0755 must keep that mode after the save.
        if (c.vellumFolderExists)
        {
            ASSERT_TRUE (vellum.createDirectory());
            ASSERT_EQ (::chmod (vellum.getFullPathName().toRawUTF8(), 0755), 0);
        }

        // A file that already exists with mode 0644 must come out as 0600 after the save.
        if (c.fileExistsWorldReadable)
        {
            writeSessionFile (sessionFile ("1", "t", "false"));
            ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0644), 0);
        }

        {
            SessionConfig session;
            session.setSessionToken ("secret");
            ASSERT_TRUE (session.save());
        }

        EXPECT_EQ (modeOf (file), 0600);

        // When the file already existed, Publisher was made by writeSessionFile under a mask of 0,
        // so its mode says nothing about the code under test and is not checked.
        if (! c.fileExistsWorldReadable)
        {
            EXPECT_EQ (modeOf (publisher), 0700);
        }

        if (c.vellumFolderExists)
        {
            EXPECT_EQ (modeOf (vellum), 0755) << "a folder that existed is left alone";
        }
        else
        {
            EXPECT_EQ (modeOf (vellum), 0700);
            EXPECT_EQ (modeOf (config), 0700);
        }

        // No temporary file is left behind next to the session file.
        EXPECT_EQ (publisher.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1);
        // Both counts equal one, once skipping hidden files and once including them, so no visible
        // or hidden temporary file remains beside the session file.
        EXPECT_EQ (publisher.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    }

    ::umask (previousMask);
}

// A plain file stands where the Publisher folder belongs, so the session file cannot be created;
// opening throws and the blocking file keeps its text.
TEST (SessionConfig, ThrowsWhenTheFileCannotBeCreated)
{
    TemporaryHome home;
    const auto publisher = sessionConfigFile().getParentDirectory();
    ASSERT_TRUE (publisher.getParentDirectory().createDirectory());
    ASSERT_TRUE (publisher.replaceWithText ("in the way"));

    try
    {
        SessionConfig config;
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ (error.what(), "Could not create session file");
    }

    EXPECT_EQ (publisher.loadFileAsString(), "in the way");
}

TEST (SessionConfig, ConcurrentOpeningAndSavingNeverLosesTheFile)
{
    TemporaryHome home;
    {
        SessionConfig config;
        config.setSessionId ("42");
        ASSERT_TRUE (config.save());
    }

    std::atomic<int> wrongReads { 0 };
    std::vector<std::thread> threads;

    // Four threads each open and save twenty times, each writing its own RinDirectory. A reader
    // that met a missing or half-written file would fall back to defaults with an empty id, which
    // wrongReads counts.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back ([&wrongReads, t]
        {
            for (int i = 0; i < 20; ++i)
            {
                SessionConfig config;
                if (config.getSessionId() != "42")
                    ++wrongReads;

                config.setRinDirectory ("/folder/" + juce::String (t));
                // The result of save is not checked; only the ids read and the final file are.
                config.save();
            }
        });

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (wrongReads.load(), 0);
    EXPECT_EQ (readValues().id, "42");
}

//==============================================================================
TEST (SessionConfig, StartEmptiesAStoredSessionThatWasNotMeantToPersist)
{
    struct Case { const char* name; juce::String persist; bool kept; };
    // Only the exact text true keeps the session; TRUE and an empty flag both count as not
    // persisted.
    const Case cases[] = {
        { "persisted",           "true",  true },
        { "not persisted",       "false", false },
        { "capitalised TRUE",    "TRUE",  false },
        { "no choice stored",    "",      false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        writeSessionFile (sessionFile ("42", "secret", c.persist));

        // Called without an object, it rewrites the file on disk.
        SessionConfig::clearUnpersistedSession();

        const auto values = readValues();
        EXPECT_EQ (values.id, c.kept ? "42" : "");
        EXPECT_EQ (values.token, c.kept ? "secret" : "");
        // RinDirectory survives in every case, so clearing touches only the Session values.
        EXPECT_EQ (values.rinDirectory, "/music/rin");
        // Checks that the token text is gone from the file itself, not merely read back as empty.
        EXPECT_FALSE (sessionConfigFile().loadFileAsString().contains ("secret") && ! c.kept);
    }
}

TEST (SessionConfig, StartWithoutAnyFileCreatesAnEmptyOne)
{
    TemporaryHome home;
    // With no file present, clearing leaves a file holding the default tree.
    SessionConfig::clearUnpersistedSession();
    EXPECT_TRUE (holdsDefaults (readBack().get()));
}
