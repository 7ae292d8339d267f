#include "ui/Dialogs.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <thread>

TEST (Dialogs, OnlyHttpAndHttpsLinksCanBeOpened)
{
    struct Case { const char* link; bool openable; };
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
        SCOPED_TRACE (c.link);
        EXPECT_EQ (Dialogs::isOpenableLink (juce::URL (c.link)), c.openable);
    }
}

TEST (ScriptedDialogs, RecordsMessagesFromAnyThreadAndAnswersFromItsQueue)
{
    ScriptedDialogs::Installation dialogs;

    std::thread worker ([] { showWarningMessage ("An error occurred", "From a worker"); });
    worker.join();
    showMessage ("Success!", "Your file was saved.");

    const std::vector<ScriptedDialogs::Message> expected {
        { juce::MessageBoxIconType::WarningIcon, "An error occurred", "From a worker" },
        { juce::MessageBoxIconType::NoIcon, "Success!", "Your file was saved." },
    };
    EXPECT_EQ (dialogs->messages(), expected);

    dialogs->answerQuestion (true);
    dialogs->answerSaveChooser (juce::File ("/tmp/out.rin"));
    EXPECT_TRUE (Dialogs::get().askQuestion (juce::MessageBoxIconType::QuestionIcon, "t", "q", "OK", "Cancel"));
    EXPECT_EQ (Dialogs::get().chooseFileToSave ("Save RIN As...", {}, "*.rin", true), juce::File ("/tmp/out.rin"));
    EXPECT_TRUE (Dialogs::get().openLink (juce::URL ("https://example.org/")));
    EXPECT_FALSE (Dialogs::get().openLink (juce::URL ("file:///etc/passwd")));
    EXPECT_EQ (dialogs->openedLinks(), juce::StringArray ("https://example.org/"));
}
