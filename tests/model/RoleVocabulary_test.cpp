/*
 * Pins down the role vocabulary: nineteen categories, each with a user-facing list and a
 * RIN-facing list that pair up by position. It also covers the lookups and conversions over those
 * lists and the older legacy lists. everyCategory is the reference table of names, list functions
 * and expected sizes in display order, and most tests loop over it. rinFacingByRule and
 * exceptionPairs between them account for each RIN-facing value: it follows the rule unless the
 * table lists it at its 1-based position. The conversion tests fix which categories a lookup
 * searches, in what order, and that matching is exact, down to case and spaces.
 */
#include "model/RoleVocabulary.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
    // Binds a category name to the functions returning its two lists. size is the length both
    // lists must have.
    struct CategoryLists
    {
        const char* category;
        juce::StringArray (*userFacing)();
        juce::StringArray (*rinFacing)();
        int size;
    };

    // The order here must equal roleCategoryNames(), which the first test checks. From index 5
    // ("Brass") on, the entries are the categories the legacy-instrument test counts.
    const std::vector<CategoryLists>& everyCategory()
    {
        // A function-local static is built on first use and then returned by reference to each
        // caller.
        static const std::vector<CategoryLists> categories {
            { "Engineer",                userFacingEngineerRoles,                rinFacingEngineerRoles,                28 },
            { "Production",              userFacingProductionRoles,              rinFacingProductionRoles,              10 },
            { "Organization",            userFacingOrganizationRoles,            rinFacingOrganizationRoles,            2 },
            { "Contributor",             userFacingContributorRoles,             rinFacingContributorRoles,             14 },
            { "Studio",                  userFacingSessionTypes,                 rinFacingSessionTypes,                 15 },
            { "Brass",                   userFacingBrassInstruments,             rinFacingBrassInstruments,             48 },
            { "Drums",                   userFacingDrumsInstruments,             rinFacingDrumsInstruments,             7 },
            { "Guitar / Fretted",        userFacingGuitarInstruments,            rinFacingGuitarInstruments,            44 },
            { "Keyboard / Piano",        userFacingKeyboardInstruments,          rinFacingKeyboardInstruments,          39 },
            { "Music Group",             userFacingMusicGroups,                  rinFacingMusicGroups,                  33 },
            { "Other Instrument",        userFacingOtherInstruments,             rinFacingOtherInstruments,             20 },
            { "Percussion",              userFacingPercussionInstruments,        rinFacingPercussionInstruments,        145 },
            { "Percussion (Pitched)",    userFacingPitchedPercussionInstruments, rinFacingPitchedPercussionInstruments, 53 },
            { "Reed Instrument",         userFacingReedInstruments,              rinFacingReedInstruments,              98 },
            { "Strings (Orchestral)",    userFacingOrchestralStringInstruments,  rinFacingOrchestralStringInstruments,  40 },
            { "Stringed Instrument",     userFacingStringedInstruments,          rinFacingStringedInstruments,          134 },
            { "Synthesizer / Sequencer", userFacingSynthesizerInstruments,       rinFacingSynthesizerInstruments,       47 },
            { "Voice",                   userFacingVoiceTypes,                   rinFacingVoiceTypes,                   31 },
            { "Wind Instrument",         userFacingWindInstruments,              rinFacingWindInstruments,              75 },
        };

        return categories;
    }

    // How most RIN-facing values are formed: every space-separated word gets an
    // upper-case first letter, then spaces, hyphens and apostrophes go.
    juce::String rinFacingByRule (const juce::String& userFacing)
    {
        // The empty third argument means no quote characters, so the text splits at each space.
        // Spaces never reach the result, so a trailing space drops out: "Sopranino Recorder "
        // gives "SopraninoRecorder".
        juce::StringArray words;
        words.addTokens (userFacing, " ", {});

        juce::String result;

        for (auto& word : words)
            result << word.substring (0, 1).toUpperCase() << word.substring (1);

        // Characters are removed after capitalising, so a letter after a hyphen or apostrophe
        // keeps its own case. "Co-Executive Producer" becomes "Co-ExecutiveProducer" and then
        // "CoExecutiveProducer". "Viola d'Amore" becomes "ViolaD'Amore" and then "ViolaDAmore".
        return result.removeCharacters ("-'");
    }

    // One pair whose RIN-facing value the rule does not produce. Both strings must match the lists
    // exactly.
    struct Exception
    {
        const char* category;
        int position; // counted from 1
        const char* userFacing;
        const char* rinFacing;
    };

    // The pairs that do not follow the rule above.
    const std::vector<Exception>& exceptionPairs()
    {
        // Keyed by category and position, so the same user-facing value can appear once per
        // category. "Tar" maps to "Tar(Percussion)" in Percussion and to "Tar(String)" in Stringed
        // Instrument.
        static const std::vector<Exception> pairs {
        { "Engineer", 28, "Vocal Engineer", "ArtistVocalEngineer" },
        { "Production", 7, "Producer", "StudioProducer" },
        { "Organization", 2, "Publisher", "MusicPublisher" },
        { "Contributor", 11, "Songwriter", "ComposerLyricist" },
        { "Brass", 1, "Alpen Horn", "Alpenhorn" },
        { "Brass", 11, "Brass", "BrassInstrument" },
        { "Drums", 1, "Analog Drum Machine", "AnalogueDrumMachine" },
        { "Drums", 4, "Drums", "DrumSet" },
        { "Drums", 6, "Sampled Breakbeat", "Breakbeat" },
        { "Guitar / Fretted", 1, "12 String Electric Guitar", "12-StringElectricGuitar" },
        { "Guitar / Fretted", 2, "12 String Guitar", "12-StringGuitar" },
        { "Guitar / Fretted", 3, "5 String Banjo", "5-StringBanjo" },
        { "Guitar / Fretted", 13, "Bass", "ElectricBassGuitar" },
        { "Guitar / Fretted", 19, "Electric Bass (5-String)", "Electric5StringBass" },
        { "Guitar / Fretted", 20, "Electric Bass (6-String)", "Electric6StringBass" },
        { "Guitar / Fretted", 23, "Fretlett Bass ", "FretlessBassGuitar" },
        { "Guitar / Fretted", 41, "Tacoma Papoose Acoustic Guitar", "TacomaPaposeAcousticGuitar" },
        { "Keyboard / Piano", 10, "Electric Piano", "WurlitzerElectricPiano" },
        { "Music Group", 1, "Background Vocal Group", "Backgrounds" },
        { "Music Group", 7, "Choir Group", "Choir" },
        { "Music Group", 8, "Country Group", "Country" },
        { "Music Group", 11, "Electronic Group", "Electronic" },
        { "Music Group", 13, "Folk Group", "Folk" },
        { "Music Group", 14, "Jazz Group", "Jazz" },
        { "Music Group", 15, "Latin Group", "Latin" },
        { "Music Group", 16, "Male Choir Group", "MaleChoir" },
        { "Music Group", 17, "Marching Group", "Marching" },
        { "Music Group", 18, "Military Group", "Military" },
        { "Music Group", 19, "Mixed Backgrounds Group", "MixedBackgrounds" },
        { "Music Group", 20, "Mixed Choir Group", "MixedChoir" },
        { "Music Group", 23, "Orchesta Group", "Orchestra" },
        { "Music Group", 24, "Pipe and Drum Group", "PipeAndDrum" },
        { "Music Group", 25, "Pop Group", "Pop" },
        { "Music Group", 27, "Quinet", "Quintet" },
        { "Music Group", 28, "Rock Group", "Rock" },
        { "Other Instrument", 14, "Scratch DJ", "DjScratching" },
        { "Percussion", 87, "Pandiero", "Pandeiro" },
        { "Percussion", 123, "Tar", "Tar(Percussion)" },
        { "Strings (Orchestral)", 19, "Electric Violin (6-String)", "Electric6StringViolin" },
        { "Stringed Instrument", 110, "Tar", "Tar(String)" },
        { "Synthesizer / Sequencer", 3, "Analog Synthesizer", "AnalogueSynthesizer" },
        { "Synthesizer / Sequencer", 7, "Computermusic Synth", "ComputermusicSynthesis" },
        { "Synthesizer / Sequencer", 11, "EMS VSC3", "EmsVSC3" },
        { "Synthesizer / Sequencer", 12, "Fairlight CMI", "FairlightCmi" },
        { "Synthesizer / Sequencer", 26, "Omnisphere", "SpectrasonicsOmnisphere" },
        { "Synthesizer / Sequencer", 29, "Prophet 5", "SequentialCircuitsProphet5" },
        { "Synthesizer / Sequencer", 34, "Sequencer", "SampleSequencer" },
        { "Voice", 1, "Alto Vocals", "Alto" },
        { "Voice", 2, "Baritone Vocals", "Baritone" },
        { "Voice", 4, "Bass Vocals", "Bass" },
        { "Voice", 6, "Children's Vocals", "Child" },
        { "Voice", 7, "Contrabass Vocals", "Contrabass" },
        { "Voice", 8, "Contralto Vocals", "Contralto" },
        { "Voice", 9, "Countertenor Vocals", "Countertenor" },
        { "Voice", 12, "Background Vocals (Female)", "FemaleBackgrounds" },
        { "Voice", 13, "Female Voice", "Female" },
        { "Voice", 14, "High Vocal Register Vocals", "HighRegisterPerformer" },
        { "Voice", 15, "Low Vocal Register Vocals", "LowRegisterPerformer" },
        { "Voice", 16, "Background Vocals (Male)", "MaleBackgrounds" },
        { "Voice", 17, "Male Voice", "Male" },
        { "Voice", 18, "Medium Vocal Register Vocals", "MediumRegisterPerformer" },
        { "Voice", 19, "Mezzo-soprano Vocals", "MezzoSoprano" },
        { "Voice", 20, "Mixed Gender Voice", "Mixed" },
        { "Voice", 21, "Neutral Voice", "Neutral" },
        { "Voice", 22, "Piccolo Vocals", "Piccolo" },
        { "Voice", 23, "Solo Vocals", "Solo" },
        { "Voice", 25, "Sopranino Vocals", "Sopranino" },
        { "Voice", 26, "Soprano Vocals", "Soprano" },
        { "Voice", 28, "Tenor Vocals", "Tenor" },
        { "Voice", 31, "Vocals", "Voice" },
        { "Wind Instrument", 14, "Cornett", "Cornetto" },
        { "Wind Instrument", 44, "Pipe Organ", "PipeOrgan PipeOrgan" },
        { "Wind Instrument", 49, "Recorder", "Recorder Recorder" },
        { "Wind Instrument", 70, "Woodwind", "WoodwindSection" },
        };

        return pairs;
    }
}

