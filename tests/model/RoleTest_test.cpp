/*
 * Checks RoleTest, the JUCE unit test that compares user-facing and RIN-facing role and instrument
 * lists, from inside Google Test. runQuietly runs one juce::UnitTest and copies each result
 * section into a plain Section record, so the tests can assert on counts and messages. The tests
 * confirm that RoleTest registers during static initialisation and that the shipped lists pass.
 * They then shorten either side of one check at a time and expect one failure carrying that
 * check's label. These runs use a RoleTest built from edited copies of the check lists, and a last
 * run confirms the shipped lists are unchanged.
 */
#include "model/RoleTest.h"

#include <gtest/gtest.h>

namespace
{
    struct Section
    {
        juce::String test, section;
        int passes, failures;
        juce::StringArray messages;
    };

    std::vector<Section> runQuietly (juce::UnitTest& test)
    {
        juce::UnitTestRunner runner;
        // A failing expect would otherwise raise a JUCE assertion, and the shortened-list runs
        // below are built to fail.
        runner.setAssertOnFailure (false);
        // The second argument is the random seed handed to the tests; a fixed value keeps repeated
        // runs alike.
        runner.runTests ({ &test }, 1);

        std::vector<Section> sections;

        // JUCE keeps one result per beginTest section in run order, so index 0 is the role section
        // and index 1 the instrument section.
        for (int i = 0; i < runner.getNumResults(); ++i)
        {
            auto* r = runner.getResult (i);
            sections.push_back ({ r->unitTestName, r->subcategoryName, r->passes, r->failures, r->messages });
        }

        return sections;
    }

    // A test-only copy of a list, one entry short.
    std::function<juce::StringArray()> oneShort (std::function<juce::StringArray()> list)
    {
        // The lambda owns its own copy of the original function. At the call site the result
        // overwrites the very member that was passed in, and this copy keeps the call working. A
        // 28-entry list comes back with 27 entries.
        return [list]
        {
            auto copy = list();
            copy.remove (copy.size() - 1);
            return copy;
        };
    }
}

TEST (RoleTest, IsRegisteredInTheTestProgramBeforeAnyTestAsksForIt)
{
    // Each test runs in a process of its own under ctest, so this sees what
    // static initialisation left behind.
    juce::Array<juce::UnitTest*> found;

    for (auto* test : juce::UnitTest::getAllTests())
        if (test->getName() == "Role Testing" && test->getCategory() == "Model Tests")
            found.add (test);

    ASSERT_EQ (found.size(), 1);
    // The registered object must be the singleton, not a second instance of the same test.
    EXPECT_EQ (found[0], &RoleTest::getInstance());
    EXPECT_EQ (juce::UnitTest::getTestsInCategory ("Model Tests").size(), 1);
}

TEST (RoleTest, ShippedListsPassEighteenChecksInTwoSections)
{
    const auto sections = runQuietly (RoleTest::getInstance());

    // Four role checks plus fourteen instrument checks give the eighteen passes, one per label
    // listed in the next test.
    ASSERT_EQ (sections.size(), 2u);
    EXPECT_EQ (sections[0].test, "Role Testing");
    EXPECT_EQ (sections[0].section, "Testing Roles");
    EXPECT_EQ (sections[0].passes, 4);
    EXPECT_EQ (sections[0].failures, 0);
    EXPECT_EQ (sections[1].section, "Testing Instruments");
    EXPECT_EQ (sections[1].passes, 14);
    EXPECT_EQ (sections[1].failures, 0);
}

TEST (RoleTest, ListOneEntryShortFailsWithItsLabel)
{
    const char* roleLabels[] = { "Engineer Roles", "Production Roles", "Organization Roles", "Contributor Roles" };
    const char* instrumentLabels[] = { "Brass Instrument", "Drums", "Guitar / Bass", "Keyboard / Piano", "Music Group",
                                       "Orchestral Strings", "Other Instrument", "Percussion", "Percussion (Pitched)",
                                       "Perfomer", "Reed Instrument", "Stringed Instrument", "Synthesizer", "Wind" };

    ASSERT_EQ (RoleTest::roleChecks().size(), std::size (roleLabels));
    ASSERT_EQ (RoleTest::instrumentChecks().size(), std::size (instrumentLabels));

    // shortenRinFacing picks which side of the pair loses its last entry. Only the final "Drums"
    // case shortens the user-facing side.
    struct Case { const char* label; bool role; size_t index; bool shortenRinFacing; };
    std::vector<Case> cases;

    for (size_t i = 0; i < std::size (roleLabels); ++i)
        cases.push_back ({ roleLabels[i], true, i, true });

    for (size_t i = 0; i < std::size (instrumentLabels); ++i)
        cases.push_back ({ instrumentLabels[i], false, i, true });

    cases.push_back ({ "Drums", false, 1, false });

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.label) + (c.shortenRinFacing ? " (RIN-facing short)" : " (user-facing short)"));

        auto roles = RoleTest::roleChecks();
        auto instruments = RoleTest::instrumentChecks();
        // The edit goes into these local copies, so the singleton's lists stay as shipped.
        auto& check = (c.role ? roles : instruments)[c.index];

        EXPECT_EQ (check.label, c.label);

        if (c.shortenRinFacing)
            check.rinFacing = oneShort (check.rinFacing);
        else
            check.userFacing = oneShort (check.userFacing);

        RoleTest brokenCopy (roles, instruments);
        const auto sections = runQuietly (brokenCopy);

        ASSERT_EQ (sections.size(), 2u);
        auto& failing = sections[c.role ? 0 : 1];
        auto& passing = sections[c.role ? 1 : 0];

        EXPECT_EQ (failing.failures, 1);
        // Only the edited check fails, so its section loses one pass: an instrument case gives 13
        // passes and 1 failure.
        EXPECT_EQ (failing.passes, (c.role ? 4 : 14) - 1);
        EXPECT_EQ (passing.failures, 0);
        ASSERT_EQ (failing.messages.size(), 1);

        // JUCE appends " -- " and the expected and actual lengths.
        const auto expected = juce::String ("Found a discrepancy between user- and rin-facing ") + c.label + " -- ";
        EXPECT_TRUE (failing.messages[0].contains (expected)) << failing.messages[0];
    }

    // The shipped lists are untouched.
    EXPECT_EQ (runQuietly (RoleTest::getInstance())[1].failures, 0);
}
