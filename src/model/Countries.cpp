/*
 * Maps between two-letter country codes and display names, and keeps a second, older numbering
 * with older names. One static table of 249 code and name pairs feeds every look-up. Display names
 * and codes are returned as parallel arrays in display order, a name is turned into a code by a
 * scan, and a code into a name through a map built once. A legacy table reorders the first ten
 * entries and uses older names for fourteen codes; buildCountryTables loads it into a
 * case-insensitive name-to-code table, and legacyCountryNameAt reads it by position.
 */
#include "model/Countries.h"

#include <array>
#include <unordered_map>

// RIN files carry a participant's country as its ISO 3166-1 alpha-2 code; the
// user sees and picks the display name. Names are ASCII, as stored files and
// the service hold them.

namespace
{
    // One entry of the tables. Both pointers point at string literals, which live for the whole
    // run of the program.
    struct Country
    {
        const char* code;
        const char* name;
    };

    // Display order: the ten most used countries first, then all others by
    // name in character-code order, with "Cabo Verde" kept at the place of its
    // older name "Cape Verde".
    const std::array<Country, 249>& countries()
    {
        // The 249 in the type must equal the number of entries: one too many fails to compile, and
        // one too few leaves a trailing entry with null pointers. Every other table in this file
        // takes its order and its count from this one.
        static const std::array<Country, 249> table { {
        { "US", "United States of America" },
        { "CA", "Canada" },
        { "GB", "United Kingdom" },
        { "DE", "Germany" },
        { "FR", "France" },
        { "IT", "Italy" },
        { "AU", "Australia" },
        { "JP", "Japan" },
        { "BR", "Brazil" },
        { "ES", "Spain" },
        { "AF", "Afghanistan" },
        { "AX", "Aland Islands" },
        { "AL", "Albania" },
        { "DZ", "Algeria" },
        { "AS", "American Samoa" },
        { "AD", "Andorra" },
        { "AO", "Angola" },
        { "AI", "Anguilla" },
        { "AQ", "Antarctica" },
        { "AG", "Antigua and Barbuda" },
        { "AR", "Argentina" },
        { "AM", "Armenia" },
        { "AW", "Aruba" },
        { "AT", "Austria" },
        { "AZ", "Azerbaijan" },
        { "BS", "Bahamas" },
        { "BH", "Bahrain" },
        { "BD", "Bangladesh" },
        { "BB", "Barbados" },
        { "BY", "Belarus" },
        { "BE", "Belgium" },
        { "BZ", "Belize" },
        { "BJ", "Benin" },
        { "BM", "Bermuda" },
        { "BT", "Bhutan" },
        { "BO", "Bolivia (Plurinational State of)" },
        { "BQ", "Bonaire, Sint Eustatius and Saba" },
        { "BA", "Bosnia and Herzegovina" },
        { "BW", "Botswana" },
        { "BV", "Bouvet Island" },
        { "IO", "British Indian Ocean Territory" },
        { "BN", "Brunei Darussalam" },
        { "BG", "Bulgaria" },
        { "BF", "Burkina Faso" },
        { "BI", "Burundi" },
        { "KH", "Cambodia" },
        { "CM", "Cameroon" },
        { "CV", "Cabo Verde" },
        { "KY", "Cayman Islands" },
        { "CF", "Central African Republic" },
        { "TD", "Chad" },
        { "CL", "Chile" },
        { "CN", "China" },
        { "CX", "Christmas Island" },
        { "CC", "Cocos (Keeling) Islands" },
        { "CO", "Colombia" },
        { "KM", "Comoros" },
        { "CG", "Congo" },
        { "CD", "Congo (Democratic Republic of the)" },
        { "CK", "Cook Islands" },
        { "CR", "Costa Rica" },
        { "CI", "Cote d'Ivoire" },
        { "HR", "Croatia" },
        { "CU", "Cuba" },
        { "CW", "Curacao" },
        { "CY", "Cyprus" },
        { "CZ", "Czech Republic" },
        { "DK", "Denmark" },
        { "DJ", "Djibouti" },
        { "DM", "Dominica" },
        { "DO", "Dominican Republic" },
        { "EC", "Ecuador" },
        { "EG", "Egypt" },
        { "SV", "El Salvador" },
        { "GQ", "Equatorial Guinea" },
        { "ER", "Eritrea" },
        { "EE", "Estonia" },
        { "ET", "Ethiopia" },
        { "FK", "Falkland Islands (Malvinas)" },
        { "FO", "Faroe Islands" },
        { "FJ", "Fiji" },
        { "FI", "Finland" },
        { "GF", "French Guiana" },
        { "PF", "French Polynesia" },
        { "TF", "French Southern Territories" },
        { "GA", "Gabon" },
        { "GM", "Gambia" },
        { "GE", "Georgia" },
        { "GH", "Ghana" },
        { "GI", "Gibraltar" },
        { "GR", "Greece" },
        { "GL", "Greenland" },
        { "GD", "Grenada" },
        { "GP", "Guadeloupe" },
        { "GU", "Guam" },
        { "GT", "Guatemala" },
        { "GG", "Guernsey" },
        { "GN", "Guinea" },
        { "GW", "Guinea-Bissau" },
        { "GY", "Guyana" },
        { "HT", "Haiti" },
        { "HM", "Heard Island and McDonald Islands" },
        { "VA", "Holy See" },
        { "HN", "Honduras" },
        { "HK", "Hong Kong" },
        { "HU", "Hungary" },
        { "IS", "Iceland" },
        { "IN", "India" },
        { "ID", "Indonesia" },
        { "IR", "Iran (Islamic Republic of)" },
        { "IQ", "Iraq" },
        { "IE", "Ireland" },
        { "IM", "Isle of Man" },
        { "IL", "Israel" },
        { "JM", "Jamaica" },
        { "JE", "Jersey" },
        { "JO", "Jordan" },
        { "KZ", "Kazakhstan" },
        { "KE", "Kenya" },
        { "KI", "Kiribati" },
        { "KP", "Korea (Democratic People's Republic of)" },
        { "KR", "Korea (Republic of)" },
        { "KW", "Kuwait" },
        { "KG", "Kyrgyzstan" },
        { "LA", "Lao People's Democratic Republic" },
        { "LV", "Latvia" },
        { "LB", "Lebanon" },
        { "LS", "Lesotho" },
        { "LR", "Liberia" },
        { "LY", "Libya" },
        { "LI", "Liechtenstein" },
        { "LT", "Lithuania" },
        { "LU", "Luxembourg" },
        { "MO", "Macao" },
        { "MK", "Macedonia (the former Yugoslav Republic of)" },
        { "MG", "Madagascar" },
        { "MW", "Malawi" },
        { "MY", "Malaysia" },
        { "MV", "Maldives" },
        { "ML", "Mali" },
        { "MT", "Malta" },
        { "MH", "Marshall Islands" },
        { "MQ", "Martinique" },
        { "MR", "Mauritania" },
        { "MU", "Mauritius" },
        { "YT", "Mayotte" },
        { "MX", "Mexico" },
        { "FM", "Micronesia (Federated States of)" },
        { "MD", "Moldova (Republic of)" },
        { "MC", "Monaco" },
        { "MN", "Mongolia" },
        { "ME", "Montenegro" },
        { "MS", "Montserrat" },
        { "MA", "Morocco" },
        { "MZ", "Mozambique" },
        { "MM", "Myanmar" },
        { "NA", "Namibia" },
        { "NR", "Nauru" },
        { "NP", "Nepal" },
        { "NL", "Netherlands" },
        { "NC", "New Caledonia" },
        { "NZ", "New Zealand" },
        { "NI", "Nicaragua" },
        { "NE", "Niger" },
        { "NG", "Nigeria" },
        { "NU", "Niue" },
        { "NF", "Norfolk Island" },
        { "MP", "Northern Mariana Islands" },
        { "NO", "Norway" },
        { "OM", "Oman" },
        { "PK", "Pakistan" },
        { "PW", "Palau" },
        { "PS", "Palestine, State of" },
        { "PA", "Panama" },
        { "PG", "Papua New Guinea" },
        { "PY", "Paraguay" },
        { "PE", "Peru" },
        { "PH", "Philippines" },
        { "PN", "Pitcairn" },
        { "PL", "Poland" },
        { "PT", "Portugal" },
        { "PR", "Puerto Rico" },
        { "QA", "Qatar" },
        { "RE", "Reunion" },
        { "RO", "Romania" },
        { "RU", "Russian Federation" },
        { "RW", "Rwanda" },
        { "BL", "Saint Barthelemy" },
        { "SH", "Saint Helena, Ascension and Tristan da Cunha" },
        { "KN", "Saint Kitts and Nevis" },
        { "LC", "Saint Lucia" },
        { "MF", "Saint Martin (French part)" },
        { "PM", "Saint Pierre and Miquelon" },
        { "VC", "Saint Vincent and the Grenadines" },
        { "WS", "Samoa" },
        { "SM", "San Marino" },
        { "ST", "Sao Tome and Principe" },
        { "SA", "Saudi Arabia" },
        { "SN", "Senegal" },
        { "RS", "Serbia" },
        { "SC", "Seychelles" },
        { "SL", "Sierra Leone" },
        { "SG", "Singapore" },
        { "SX", "Sint Maarten (Dutch part)" },
        { "SK", "Slovakia" },
        { "SI", "Slovenia" },
        { "SB", "Solomon Islands" },
        { "SO", "Somalia" },
        { "ZA", "South Africa" },
        { "GS", "South Georgia and the South Sandwich Islands" },
        { "SS", "South Sudan" },
        { "LK", "Sri Lanka" },
        { "SD", "Sudan" },
        { "SR", "Suriname" },
        { "SJ", "Svalbard and Jan Mayen" },
        { "SZ", "Swaziland" },
        { "SE", "Sweden" },
        { "CH", "Switzerland" },
        { "SY", "Syrian Arab Republic" },
        { "TW", "Taiwan, Province of China" },
        { "TJ", "Tajikistan" },
        { "TZ", "Tanzania, United Republic of" },
        { "TH", "Thailand" },
        { "TL", "Timor-Leste" },
        { "TG", "Togo" },
        { "TK", "Tokelau" },
        { "TO", "Tonga" },
        { "TT", "Trinidad and Tobago" },
        { "TN", "Tunisia" },
        { "TR", "Turkey" },
        { "TM", "Turkmenistan" },
        { "TC", "Turks and Caicos Islands" },
        { "TV", "Tuvalu" },
        { "UG", "Uganda" },
        { "UA", "Ukraine" },
        { "AE", "United Arab Emirates" },
        { "UM", "United States Minor Outlying Islands" },
        { "UY", "Uruguay" },
        { "UZ", "Uzbekistan" },
        { "VU", "Vanuatu" },
        { "VE", "Venezuela (Bolivarian Republic of)" },
        { "VN", "Viet Nam" },
        { "VG", "Virgin Islands (British)" },
        { "VI", "Virgin Islands (U.S.)" },
        { "WF", "Wallis and Futuna" },
        { "EH", "Western Sahara" },
        { "YE", "Yemen" },
        { "ZM", "Zambia" },
        { "ZW", "Zimbabwe" },
        } };

        // The table is built on the first call and a reference to it is returned. C++ makes sure
        // this first initialisation happens only once, even with several threads.
        return table;
    }