//==============================================================================
TEST (RoleVocabulary, CategoryNamesAreTheNineteenInDisplayOrder)
{
    juce::StringArray expected;

    for (auto& c : everyCategory())
        expected.add (c.category);

    // The category names must come back in exactly the table's order.
    EXPECT_EQ (roleCategoryNames(), expected);
    // The named constants must equal the names at those display positions.
    EXPECT_EQ (roleCategoryNames()[4], RoleCategories::studio);
    EXPECT_EQ (roleCategoryNames()[2], RoleCategories::organization);
}

TEST (RoleVocabulary, BothListsOfEveryCategoryHaveTheirSize)
{
    int totalPairs = 0;

    for (auto& c : everyCategory())
    {
        SCOPED_TRACE (c.category);
        // Both lists have the same length, which the position-by-position pairing depends on.
        EXPECT_EQ (c.userFacing().size(), c.size);
        EXPECT_EQ (c.rinFacing().size(), c.size);

        // The lookup by name hands out the same lists as the named operations.
        EXPECT_EQ (userFacingListForCategory (c.category), c.userFacing());
        EXPECT_EQ (rinFacingListForCategory (c.category), c.rinFacing());

        totalPairs += c.userFacing().size();
    }

    // The table's sizes add up to 883 pairs: 69 across the five role and studio categories, plus
    // 814 across the fourteen after them.
    EXPECT_EQ (totalPairs, 883);
}

