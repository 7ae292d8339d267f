/*
 * Checks the settings page in three areas: where its two boxes and their controls sit, that the
 * two folder toggles write the default folder into the session config, and that the profile export
 * and import buttons move the profile store through file choosers. Each test makes a TemporaryHome
 * so the stores it touches start out new. Each test also installs ScriptedDialogs, whose answers
 * are queued before the click that opens a chooser or question, and which records every message
 * shown. Work the page posts runs only when messages are pumped, so checks first wait with
 * pumpUntil or pumpPostedMessages.
 */
#include "app/SettingsContainer.h"

#include "AppTestHelpers.h"
#include "documents/FileLocations.h"
#include "documents/ProfileStore.h"
#include "documents/RinWriter.h"
#include "documents/SessionConfig.h"
#include "look/EmbeddedFonts.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"
#include "ui/CommandMessages.h"

#include <gtest/gtest.h>

namespace
{
    /** Stands for the main component: owns the viewport that shows the page
        and notes the commands the page sends it. */
    struct PageOwner final : public juce::Component
    {
        // Gives the page a parent that can be counted on: the commands the page sends after an
        // import arrive at handleCommandMessage here.
        PageOwner()
        {
            addAndMakeVisible (viewport);
            // Passing false keeps the viewport from deleting the page, which is a member and is
            // destroyed with this object.
            viewport.setViewedComponent (&page, false);
            setBounds (0, 0, 1000, 600);
            viewport.setBounds (getLocalBounds());
            // The page gets the same 1000 by 600 size the other tests give it, so its layout
            // matches theirs.
            page.setBounds (0, 0, 1000, 600);
        }

        void handleCommandMessage (int commandId) override { commands.add (commandId); }

        juce::Viewport viewport;
        SettingsContainer page;
        juce::Array<int> commands;
    };

    // A new SessionConfig on each call reads what was kept, not what the page shows; the first
    // call in a test also makes the session file.
    juce::String storedRinDirectory()
    {
        SessionConfig config;
        return config.getRinDirectory();
    }

    // Only the name is set, which is all the tests below need to add and list a profile.
    Participant participantNamed (const juce::String& name)
    {
        Participant participant;
        participant.name = name;
        return participant;
    }
}

TEST (SettingsContainer, LaysOutBothBoxesAndTheirControls)
{
    TemporaryHome home;
    SettingsContainer page;
    // Every expected rectangle below follows from this 1000 by 600 size and a 50 pixel margin.
    page.setBounds (0, 0, 1000, 600);

    auto& profiles = requireComponent (page, "Role Profiles");
    auto& folder = requireComponent (page, "Default Folder");
    // The box spans 1000 minus two margins of 50, so 900 wide; the folder box below starts at 50 +
    // 125 + 25 = 200.
    EXPECT_EQ (profiles.getBounds(), juce::Rectangle<int> (50, 50, 900, 125));
    // Button rectangles are relative to their box; the second button starts at 50 + 170 + 10 =
    // 230, a 10 pixel gap after the first.
    EXPECT_EQ (requireComponent (profiles, "EXPORT PROFILES").getBounds(), juce::Rectangle<int> (50, 60, 170, 40));
    EXPECT_EQ (requireComponent (profiles, "IMPORT PROFILES").getBounds(), juce::Rectangle<int> (230, 60, 170, 40));
    EXPECT_EQ (folder.getBounds(), juce::Rectangle<int> (50, 200, 900, 175));
    EXPECT_EQ (requireComponent (folder, "Open File Selection Boxes at User's Home Folder").getBounds(), juce::Rectangle<int> (50, 65, 800, 25));
    // The folder toggle as wide as its caption with the tick box before it
    // and a gap after it; the field between it and "..." with a gap too.
    auto& folderToggle = requireComponent<juce::Button> (folder, "Open File Selection Boxes at this Folder:");
    // Measured with the font and height the page uses and rounded up, so the expected width
    // follows the caption text whatever it says.
    const auto captionWidth = (int) std::ceil (getMontserratBoldFont().withHeight (18.0f).getStringWidthFloat (folderToggle.getButtonText()));
    EXPECT_EQ (folderToggle.getBounds(), juce::Rectangle<int> (50, 100, captionWidth + 41, 25));
    // The field fills from the toggle's right edge to 10 short of the "..." button at 800; a
    // toggle ending at 450 would leave it 800 - 450 - 10 = 340 wide.
    EXPECT_EQ (requireComponent (folder, "Folder").getBounds(), juce::Rectangle<int> (folderToggle.getRight(), 100, 800 - folderToggle.getRight() - 10, 25));
    EXPECT_EQ (requireComponent (folder, "...").getBounds(), juce::Rectangle<int> (800, 100, 50, 25));

    // Too small for the 50 pixel margins: 80 - 100 would be negative, and the boxes come out with
    // zero width and height instead.
    page.setBounds (0, 0, 80, 90);
    EXPECT_EQ (profiles.getWidth(), 0);
    EXPECT_EQ (profiles.getHeight(), 0);
    EXPECT_EQ (folder.getHeight(), 0);

    // Only the prefix is fixed; whatever follows the version number may vary.
    EXPECT_TRUE (SettingsContainer::getVersionLine().startsWith ("Vellum Publisher - Version 2.0.0"));
}

