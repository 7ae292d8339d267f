#include "app/Application.h"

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