TEST (RoleVocabulary, ValuesAreNonEmptyPlainAscii)
{
    for (auto& c : everyCategory())
    {
        SCOPED_TRACE (c.category);

        // Takes the address of each function-pointer member so one loop covers both lists of a
        // category.
        for (auto* list : { &c.userFacing, &c.rinFacing })
        {
            for (auto& value : (*list)())
            {
                SCOPED_TRACE (value.toStdString());
                EXPECT_TRUE (value.isNotEmpty());
                EXPECT_FALSE (value.containsChar ('"'));
                // Line breaks, tabs and double quotes are rejected, but a plain space (32) is
                // allowed, so trailing spaces in values pass.
                EXPECT_FALSE (value.containsAnyOf ("\r\n\t"));

                for (auto ch : value)
                    EXPECT_TRUE (ch >= 32 && ch < 127);
            }
        }
    }
}

TEST (RoleVocabulary, RinFacingValuesFollowTheRuleExceptForTheTableOfExceptions)
{
    // Keyed by category and 1-based position to match how the table counts.
    std::map<std::pair<juce::String, int>, Exception> exceptions;

    for (auto& e : exceptionPairs())
        exceptions.emplace (std::make_pair (juce::String (e.category), e.position), e);

    // emplace keeps the first entry for a repeated key, so a size of 74 shows the table repeats no
    // key.
    ASSERT_EQ (exceptions.size(), 74u);

    int followingTheRule = 0;
    int exceptionsSeen = 0;

    for (auto& c : everyCategory())
    {
        const auto userFacing = c.userFacing();
        const auto rinFacing = c.rinFacing();

        for (int i = 0; i < userFacing.size(); ++i)
        {
            SCOPED_TRACE (juce::String (c.category) + " " + juce::String (i + 1) + " " + userFacing[i]);

            // The table counts from 1, hence i + 1.
            auto found = exceptions.find ({ c.category, i + 1 });

            if (found == exceptions.end())
            {
                // A value not in the table must be exactly what the rule builds from its
                // user-facing partner.
                EXPECT_EQ (rinFacing[i], rinFacingByRule (userFacing[i]));
                ++followingTheRule;
                continue;
            }

            EXPECT_EQ (userFacing[i], found->second.userFacing);
            EXPECT_EQ (rinFacing[i], found->second.rinFacing);
            // A table entry that the rule would produce anyway fails here, so the table holds only
            // true exceptions.
            EXPECT_NE (rinFacing[i], rinFacingByRule (userFacing[i]));
            ++exceptionsSeen;
        }
    }

    // 809 rule-following pairs plus 74 exceptions make up all 883 pairs.
    EXPECT_EQ (followingTheRule, 809);
    EXPECT_EQ (exceptionsSeen, 74);
}