TEST (SettingsContainer, FolderTogglesStoreTheChoiceAtOnce)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    SettingsContainer page;
    page.setBounds (0, 0, 1000, 600);

    auto& homeToggle = requireComponent<juce::Button> (page, "Open File Selection Boxes at User's Home Folder");
    auto& folderToggle = requireComponent<juce::Button> (page, "Open File Selection Boxes at this Folder:");
    auto& field = requireComponent<juce::TextEditor> (page, "Folder");
    // A folder under the temporary home, only ever handed back by the scripted chooser.
    const auto chosen = home.folder().getChildFile ("Music");
    const auto homePath = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();

    struct Step
    {
        const char* name;
        std::function<void()> act;
        juce::String expected;
    };

    // The steps share one page and one stored value, so each expects what the ones before it left;
    // reordering them changes the expected paths.
    const Step steps[] = {
        { "nothing chosen yet", [] {}, "" },
        { "home folder", [&] { homeToggle.triggerClick(); }, homePath },
        { "empty folder field", [&] { folderToggle.triggerClick(); }, "" },
        { "a chosen folder is not stored before the toggle is clicked",
          [&] { dialogs->answerDirectoryChooser (chosen); requireComponent<juce::Button> (page, "...").triggerClick(); }, "" },
        { "the toggle clicked again stores the chosen folder", [&] { folderToggle.triggerClick(); }, chosen.getFullPathName() },
        { "a typed folder", [&] { field.selectAll(); typeInto (field, "/srv/rin"); folderToggle.triggerClick(); }, "/srv/rin" },
        { "a cancelled chooser changes nothing",
          [&] { dialogs->answerDirectoryChooser ({}); requireComponent<juce::Button> (page, "...").triggerClick(); folderToggle.triggerClick(); }, "/srv/rin" },
        { "back to the home folder", [&] { homeToggle.triggerClick(); }, homePath },
    };

    // Each step acts, then posted messages are delivered so any work the click posted has run
    // before the stored value is read.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.name);
        step.act();
        pumpPostedMessages();
        EXPECT_EQ (storedRinDirectory(), step.expected);
    }

    // The cancelled chooser left the typed folder in the field, and the last step ticked the home
    // toggle, which unticks the folder toggle.
    EXPECT_EQ (field.getText(), "/srv/rin");
    EXPECT_TRUE (homeToggle.getToggleState());
    EXPECT_FALSE (folderToggle.getToggleState());
    // No step, the cancelled chooser included, led to a message box.
    EXPECT_TRUE (dialogs->messages().empty());
}

