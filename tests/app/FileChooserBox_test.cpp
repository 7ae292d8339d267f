#include "app/FileChooserBox.h"

#include "look/LightTheme.h"
#include "support/MessageLoop.h"
#include "support/RealKeys.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    /** The chooser shown modally as the program shows it, without a modal
        loop of its own: its answer is kept when it closes. */
    struct ShownChooser
    {
        ShownChooser (const juce::File& folder, int flags)
            : box ("Save RIN As...", folder, "*.rin", flags)
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&theme);
            box.getWindow().centreWithDefaultSize (nullptr);
            auto answered = result;
            box.getWindow().enterModalState (true, juce::ModalCallbackFunction::create ([answered] (int r) { *answered = r; }));
        }

        ~ShownChooser()
        {
            box.getWindow().exitModalState (0);
            box.getWindow().setVisible (false);
            pumpPostedMessages();
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        }

        LightTheme theme;
        FileChooserBox box;
        std::shared_ptr<int> result = std::make_shared<int> (-1);
    };

    constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;
    constexpr int openFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
}

TEST (FileChooserBox, OpensWithTheKeysInTheFileNameFieldAndReturnChoosesTheTypedName)
{
    TemporaryFolder folder;
    ShownChooser shown (folder.getFolder(), saveFlags);
    ASSERT_TRUE (RealKeys::waitForFocusOn (shown.box.getFileNameField()));

    ASSERT_TRUE (RealKeys::type ("Final Mix.rin"));
    ASSERT_TRUE (pumpUntil ([&] { return shown.box.getFileNameField().getText() == "Final Mix.rin"; }));
    ASSERT_TRUE (RealKeys::press ("Return"));

    ASSERT_TRUE (pumpUntil ([&] { return *shown.result >= 0; }));
    EXPECT_EQ (*shown.result, 1);
    ASSERT_EQ (shown.box.getResults().size(), 1);
    EXPECT_EQ (shown.box.getResults()[0], folder.getFolder().getChildFile ("Final Mix.rin"));
}

TEST (FileChooserBox, ReturnInAFolderChooserWithoutANameChoosesTheFolderShown)
{
    TemporaryFolder folder;
    ASSERT_TRUE (folder.getFolder().getChildFile ("Inside").createDirectory());
    ShownChooser shown (folder.getFolder(), juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories);
    ASSERT_TRUE (RealKeys::waitForFocusOn (shown.box.getFileNameField()));

    ASSERT_TRUE (RealKeys::press ("Return"));

    ASSERT_TRUE (pumpUntil ([&] { return *shown.result >= 0; }));
    EXPECT_EQ (*shown.result, 1);
    ASSERT_EQ (shown.box.getResults().size(), 1);
    EXPECT_EQ (shown.box.getResults()[0], folder.getFolder());
}

TEST (FileChooserBox, EscapeInTheFileNameFieldCancels)
{
    struct Case { const char* name; int flags; };
    const Case cases[] = { { "save", saveFlags }, { "open", openFlags } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryFolder folder;
        ASSERT_TRUE (folder.getFolder().getChildFile ("Song.rin").replaceWithText ("x"));
        ShownChooser shown (folder.getFolder(), c.flags);
        ASSERT_TRUE (RealKeys::waitForFocusOn (shown.box.getFileNameField()));

        ASSERT_TRUE (RealKeys::type ("Song.rin"));
        ASSERT_TRUE (RealKeys::press ("Escape"));
        ASSERT_TRUE (pumpUntil ([&] { return *shown.result >= 0 || ! shown.box.getWindow().isVisible(); }));
        EXPECT_NE (*shown.result, 1);
    }
}