    // The older product numbered countries in its own order: its own first ten,
    // then the same order as the display list, under its older names.
    const std::array<const char*, 10>& legacyLeadingCodes()
    {
        // These are the same ten codes as the first ten display entries, in a different order.
        // Because the rest of the legacy list is taken from index ten onward, each code appears
        // exactly once in legacy order.
        static const std::array<const char*, 10> codes { { "US", "FR", "DE", "JP", "GB", "IT", "AU", "BR", "ES", "CA" } };
        return codes;
    }

    const std::array<Country, 14>& legacyRenames()
    {
        // Only these codes have a legacy name that differs from the display name; every other code
        // keeps its display name.
        static const std::array<Country, 14> renames { {
            { "US", "United States" },
            { "BO", "Bolivia, Plurinational State of" },
            { "CV", "Cape Verde" },
            { "CD", "Congo, the Democratic Republic of the" },
            { "VA", "Holy See (Vatican City State)" },
            { "IR", "Iran, Islamic Republic of" },
            { "KP", "Korea, Democratic People's Republic of" },
            { "KR", "Korea, Republic of" },
            { "MK", "Macedonia, the Former Yugoslav Republic of" },
            { "FM", "Micronesia, Federated States of" },
            { "MD", "Moldova, Republic of" },
            { "VE", "Venezuela, Bolivarian Republic of" },
            { "VG", "Virgin Islands, British" },
            { "VI", "Virgin Islands, U.S." },
        } };

        return renames;
    }

