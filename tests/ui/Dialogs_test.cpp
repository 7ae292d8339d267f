/*
 * Tests the Dialogs layer: which link schemes may be opened, how the scripted dialogs record
 * messages and return queued answers, what an unattended default gives for each kind of question,
 * and how boxes queued with showWhenNoDialogIsOpen appear one at a time, in the order asked, once
 * the current action yields to the message loop.
 */
#include "ui/Dialogs.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <thread>

TEST (Dialogs, OnlyHttpAndHttpsLinksCanBeOpened)
{
    struct Case { const char* link; bool openable; };
    // Only http and https links are openable; other schemes, an option-like string and the empty
    // string are all refused.
    const Case cases[] = {
        { "https://example.org/update", true },
        { "http://127.0.0.1:8080/x", true },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "ftp://example.org/", false },
        { "--help", false },
        { "", false },
    };

    for (const auto& c : cases)
    {
        // Tags any failure with the link being checked, since one assertion runs for every case.
        SCOPED_TRACE (c.link);
        EXPECT_EQ (Dialogs::isOpenableLink (juce::URL (c.link)), c.openable);
    }
}

TEST (ScriptedDialogs, RecordsMessagesFromAnyThreadAndAnswersFromItsQueue)
{
    ScriptedDialogs::Installation dialogs;

    // The worker is joined before the next message, so the recorded order is fixed, with the
    // worker's warning first.
    std::thread worker ([] { showWarningMessage ("An error occurred", "From a worker"); });
    worker.join();
    showMessage ("Success!", "Your file was saved.");

    const std::vector<ScriptedDialogs::Message> expected {
        { juce::MessageBoxIconType::WarningIcon, "An error occurred", "From a worker" },
        { juce::MessageBoxIconType::NoIcon, "Success!", "Your file was saved." },
    };
    EXPECT_EQ (dialogs->messages(), expected);

    // Answers are queued before the calls that consume them: the question takes true and the save
    // chooser takes the queued file.
    dialogs->answerQuestion (true);
    dialogs->answerSaveChooser (juce::File ("/tmp/out.rin"));
    EXPECT_TRUE (Dialogs::get().askQuestion (juce::MessageBoxIconType::QuestionIcon, "t", "q", "OK", "Cancel"));
    EXPECT_EQ (Dialogs::get().chooseFileToSave ("Save RIN As...", {}, "*.rin", true), juce::File ("/tmp/out.rin"));
    EXPECT_TRUE (Dialogs::get().openLink (juce::URL ("https://example.org/")));
    // The refused file link is not recorded, so openedLinks holds only the https link.
    EXPECT_FALSE (Dialogs::get().openLink (juce::URL ("file:///etc/passwd")));
    EXPECT_EQ (dialogs->openedLinks(), juce::StringArray ("https://example.org/"));
}

TEST (Dialogs, WithNoneInstalledMessagesGoToStandardErrorAndNothingIsAskedOrOpened)
{
    // A tool or benchmark that installed no dialogs has nobody to answer them.
    auto& unattended = Dialogs::get();
    // Precondition: no scripted dialogs are installed, or the answers below would come from its
    // queue.
    ASSERT_EQ (dynamic_cast<ScriptedDialogs*> (&unattended), nullptr);

    testing::internal::CaptureStderr();
    showWarningMessage ("An error occurred", "The file could not be written.");
    // Without dialogs, a message becomes one line on standard error: the title, a colon and a
    // space, then the text.
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "An error occurred: The file could not be written.\n");

    const auto icon = juce::MessageBoxIconType::QuestionIcon;
    // Each kind of question gets its most cautious answer: no, cancel, no file, no text, no link
    // opened.
    EXPECT_FALSE (unattended.askQuestion (icon, "File already exists", "Overwrite it?", "Overwrite", "Cancel"));
    EXPECT_EQ (unattended.askQuestionWithCancel (icon, "Save", "Save changes?", "Yes", "No", "Cancel"), Dialogs::Answer::cancel);
    EXPECT_EQ (unattended.chooseFileToSave ("Save RIN As...", {}, "*.rin", true), juce::File());
    EXPECT_TRUE (unattended.chooseFilesToOpen ("Open", {}, "*.rin", true).isEmpty());
    EXPECT_EQ (unattended.chooseDirectory ("Folder", {}), juce::File());
    EXPECT_FALSE (unattended.promptForText ("Rename", "New name:", "a", "OK", "Cancel").has_value());
    EXPECT_FALSE (unattended.openLink (juce::URL ("https://example.org/")));
}

TEST (Dialogs, ABoxAskedForWhileAnotherIsOpenOrWaitingShowsOnceThoseHaveClosedInTheOrderAsked)
{
    juce::StringArray happened;
    juce::Component firstBox, secondBox;

    auto showing = [&happened] (juce::Component& box, const char* name)
    {
        return [&happened, &box, name] { happened.add (name); box.enterModalState (false); };
    };

    showWhenNoDialogIsOpen (showing (firstBox, "first box"));
    showWhenNoDialogIsOpen (showing (secondBox, "second box"));
    whenNoDialogIsOpen ([&] { happened.add ("after the boxes"); });
    happened.add ("the action goes on");
    // Neither box has shown yet, but boxes that are only queued already count as an open dialog.
    EXPECT_TRUE (isAnyDialogOpen());

    // The action under way asks its own questions first; then one box at a time.
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (happened, juce::StringArray ({ "the action goes on", "first box" }));

    // Closing the first box lets the next queued box show on the following pump.
    firstBox.exitModalState (0);
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (happened, juce::StringArray ({ "the action goes on", "first box", "second box" }));

    secondBox.exitModalState (0);
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (happened, juce::StringArray ({ "the action goes on", "first box", "second box", "after the boxes" }));
    EXPECT_FALSE (isAnyDialogOpen());

    // What waits for the box open now, while a box only waits to be shown,
    // comes once that box has been shown and closed (a quit waits so).
    int waited = 0;
    showWhenNoDialogIsOpen (showing (firstBox, "box again"));
    // Registered while the box is only queued, so it waits for that box to be shown and then
    // closed.
    whenOpenDialogCloses ([&] { ++waited; });
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (waited, 0);
    EXPECT_TRUE (firstBox.isCurrentlyModal());

    firstBox.exitModalState (0);
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (waited, 1);
    EXPECT_FALSE (isAnyDialogOpen());
}
