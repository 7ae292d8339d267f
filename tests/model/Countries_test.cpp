/*
 * Tests the country tables: the display list of names with their two-letter codes, exact
 * conversion between names and codes, and a separate older table with its own names and order. The
 * display list and the older table hold the same 249 codes. Both put ten chosen countries first
 * and sort the rest by name.
 */
#include "model/Countries.h"

#include <gtest/gtest.h>

#include <set>

TEST (Countries, ListsHold249UniqueNamesWithTheirCodes)
{
    const auto names = countryDisplayNames();
    const auto codes = countryCodes();

    // ASSERT ends the test on a size mismatch, because the loops below index both lists in step.
    ASSERT_EQ (names.size(), 249);
    ASSERT_EQ (codes.size(), 249);

    EXPECT_EQ (std::set<juce::String> (names.begin(), names.end()).size(), 249u);
    EXPECT_EQ (std::set<juce::String> (codes.begin(), codes.end()).size(), 249u);

    for (int i = 0; i < codes.size(); ++i)
    {
        SCOPED_TRACE (names[i].toStdString());
        EXPECT_EQ (codes[i].length(), 2);
        // Codes must be exactly two upper-case ASCII letters.
        EXPECT_TRUE (codes[i].containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        EXPECT_FALSE (names[i].containsChar ('"'));

        // Names are printable ASCII only, which is why "Cote d'Ivoire" is spelt without accents.
        for (auto ch : names[i])
            EXPECT_TRUE (ch >= 32 && ch < 127);
    }
}

TEST (Countries, DisplayOrderPutsTenFirstThenSortsByName)
{
    const auto names = countryDisplayNames();
    const auto codes = countryCodes();

    // The first ten codes are a fixed set, not in alphabetical order.
    EXPECT_EQ (juce::StringArray (codes.begin(), 10),
               juce::StringArray ({ "US", "CA", "GB", "DE", "FR", "IT", "AU", "JP", "BR", "ES" }));
    EXPECT_EQ (names[248], "Zimbabwe");
    EXPECT_EQ (codes[248], "ZW");

    // Sorted by character code, but "Cabo Verde" keeps the place of its older
    // name "Cape Verde", between "Cameroon" and "Cayman Islands".
    juce::StringArray rest;

    // Putting the older name back before sorting lets a plain sort check the rest; sort (false) is
    // case-sensitive, so the order is by character code.
    for (int i = 10; i < names.size(); ++i)
        rest.add (names[i] == "Cabo Verde" ? juce::String ("Cape Verde") : names[i]);

    auto sorted = rest;
    sorted.sort (false);
    EXPECT_EQ (rest, sorted);

    EXPECT_EQ (names.indexOf ("Cabo Verde"), names.indexOf ("Cameroon") + 1);
}

TEST (Countries, NamesAndCodesConvertExactly)
{
    struct Case { const char* name; const char* code; };

    const Case cases[] = {
        { "United States of America",  "US" },
        { "United Kingdom",            "GB" },
        { "Palestine, State of",       "PS" },
        { "Cabo Verde",                "CV" },
        { "Holy See",                  "VA" },
        { "Swaziland",                 "SZ" },
        { "Cote d'Ivoire",             "CI" },
        { "Korea (Democratic People's Republic of)", "KP" },
        { "Virgin Islands (U.S.)",     "VI" },
        { "Zimbabwe",                  "ZW" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Conversion is exact, and the punctuation, parentheses and apostrophes in these cases
        // must survive both ways.
        EXPECT_EQ (countryCodeForName (c.name), c.code);
        EXPECT_EQ (countryNameForCode (c.code), c.name);
    }

    // Every entry converts both ways.
    const auto names = countryDisplayNames();
    const auto codes = countryCodes();

    for (int i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ (countryCodeForName (names[i]), codes[i]);
        EXPECT_EQ (countryNameForCode (codes[i]), names[i]);
    }
}

TEST (Countries, UnknownNamesAndCodesGiveEmptyTexts)
{
    // Matching is exact: a near spelling, the wrong case, stray spaces, empty input and the older
    // "Cape Verde" all give an empty code.
    for (auto* name : { "United States", "united kingdom", "Canada ", " Canada", "", "Cape Verde" })
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (countryCodeForName (name), "");
    }

    // Codes are case-sensitive and must be one of the listed two-letter codes, so "UK" and "ZZ"
    // give an empty name.
    for (auto* code : { "gb", "UK", "", "G", "GBR", "ZZ" })
    {
        SCOPED_TRACE (code);
        EXPECT_EQ (countryNameForCode (code), "");
    }
}

TEST (Countries, LegacyTableUsesTheOlderNamesAndOrder)
{
    struct Case { int position; const char* name; const char* code; };

    // Positions counted from 0.
    const Case cases[] = {
        { 0,   "United States",                        "US" },
        { 1,   "France",                               "FR" },
        { 9,   "Canada",                               "CA" },
        { 10,  "Afghanistan",                          "AF" },
        { 35,  "Bolivia, Plurinational State of",      "BO" },
        { 47,  "Cape Verde",                           "CV" },
        { 58,  "Congo, the Democratic Republic of the", "CD" },
        { 102, "Holy See (Vatican City State)",        "VA" },
        { 243, "Virgin Islands, U.S.",                 "VI" },
        { 248, "Zimbabwe",                             "ZW" },
    };

    juce::StringPairArray table;
    // A stale entry placed first checks that buildCountryTables leaves it out of the result.
    table.set ("left over", "XX");
    buildCountryTables (table);

    ASSERT_EQ (table.size(), 249);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (legacyCountryNameAt (c.position), c.name);
        // The table keeps insertion order, so its key and value at each position match the older
        // list.
        EXPECT_EQ (table.getAllKeys()[c.position], c.name);
        EXPECT_EQ (table.getAllValues()[c.position], c.code);
    }

    // Keys are case-insensitive, and the table holds the same codes as the display list.
    EXPECT_EQ (table["CAPE VERDE"], "CV");
    EXPECT_EQ (table["left over"], "");

    const auto codes = countryCodes();
    EXPECT_EQ (std::set<juce::String> (table.getAllValues().begin(), table.getAllValues().end()),
               std::set<juce::String> (codes.begin(), codes.end()));

    // After its own first ten, the older product sorted by its own names.
    juce::StringArray rest;

    for (int i = 10; i < 249; ++i)
        rest.add (legacyCountryNameAt (i));

    auto sorted = rest;
    sorted.sort (false);
    EXPECT_EQ (rest, sorted);

    // Positions outside 0 to 248 give an empty name rather than failing.
    for (auto position : { -1, 249, 1000 })
        EXPECT_EQ (legacyCountryNameAt (position), "");
}
