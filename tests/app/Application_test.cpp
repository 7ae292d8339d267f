#include "app/Application.h"
#include "documents/FileLocations.h"
#include "documents/SessionConfig.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

TEST (ApplicationCommandLine, EnableTestsCountsOnlyAsAWholeArgument)
{
    struct Case { const char* name; juce::StringArray arguments; bool suppressed; };

    const Case cases[] = {
        { "no arguments",        {},                                         false },
        { "switch alone",        { "--enable-tests" },                       true  },
        { "switch after a file", { "/tmp/song.rin", "--enable-tests" },      true  },
        { "inside a file name",  { "/tmp/x--enable-tests.rin" },             false },
        { "different case",      { "--ENABLE-TESTS" },                       false },
        { "with a suffix",       { "--enable-tests=1" },                     false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (Application::selfTestsSuppressed (c.arguments), c.suppressed);
    }
}

//==============================================================================
TEST (ApplicationStart, EmptiesAnUnpersistedSessionAndReportsAFailureOnce)
{
    struct Case { const char* name; bool sessionFileBlocked; juce::String persist; int warnings; bool tokenKept; };
    const Case cases[] = {
        { "not persisted",         false, "false", 0, false },
        { "persisted",             false, "true",  0, true },
        { "file cannot be made",   true,  "",      1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        const auto file = sessionConfigFile();

        if (c.sessionFileBlocked)
        {
            ASSERT_TRUE (file.getParentDirectory().getParentDirectory().createDirectory());
            ASSERT_TRUE (file.getParentDirectory().replaceWithText ("in the way"));
        }
        else
        {
            SessionConfig config;
            config.setSessionId ("42");
            config.setSessionToken ("secret");
            config.setShouldPersist (c.persist == "true");
            ASSERT_TRUE (config.save());
        }

        Application::clearUnpersistedSession();

        const auto messages = dialogs->messages();
        ASSERT_EQ ((int) messages.size(), c.warnings);
        if (c.warnings > 0)
        {
            EXPECT_EQ (messages[0].icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (messages[0].text, "Could not create session file");
        }
        else
        {
            SessionConfig config;
            EXPECT_EQ (config.getSessionToken(), c.tokenKept ? "secret" : "");
            EXPECT_EQ (config.getSessionId(), c.tokenKept ? "42" : "");
        }
    }
}

//==============================================================================
TEST (ApplicationSelfTests, VocabularyTestIsRegisteredInAProgramThatHoldsTheApplication)
{
    // Nothing here names the test itself: linking the application must be
    // enough to register it before main runs.
    int found = 0;

    for (auto* test : juce::UnitTest::getAllTests())
        if (test->getName() == "Role Testing" && test->getCategory() == "Model Tests")
            ++found;

    EXPECT_EQ (found, 1);
}