TEST (RoleVocabulary, ValuesKeepTheirExactForm)
{
    struct Case { const char* category; int position; const char* userFacing; const char* rinFacing; };

    // Spot checks compare single values character for character at fixed positions, so spellings
    // and trailing spaces stay as listed. The two Keyboard / Piano rows show one user-facing value
    // at two positions with different RIN-facing partners.
    const Case cases[] = {
        { "Percussion",              1,   "African Percussion",      "AfricanPercussion" },
        { "Percussion",              145, "Zydeco Rubboard",         "ZydecoRubboard" },
        { "Guitar / Fretted",        23,  "Fretlett Bass ",          "FretlessBassGuitar" },
        { "Wind Instrument",         57,  "Sopranino Recorder ",     "SopraninoRecorder" },
        { "Wind Instrument",         44,  "Pipe Organ",              "PipeOrgan PipeOrgan" },
        { "Wind Instrument",         49,  "Recorder",                "Recorder Recorder" },
        { "Music Group",             23,  "Orchesta Group",          "Orchestra" },
        { "Music Group",             27,  "Quinet",                  "Quintet" },
        { "Percussion",              87,  "Pandiero",                "Pandeiro" },
        { "Other Instrument",        4,   "Dictophone",              "Dictophone" },
        { "Strings (Orchestral)",    29,  "Venezualan Harp",         "VenezualanHarp" },
        { "Strings (Orchestral)",    33,  "Viola d'Amore",           "ViolaDAmore" },
        { "Brass",                   5,   "Appomatox Bugle",         "AppomatoxBugle" },
        { "Guitar / Fretted",        41,  "Tacoma Papoose Acoustic Guitar", "TacomaPaposeAcousticGuitar" },
        { "Keyboard / Piano",        9,   "Electric Piano",          "ElectricPiano" },
        { "Keyboard / Piano",        10,  "Electric Piano",          "WurlitzerElectricPiano" },
        { "Production",              2,   "Co-Executive Producer",   "CoExecutiveProducer" },
        { "Synthesizer / Sequencer", 33,  "Roland TB-303",           "RolandTB303" },
        { "Voice",                   5,   "Children's Backgrounds",  "ChildrensBackgrounds" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.category) + " " + juce::String (c.position));
        // Positions count from 1; the list index is one lower.
        EXPECT_EQ (userFacingListForCategory (c.category)[c.position - 1], c.userFacing);
        EXPECT_EQ (rinFacingListForCategory (c.category)[c.position - 1], c.rinFacing);
    }
}