    juce::String legacyNameForCode (const juce::String& code)
    {
        // A linear scan of fourteen entries in which the first match wins.
        for (auto& rename : legacyRenames())
            if (code == rename.code)
                return rename.name;

        // A code found in neither list gives an empty string.
        return countryNameForCode (code);
    }

    struct LegacyTable
    {
        // Parallel arrays: names[i] is the legacy name that belongs to codes[i].
        juce::StringArray names, codes;
    };

    // The legacy names with their codes in legacy order, built once.
    const LegacyTable& legacyTable()
    {
        static const LegacyTable table = []
        {
            LegacyTable result;

            // Each call appends a name and its code together, which keeps the two arrays the same
            // length.
            auto add = [&result] (const juce::String& code)
            {
                result.names.add (legacyNameForCode (code));
                result.codes.add (code);
            };

            // Worked positions: 0 is "United States" (the renamed US), 1 is "France" and 9 is
            // "Canada". From position 10 ("Afghanistan") onward, legacy and display positions
            // agree.
            for (auto* code : legacyLeadingCodes())
                add (code);

            // Starts past the first ten display entries, which the leading codes have already
            // added. The start follows the size of the leading-code array, so changing that array
            // moves the start too.
            for (size_t i = legacyLeadingCodes().size(); i < countries().size(); ++i)
                add (countries()[i].code);

            return result;
        }();

        return table;
    }
}

