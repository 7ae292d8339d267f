#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

/** The built-in unit test that checks that every role and instrument category
    has as many RIN-facing values as user-facing ones, since the two forms of a
    value are matched by position. */
class RoleTest : public juce::UnitTest
{
public:
    /** One length comparison: the label completes the failure message. */
    struct Check
    {
        juce::String label;
        std::function<juce::StringArray()> rinFacing;
        std::function<juce::StringArray()> userFacing;
    };

    /** Compares the shipped lists. */
    RoleTest();

    /** Compares the lists that the given checks name instead; lets a test feed
        in lists that do not match without touching the shipped ones. */
    RoleTest (std::vector<Check> roleChecksToRun, std::vector<Check> instrumentChecksToRun);

    void runTest() override;

    void testRoles();
    void testInstruments();

    /** The checks of the shipped lists, in the order they run. */
    static std::vector<Check> roleChecks();
    static std::vector<Check> instrumentChecks();

    /** The one instance that the application's self-tests run. It registers
        itself with juce::UnitTest::getAllTests when first asked for. */
    static RoleTest& getInstance();

    static constexpr const char* failurePrefix = "Found a discrepancy between user- and rin-facing ";

private:
    void runChecks (const std::vector<Check>& checks);

    std::vector<Check> roles, instruments;

    JUCE_DECLARE_NON_COPYABLE (RoleTest)
};
