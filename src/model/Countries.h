#pragma once

#include <juce_core/juce_core.h>

/** The 249 countries with their ISO 3166-1 alpha-2 codes, and the country table
    of the older product. Pure functions, safe from any thread. */
juce::StringArray countryDisplayNames();
juce::StringArray countryCodes();

/** The code of a display name (exact match); empty when not found. */
juce::String countryCodeForName (const juce::String& name);

/** The display name of a code (exact match); empty when not found. */
juce::String countryNameForCode (const juce::String& code);

/** Fills the legacy table (legacy name to code, legacy order, case-insensitive keys). */
void buildCountryTables (juce::StringPairArray& legacyTable);

/** The legacy name at a position counted from 0; empty outside the table. */
juce::String legacyCountryNameAt (int position);
