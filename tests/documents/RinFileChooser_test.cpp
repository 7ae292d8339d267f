/*
 * Tests RinFileChooser apart from any document state. chooseFileToSave adds the .rin ending, asks
 * before replacing an existing file, and returns the chosen file without writing anything.
 * startFolder takes an absolute RIN directory from the session config and otherwise falls back to
 * the home folder. ScriptedDialogs answers and records the chooser and its questions, and each
 * case runs in a fresh TemporaryHome so session configs do not carry over.
 */
#include "documents/FileLocations.h"
#include "documents/RinFileChooser.h"
#include "documents/SessionConfig.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
    // Saves the RIN directory preference in the current home's session config; on failure the
    // assertion ends only this helper.
    void setRinDirectory (const juce::String& folder)
    {
        SessionConfig config;
        config.setRinDirectory (folder);
        ASSERT_TRUE (config.save());
    }
}

//==============================================================================
TEST (RinFileChooser, SaveAsAddsTheEndingAndAsksBeforeReplacingThatFile)
{
    struct Case
    {
        const char* name;
        juce::String chosenName;
        bool existingWithEnding;
        std::optional<bool> overwriteAnswer;   // nothing: no question expected
        juce::String savedAs;                  // empty: nothing chosen
    };

    // No modification question comes first here, so the overwrite question is the only one asked;
    // song.RIN still becomes song.RIN.rin because the ending check is case-sensitive.
    const Case cases[] = {
        { "ending added",                    "song",      false, std::nullopt, "song.rin" },
        { "ending kept",                     "song.rin",  false, std::nullopt, "song.rin" },
        { "other ending kept before it",     "song.v2",   false, std::nullopt, "song.v2.rin" },
        { "case counts",                     "song.RIN",  false, std::nullopt, "song.RIN.rin" },
        { "existing file, overwrite",        "song",      true,  true,         "song.rin" },
        { "existing file, keep it",          "song",      true,  false,        "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        const auto folder = home.folder();
        const auto existing = folder.getChildFile ("song.rin");
        if (c.existingWithEnding)
        {
            ASSERT_TRUE (existing.replaceWithText ("keep me"));
        }

        dialogs->answerSaveChooser (folder.getChildFile (c.chosenName));
        if (c.overwriteAnswer)
            dialogs->answerQuestion (*c.overwriteAnswer);

        // Returns the chosen file with its ending, or an empty juce::File when the user keeps an
        // existing file.
        const auto chosen = RinFileChooser::chooseFileToSave ("Save RIN As...");
        EXPECT_EQ (dialogs->questions().size(), c.overwriteAnswer ? 1u : 0u);
        EXPECT_EQ (chosen, c.savedAs.isNotEmpty() ? folder.getChildFile (c.savedAs) : juce::File());
        // The request records the title, start folder and pattern; with no preference set, the
        // start folder is the home folder.
        EXPECT_EQ (dialogs->saveChooserRequests(), juce::StringArray ("Save RIN As...|" + folder.getFullPathName() + "|*.rin"));

        if (c.existingWithEnding)
        {
            EXPECT_EQ (existing.loadFileAsString(), "keep me") << "choosing writes nothing";
        }
    }
}

TEST (RinFileChooser, TheChooserStartsInTheHomeFolderWithoutAUsableRinDirectory)
{
    struct Case { const char* name; std::optional<juce::String> rinDirectory; bool sessionFileBroken; int warnings; };
    // Only an absolute RIN directory is used. A missing, empty or relative one falls back to the
    // home folder, and a session file that cannot be made also shows one warning.
    const Case cases[] = {
        { "no preference",              std::nullopt,               false, 0 },
        { "empty preference",           juce::String(),             false, 0 },
        { "relative path typed",        juce::String ("music/rin"), false, 0 },
        { "session file cannot be made", std::nullopt,              true,  1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;

        if (c.rinDirectory)
            setRinDirectory (*c.rinDirectory);

        if (c.sessionFileBroken)
        {
            // A plain file in place of the session config's folder keeps the config from being
            // created.
            const auto publisher = sessionConfigFile().getParentDirectory();
            ASSERT_TRUE (publisher.getParentDirectory().createDirectory());
            ASSERT_TRUE (publisher.replaceWithText ("in the way"));
        }

        // The empty answer dismisses the chooser, so the result is an empty juce::File.
        dialogs->answerSaveChooser ({});

        EXPECT_EQ (RinFileChooser::chooseFileToSave ("Save RIN As..."), juce::File());
        EXPECT_EQ (dialogs->saveChooserRequests(), juce::StringArray ("Save RIN As...|" + home.folder().getFullPathName() + "|*.rin"));

        const auto messages = dialogs->messages();
        ASSERT_EQ ((int) messages.size(), c.warnings);
        if (c.warnings > 0)
        {
            EXPECT_EQ (messages[0].icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (messages[0].text, "Could not create session file");
        }
    }

    // An absolute preference is the start folder.
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    // The RIN folder is never created here, yet startFolder is expected to return it.
    setRinDirectory (home.folder().getChildFile ("RIN").getFullPathName());
    EXPECT_EQ (RinFileChooser::startFolder(), home.folder().getChildFile ("RIN"));
}