TEST (SettingsContainer, ExportWritesTheWholeProfilesFile)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    {
        ProfileStore store;
        ASSERT_TRUE (store.addProfile (participantNamed ("Ann"), "Ann"));
    }

    PageOwner owner;
    auto& exportButton = requireComponent<juce::Button> (owner.page, "EXPORT PROFILES");
    const auto destination = home.folder().getChildFile ("mine.sdt");

    dialogs->answerSaveChooser ({});
    click (exportButton);
    // The empty answer cancelled the save chooser, and nothing was written.
    EXPECT_FALSE (destination.exists());

    dialogs->answerSaveChooser (destination);
    exportButton.triggerClick();
    // Waits for the file instead of checking at once, so the check holds whether the page writes
    // during the click or later.
    ASSERT_TRUE (pumpUntil ([&] { return destination.existsAsFile(); }));

    // Opening the exported file as a ProfileStore shows it is a whole profiles file, not just a
    // file with that name.
    EXPECT_EQ (ProfileStore (destination).getProfileNames(), juce::StringArray ("Ann"));
    EXPECT_TRUE (dialogs->messages().empty());
    // One request for the cancelled export and one for this one; only the second's title is
    // checked.
    ASSERT_EQ (dialogs->saveChooserRequests().size(), 2);
    EXPECT_TRUE (dialogs->saveChooserRequests()[1].contains ("Save profiles as..."));

    // A name typed without the ending gets it, so the import chooser lists the file.
    dialogs->answerSaveChooser (home.folder().getChildFile ("typed"));
    exportButton.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return home.folder().getChildFile ("typed.sdt").existsAsFile(); }));
    EXPECT_FALSE (home.folder().getChildFile ("typed").exists());
    EXPECT_TRUE (dialogs->messages().empty());

    // A write that fails says so, with the system's reason.
    const auto blocked = home.folder().getChildFile ("blocked.sdt");
    // A folder already sitting at the target path makes the write fail.
    ASSERT_TRUE (blocked.createDirectory());
    const auto readOnly = home.folder().getChildFile ("read-only");
    ASSERT_TRUE (readOnly.createDirectory());

    // Each case pairs a target with the reason text expected for it; the message must end with
    // that reason and a full stop.
    struct Case { const char* name; juce::File target; const char* reason; };
    const Case cases[] = {
        { "a folder in the way", blocked,                              "Is a directory" },
        { "a read-only folder",  readOnly.getChildFile ("mine.sdt"),   "Permission denied" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = dialogs->messages().size();
        {
            // The guard ends with the block, so the folder is writable again once the message has
            // arrived.
            ScopedReadOnlyFolder protect (readOnly);
            dialogs->answerSaveChooser (c.target);
            exportButton.triggerClick();
            // Waits for exactly one new message, the error for this case.
            ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() == before + 1; }));
        }
        EXPECT_EQ (dialogs->messages().back().title, "An error occurred");
        EXPECT_EQ (dialogs->messages().back().text,
                   "An error occurred exporting your profiles to \"" + c.target.getFullPathName()
                       + "\". Please try again\n\nReason: " + juce::String (c.reason) + ".");
    }

    // Neither failure left a file behind in the read-only folder.
    EXPECT_EQ (childFileNames (readOnly), juce::StringArray());
}