//==============================================================================
juce::StringArray countryDisplayNames()
{
    // Built once; names[i] belongs to the code at the same index of countryCodes().
    static const juce::StringArray names = []
    {
        juce::StringArray result;

        for (auto& country : countries())
            result.add (country.name);

        return result;
    }();

    return names;
}

juce::StringArray countryCodes()
{
    // Uses the same order as countryDisplayNames(), so an index found in one array picks the
    // matching entry in the other.
    static const juce::StringArray codes = []
    {
        juce::StringArray result;

        for (auto& country : countries())
            result.add (country.code);

        return result;
    }();

    return codes;
}

// Both look-ups match exactly: case-sensitive, no trimming.
juce::String countryCodeForName (const juce::String& name)
{
    // Only display names match here: an older name such as "Cape Verde" or "United States" finds
    // nothing.
    for (auto& country : countries())
        if (name == country.name)
            return country.code;

    // An empty result means the name is not one of the display names.
    return {};
}

juce::String countryNameForCode (const juce::String& code)
{
    // Every participant's country is looked up when a file is read: a map
    // made once gives the first country of a code and shares its name.
    static const auto names = []
    {
        std::unordered_map<juce::String, juce::String> built;

        for (auto& country : countries())
            built.emplace (country.code, country.name);

        return built;
    }();

    const auto found = names.find (code);
    // A code that is not in the table gives an empty string.
    return found != names.end() ? found->second : juce::String();
}

void buildCountryTables (juce::StringPairArray& table)
{
    // Clearing first means the caller's table ends up holding only the legacy pairs, whatever it
    // held before.
    table.clear();
    // This is set before filling, so keys are compared without regard to case both when set() adds
    // them and in later look-ups; "cape verde" finds "CV".
    table.setIgnoresCase (true);

    // The keys are the legacy names and the values are the codes, so the filled table turns an
    // older name into a code. A later pair replaces an earlier one whose key matches under the
    // case rule.
    auto& legacy = legacyTable();

    for (int i = 0; i < legacy.names.size(); ++i)
        table.set (legacy.names[i], legacy.codes[i]);
}

juce::String legacyCountryNameAt (int position)
{
    // A juce::StringArray returns an empty string for a position outside 0 to 248, so an
    // out-of-range position reads as no country.
    return legacyTable().names[position];
}
