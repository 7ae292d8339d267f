/*
 * Checks that one FileNameNumberer hands out each name once, comparing names without regard to
 * case. A repeat gets " (n)" before the ending, with n continuing past earlier clashes. A base
 * that already looks numbered is numbered again, a fresh instance remembers nothing, and numbered
 * builds the form directly.
 */
#include "documents/FileNameNumberer.h"

#include <gtest/gtest.h>

TEST (FileNameNumberer, ANameGivenBeforeComesBackNumberedWhateverItsCase)
{
    FileNameNumberer names;

    struct Case { const char* base; const char* expected; };
    // The fourth row gets " (2) (2)" because the second row already handed out "Ada Lane - Night
    // Drive (2).pdf". An empty base is numbered like any other.
    const Case cases[] = {
        { "Ada Lane - Night Drive",     "Ada Lane - Night Drive.pdf" },
        { "Ada Lane - Night Drive",     "Ada Lane - Night Drive (2).pdf" },
        { "ada lane - night drive",     "ada lane - night drive (3).pdf" },
        { "Ada Lane - Night Drive (2)", "Ada Lane - Night Drive (2) (2).pdf" },
        { "Morning",                    "Morning.pdf" },
        { "",                           ".pdf" },
        { "",                           " (2).pdf" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        EXPECT_EQ (names.take (c.base, ".pdf"), juce::String (c.expected));
    }

    // Each run starts afresh.
    EXPECT_EQ (FileNameNumberer().take ("Morning", ".pdf"), "Morning.pdf");
    EXPECT_EQ (FileNameNumberer::numbered ("Song", 3, ".rin"), "Song (3).rin");
}