TEST (SettingsContainer, ImportAppendsTheProfilesOnceAndHasTheEditorsReloaded)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    const auto source = home.folder().getChildFile ("shared.sdt");
    {
        // A second store written to its own file, which the import chooser hands back.
        ProfileStore other (source);
        ASSERT_TRUE (other.addProfile (participantNamed ("Bob"), "Bob"));
        ASSERT_TRUE (other.addProfile (participantNamed ("Cy"), "Cy"));
    }

    PageOwner owner;
    auto& importButton = requireComponent<juce::Button> (owner.page, "IMPORT PROFILES");

    // Two rounds import the same file; each waits until the owner has received one more command,
    // so each successful import sends one.
    for (int round = 1; round <= 2; ++round)
    {
        dialogs->answerOpenChooser ({ source });
        importButton.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return owner.commands.size() == round; }));
    }

    // The second import finds both profiles kept already: nothing is doubled.
    EXPECT_EQ (ProfileStore().getProfileNames(), juce::StringArray ("Bob", "Cy"));
    // Both successful imports sent profilesImported, and no other command reached the owner.
    EXPECT_EQ (owner.commands, juce::Array<int> (CommandMessages::profilesImported, CommandMessages::profilesImported));
    // One success message per import; only the first is checked for title, text and lack of icon.
    ASSERT_EQ (dialogs->messages().size(), 2u);
    EXPECT_EQ (dialogs->messages()[0].title, "Success!");
    EXPECT_EQ (dialogs->messages()[0].text, "The profiles were successfully imported");
    EXPECT_EQ (dialogs->messages()[0].icon, juce::MessageBoxIconType::NoIcon);

    // A file that is no profiles file: a warning, and no reload.
    const auto broken = home.folder().getChildFile ("broken.sdt");
    // Text that is not XML at all.
    ASSERT_TRUE (broken.replaceWithText ("not xml"));
    dialogs->answerOpenChooser ({ broken });
    importButton.triggerClick();
    // The failed import adds a third message and, as checked at the end, no command.
    ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() == 3; }));
    EXPECT_EQ (dialogs->messages()[2].icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (dialogs->messages()[2].text, "An error occurred importing your profiles from \"" + broken.getFullPathName()
                                                + "\". Please try again\n\nReason: It is not a well-formed XML document.");

    // Well-formed files without a single profile: said so, nothing imported, no reload.
    const auto rinFile = home.folder().getChildFile ("song.sdt");
    // A RIN written as text is well-formed XML that holds no profile; the library file below is
    // the same case with unrelated elements.
    ASSERT_TRUE (rinFile.replaceWithText (RinWriter (Recording()).toText()));
    const auto otherXml = home.folder().getChildFile ("list.sdt");
    ASSERT_TRUE (otherXml.replaceWithText ("<library><book><title>T</title></book></library>"));

    // Each file must add exactly one "No profiles found" warning naming the file.
    for (const auto& file : { rinFile, otherXml })
    {
        SCOPED_TRACE (file.getFileName());
        const auto before = dialogs->messages().size();
        dialogs->answerOpenChooser ({ file });
        importButton.triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() == before + 1; }));
        EXPECT_EQ (dialogs->messages().back(),
                   (ScriptedDialogs::Message { juce::MessageBoxIconType::WarningIcon, "No profiles found",
                                               "\"" + file.getFileName() + "\" holds no profiles, so nothing was imported." }));
    }

    // The two refused files left the kept profiles as they were.
    EXPECT_EQ (ProfileStore().getProfileNames(), juce::StringArray ("Bob", "Cy"));

    // A cancelled chooser does nothing.
    dialogs->answerOpenChooser ({});
    // A cancelled chooser adds nothing: commands stay at 2, and messages at 5, that is two
    // successes, one parse error and two "No profiles found" warnings.
    click (importButton);
    EXPECT_EQ (owner.commands.size(), 2);
    EXPECT_EQ (dialogs->messages().size(), 5u);
}

TEST (SettingsContainer, FolderToggleSaysSoWhenTheSessionFileCannotBeWritten)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    SettingsContainer page;
    page.setBounds (0, 0, 1000, 600);
    ASSERT_EQ (storedRinDirectory(), "");   // makes the session file

    {
        // With its parent folder read-only, the session file cannot be written while this block
        // runs.
        ScopedReadOnlyFolder protect (sessionConfigFile().getParentDirectory());
        requireComponent<juce::Button> (page, "Open File Selection Boxes at User's Home Folder").triggerClick();
        // One warning is waited for; the expected text carries the system's reason.
        ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() == 1; }));
    }

    EXPECT_EQ (dialogs->messages()[0],
               (ScriptedDialogs::Message { juce::MessageBoxIconType::WarningIcon, "An error occurred",
                                           "The default folder was not kept: the session file could not be written."
                                           "\n\nReason: Permission denied." }));
    // Nothing was kept, so the stored folder is still empty.
    EXPECT_EQ (storedRinDirectory(), "");
}

