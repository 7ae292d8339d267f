#include "model/RoleTest.h"

#include "model/RoleVocabulary.h"

RoleTest::RoleTest()
    : RoleTest (roleChecks(), instrumentChecks())
{
}

RoleTest::RoleTest (std::vector<Check> roleChecksToRun, std::vector<Check> instrumentChecksToRun)
    : juce::UnitTest ("Role Testing", "Model Tests"),
      roles (std::move (roleChecksToRun)),
      instruments (std::move (instrumentChecksToRun))
{
}

void RoleTest::runTest()
{
    beginTest ("Testing Roles");
    testRoles();

    beginTest ("Testing Instruments");
    testInstruments();
}

void RoleTest::testRoles()
{
    runChecks (roles);
}

void RoleTest::testInstruments()
{
    runChecks (instruments);
}

void RoleTest::runChecks (const std::vector<Check>& checks)
{
    // Lengths only: the conversions pair the two forms of a value by position.
    for (auto& check : checks)
        expectEquals (check.rinFacing().size(), check.userFacing().size(), failurePrefix + check.label);
}

std::vector<RoleTest::Check> RoleTest::roleChecks()
{
    return {
        { "Engineer Roles",     rinFacingEngineerRoles,     userFacingEngineerRoles },
        { "Production Roles",   rinFacingProductionRoles,   userFacingProductionRoles },
        { "Organization Roles", rinFacingOrganizationRoles, userFacingOrganizationRoles },
        { "Contributor Roles",  rinFacingContributorRoles,  userFacingContributorRoles },
    };
}

// The session types of "Studio" are not checked.
std::vector<RoleTest::Check> RoleTest::instrumentChecks()
{
    return {
        { "Brass Instrument",     rinFacingBrassInstruments,             userFacingBrassInstruments },
        { "Drums",                rinFacingDrumsInstruments,             userFacingDrumsInstruments },
        { "Guitar / Bass",        rinFacingGuitarInstruments,            userFacingGuitarInstruments },
        { "Keyboard / Piano",     rinFacingKeyboardInstruments,          userFacingKeyboardInstruments },
        { "Music Group",          rinFacingMusicGroups,                  userFacingMusicGroups },
        { "Orchestral Strings",   rinFacingOrchestralStringInstruments,  userFacingOrchestralStringInstruments },
        { "Other Instrument",     rinFacingOtherInstruments,             userFacingOtherInstruments },
        { "Percussion",           rinFacingPercussionInstruments,        userFacingPercussionInstruments },
        { "Percussion (Pitched)", rinFacingPitchedPercussionInstruments, userFacingPitchedPercussionInstruments },
        { "Perfomer",             rinFacingVoiceTypes,                   userFacingVoiceTypes },
        { "Reed Instrument",      rinFacingReedInstruments,              userFacingReedInstruments },
        { "Stringed Instrument",  rinFacingStringedInstruments,          userFacingStringedInstruments },
        { "Synthesizer",          rinFacingSynthesizerInstruments,       userFacingSynthesizerInstruments },
        { "Wind",                 rinFacingWindInstruments,              userFacingWindInstruments },
    };
}

RoleTest& RoleTest::getInstance()
{
    // Made on first use, after JUCE's own list of tests exists, so it is
    // destroyed (and unregistered) before that list at exit.
    static RoleTest instance;
    return instance;
}

namespace
{
    // Registers the test during static initialisation in every program that
    // links this file. A static library drops an object file that nothing
    // refers to, so the self-test thread also asks for the instance itself.
    [[maybe_unused]] const RoleTest& registeredAtStartUp = RoleTest::getInstance();
}