TEST (RoleVocabulary, UnknownCategoriesHaveEmptyLists)
{
    // Category lookup is exact. A change of case, a trailing space, a missing space, an empty
    // string and a name outside the table each give empty lists.
    for (auto* category : { "", "percussion", "Performer", "Percussion ", "Guitar/Fretted" })
    {
        SCOPED_TRACE (category);
        EXPECT_TRUE (userFacingListForCategory (category).isEmpty());
        EXPECT_TRUE (rinFacingListForCategory (category).isEmpty());
    }
}

//==============================================================================
TEST (RoleVocabulary, CategoryOfAValueFollowsTheSearchOrder)
{
    // The first expected category comes from searching user-facing values, the second from
    // toUserFacing searching RIN-facing values with no category given. An empty string means no
    // category holds the value.
    struct Case { const char* value; const char* userFacingCategory; const char* rinFacingCategory; };

    // When a value sits in several categories, the expected hit comes first in display order.
    // "Tar" resolves to Percussion before Stringed Instrument, "Choir" to Contributor before Music
    // Group, and "Pre-Production" to Production before Studio. "Bass" is a user-facing value in
    // Guitar / Fretted but a RIN-facing value only in Voice.
    const Case cases[] = {
        { "Pre-Production",   "Production",           "" },
        { "PreProduction",    "",                     "Production" },
        { "Tar",              "Percussion",           "" },
        { "Tar(String)",      "",                     "Stringed Instrument" },
        { "Guitar",           "Guitar / Fretted",     "Guitar / Fretted" },
        { "guitar",           "",                     "" },
        { "Mixing",           "Studio",               "Studio" },
        { "Choir",            "Contributor",          "Contributor" },
        { "Orchestra",        "Contributor",          "Contributor" },
        { "Choir Group",      "Music Group",          "" },
        { "Electric Violin",  "Strings (Orchestral)", "" },
        { "Fretlett Bass ",   "Guitar / Fretted",     "" },
        { "Fretlett Bass",    "",                     "" },
        { "Vocals",           "Voice",                "" },
        { "Voice",            "",                     "Voice" },
        { "Bass",             "Guitar / Fretted",     "Voice" },
        { "Recorder Recorder", "",                    "Wind Instrument" },
        { "",                 "",                     "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (categoryOfUserFacingValue (c.value), c.userFacingCategory);
        // A value that is not found gives a RoleEntry whose category is empty.
        EXPECT_EQ (toUserFacing (c.value, {}).category, c.rinFacingCategory);
    }
}

TEST (RoleVocabulary, ToRinFacingLooksOnlyInTheGivenOrFoundCategory)
{
    struct Case { const char* name; const char* category; const char* value; const char* expected; };

    // toRinFacing takes the category first. With an empty category it uses the category where the
    // value is found, so "Tar" gives "Tar(Percussion)". A named category is the only one searched,
    // so "Mixing" under Engineer gives "". A repeated value gives the partner of its first
    // position.
    const Case cases[] = {
        { "role with category",               "Engineer",                "Vocal Engineer",          "ArtistVocalEngineer" },
        { "role without category",            "",                        "Co-Producer",             "CoProducer" },
        { "session type",                     "Studio",                  "Transfers And Safeties",  "TransfersAndSafeties" },
        { "instrument in two categories",     "",                        "Tar",                     "Tar(Percussion)" },
        { "same instrument, other category",  "Stringed Instrument",     "Tar",                     "Tar(String)" },
        { "value in two categories",          "Studio",                  "Pre-Production",          "PreProduction" },
        { "first of a repeated value",        "Keyboard / Piano",        "Electric Piano",          "ElectricPiano" },
        { "value with inner space",           "Wind Instrument",         "Pipe Organ",              "PipeOrgan PipeOrgan" },
        { "trailing space kept",              "",                        "Fretlett Bass ",          "FretlessBassGuitar" },
        { "trailing space missing",           "",                        "Fretlett Bass",           "" },
        { "exception in Voice",               "Voice",                   "Vocals",                  "Voice" },
        { "value of another category",        "Engineer",                "Mixing",                  "" },
        { "legacy category",                  "Performer",               "Guitar",                  "" },
        { "lower case value",                 "",                        "guitar",                  "" },
        { "lower case category",              "percussion",              "Tar",                     "" },
        { "empty value",                      "",                        "",                        "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (toRinFacing (c.category, c.value), c.expected);
    }
}

TEST (RoleVocabulary, ToUserFacingLooksOnlyInTheGivenOrFoundCategory)
{
    struct Case { const char* name; const char* value; const char* category; RoleEntry expected; };

    // toUserFacing takes the RIN-facing value first. "WurlitzerElectricPiano" reaches the second
    // "Electric Piano" because RIN-facing values differ. "PipeOrgan" fails because the stored
    // value repeats the word. An empty RoleEntry stands for not found.
    const Case cases[] = {
        { "role with category",             "ArtistVocalEngineer",    "Engineer",         { "Engineer", "Vocal Engineer" } },
        { "role without category",          "MusicPublisher",         "",                 { "Organization", "Publisher" } },
        { "session type",                   "PreProduction",          "Studio",           { "Studio", "Pre-Production" } },
        { "value in two categories",        "PreProduction",          "",                 { "Production", "Pre-Production" } },
        { "contributor before music group", "Choir",                  "",                 { "Contributor", "Choir" } },
        { "music group when asked",         "Choir",                  "Music Group",      { "Music Group", "Choir Group" } },
        { "second of a repeated value",     "WurlitzerElectricPiano", "",                 { "Keyboard / Piano", "Electric Piano" } },
        { "exception with trailing space",  "FretlessBassGuitar",     "",                 { "Guitar / Fretted", "Fretlett Bass " } },
        { "value with inner space",         "Recorder Recorder",      "Wind Instrument",  { "Wind Instrument", "Recorder" } },
        { "inner space missing",            "PipeOrgan",              "Wind Instrument",  {} },
        { "value of another category",      "Mixing",                 "Engineer",         {} },
        { "legacy category",                "Guitar",                 "Performer",        {} },
        { "unknown value",                  "NoSuchInstrument",       "",                 {} },
        { "empty value",                    "",                       "",                 {} },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto entry = toUserFacing (c.value, c.category);
        EXPECT_EQ (entry.category, c.expected.category);
        EXPECT_EQ (entry.role, c.expected.role);
    }
}

TEST (RoleVocabulary, EveryPairConvertsBothWaysWithinItsCategory)
{
    for (auto& c : everyCategory())
    {
        const auto userFacing = c.userFacing();
        const auto rinFacing = c.rinFacing();

        for (int i = 0; i < userFacing.size(); ++i)
        {
            SCOPED_TRACE (juce::String (c.category) + " " + juce::String (i + 1));

            // A repeated user-facing value always gives the RIN-facing value of
            // its first position; RIN-facing values are unique in a category.
            const auto firstPosition = userFacing.indexOf (userFacing[i]);
            EXPECT_EQ (toRinFacing (c.category, userFacing[i]), rinFacing[firstPosition]);
            // The reverse direction returns position i itself, since each RIN-facing value occurs
            // once in its category.
            EXPECT_EQ (toUserFacing (rinFacing[i], c.category), RoleEntry (c.category, userFacing[i]));
        }
    }
}

//==============================================================================
TEST (RoleVocabulary, LegacyListsHoldTheOlderProductsRoles)
{
    EXPECT_EQ (legacyEngineerRoles().size(), 28);
    EXPECT_EQ (legacyInstrumentNames().size(), 77);
    EXPECT_EQ (legacyProductionRoles().size(), 10);
    // These legacy lists must equal the current user-facing lists exactly.
    EXPECT_EQ (legacyOrganizationRoles(), userFacingOrganizationRoles());
    EXPECT_EQ (legacyContributorRoles(), userFacingContributorRoles());

    // The engineer list differs only in where "Vocal Engineer" stands.
    auto engineers = userFacingEngineerRoles();
    engineers.removeString ("Vocal Engineer");
    engineers.insert (2, "Vocal Engineer");
    EXPECT_EQ (legacyEngineerRoles(), engineers);

    EXPECT_EQ (legacyProductionRoles()[0], "Assistant Producer");
    EXPECT_EQ (legacyProductionRoles()[9], "Producer");
    auto legacyProduction = legacyProductionRoles();
    auto production = userFacingProductionRoles();
    // sort (false) is a case-sensitive sort. Equal sorted lists mean the same ten roles in a
    // different order; the legacy list starts with "Assistant Producer" and ends with "Producer".
    legacyProduction.sort (false);
    production.sort (false);
    EXPECT_EQ (legacyProduction, production);
}

TEST (RoleVocabulary, LegacyInstrumentNamesMapToOneInstrumentCategory)
{
    // These legacy names appear in no current user-facing list.
    const std::set<juce::String> inNoList { "Background Vocals", "Brass Instrument", "Contrabass", "Drum Set", "Piccolo" };

    int inOneInstrumentList = 0;

    for (auto& name : legacyInstrumentNames())
    {
        SCOPED_TRACE (name.toStdString());

        int instrumentLists = 0;

        for (auto& c : everyCategory())
            if (roleCategoryNames().indexOf (c.category) >= 5 && c.userFacing().contains (name, false))
                ++instrumentLists;

        if (inNoList.count (name) > 0)
            EXPECT_EQ (categoryOfUserFacingValue (name), "");
        else if (name == "Unknown")
            EXPECT_EQ (categoryOfUserFacingValue (name), "Contributor");
        else
            inOneInstrumentList += (instrumentLists == 1 ? 1 : 0);
    }

    // 71 of the names that are neither excluded nor "Unknown" must each appear in exactly one of
    // those categories.
    EXPECT_EQ (inOneInstrumentList, 71);
}