TEST (SettingsContainer, AFolderToggleNotKeptShowsTheKeptChoiceAndOneFailureOneMessage)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    SettingsContainer page;
    page.setBounds (0, 0, 1000, 600);
    auto& homeToggle = requireComponent<juce::Button> (page, "Open File Selection Boxes at User's Home Folder");
    auto& folderToggle = requireComponent<juce::Button> (page, "Open File Selection Boxes at this Folder:");
    // A typed path gives the folder toggle something to store.
    typeInto (requireComponent<juce::TextEditor> (page, "Folder"), home.folder().getChildFile ("rins").getFullPathName());

    // Kept: the home folder.
    click (homeToggle);
    ASSERT_TRUE (homeToggle.getToggleState());
    // The home folder as kept before the failure, compared again at the end.
    const auto kept = storedRinDirectory();
    ASSERT_NE (kept, "");

    {
        ScopedReadOnlyFolder protect (sessionConfigFile().getParentDirectory());

        // Not kept: the box goes back to the home folder, with one message.
        click (folderToggle);
        // The folder toggle's click would store the typed folder, but the session file cannot be
        // written.
        ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() == 1; }));
        // Delivers everything still posted, so a second message for the same failure would show in
        // the count below.
        ASSERT_TRUE (pumpPostedMessages());
        EXPECT_EQ (dialogs->messages().size(), 1u);
        // The failure puts the ticks back on the kept choice, the home folder.
        EXPECT_TRUE (homeToggle.getToggleState());
        EXPECT_FALSE (folderToggle.getToggleState());
    }

    // The failed click left the kept value unchanged.
    EXPECT_EQ (storedRinDirectory(), kept);
}

TEST (SettingsContainer, AFirstFolderToggleNotKeptStaysUnticked)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;
    SettingsContainer page;
    page.setBounds (0, 0, 1000, 600);
    ASSERT_EQ (storedRinDirectory(), "");   // makes the session file
    auto& homeToggle = requireComponent<juce::Button> (page, "Open File Selection Boxes at User's Home Folder");

    {
        ScopedReadOnlyFolder protect (sessionConfigFile().getParentDirectory());
        click (homeToggle);
        ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() == 1; }));
    }

    // The home toggle stays unticked after its own failed click, as nothing was kept before it to
    // go back to.
    EXPECT_FALSE (homeToggle.getToggleState());
}

TEST (SettingsContainer, StoreThatCannotBeOpenedIsReportedOnce)
{
    TemporaryHome home;
    ScriptedDialogs::Installation dialogs;

    // A home that is a plain file leaves no place for the stores.
    const auto notAFolder = home.folder().getChildFile ("home-file");
    // A plain file at the path HOME is set to next, so no store can make its folder under it.
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    ::setenv ("HOME", notAFolder.getFullPathName().toRawUTF8(), 1);

    SettingsContainer page;
    page.setBounds (0, 0, 1000, 600);
    // Export is tried first and fails with a warning of its own.
    dialogs->answerSaveChooser (home.folder().getChildFile ("out.sdt"));
    requireComponent<juce::Button> (page, "EXPORT PROFILES").triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() == 1; }));
    // The home toggle then fails too, adding a second message rather than repeating the first.
    requireComponent<juce::Button> (page, "Open File Selection Boxes at User's Home Folder").triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return dialogs->messages().size() == 2; }));
    // Anything still posted is delivered, so a late repeat of either failure would raise the count
    // above 2.
    ASSERT_TRUE (pumpPostedMessages());

    const auto messages = dialogs->messages();
    ASSERT_EQ (messages.size(), 2u);

    for (const auto& message : messages)
    {
        EXPECT_EQ (message.icon, juce::MessageBoxIconType::WarningIcon);
        EXPECT_EQ (message.title, "An error occurred");
    }

    // Only the session failure's text is fixed; the export message's text is left unchecked.
    EXPECT_EQ (messages[1].text, "Could not create session file");
}
