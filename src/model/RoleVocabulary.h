#pragma once

#include "model/Participant.h"

/** The nineteen role categories and their matched user-facing and RIN-facing
    value lists. Every function is pure and safe to call from any thread;
    constants are function-local statics, never globals initialised across
    translation units. */
namespace RoleCategories
{
    inline constexpr const char* engineer                = "Engineer";
    inline constexpr const char* production              = "Production";
    inline constexpr const char* organization            = "Organization";
    inline constexpr const char* contributor             = "Contributor";
    inline constexpr const char* studio                  = "Studio";
    inline constexpr const char* brass                   = "Brass";
    inline constexpr const char* drums                   = "Drums";
    inline constexpr const char* guitar                  = "Guitar / Fretted";
    inline constexpr const char* keyboard                = "Keyboard / Piano";
    inline constexpr const char* musicGroup              = "Music Group";
    inline constexpr const char* otherInstrument         = "Other Instrument";
    inline constexpr const char* percussion              = "Percussion";
    inline constexpr const char* pitchedPercussion       = "Percussion (Pitched)";
    inline constexpr const char* reedInstrument          = "Reed Instrument";
    inline constexpr const char* orchestralStrings       = "Strings (Orchestral)";
    inline constexpr const char* stringedInstrument      = "Stringed Instrument";
    inline constexpr const char* synthesizer             = "Synthesizer / Sequencer";
    inline constexpr const char* voice                   = "Voice";
    inline constexpr const char* windInstrument          = "Wind Instrument";
}

/** The nineteen category names in display order. */
const juce::StringArray& roleCategoryNames();

//==============================================================================
juce::StringArray userFacingEngineerRoles();
juce::StringArray rinFacingEngineerRoles();
juce::StringArray userFacingProductionRoles();
juce::StringArray rinFacingProductionRoles();
juce::StringArray userFacingOrganizationRoles();
juce::StringArray rinFacingOrganizationRoles();
juce::StringArray userFacingContributorRoles();
juce::StringArray rinFacingContributorRoles();
juce::StringArray userFacingSessionTypes();
juce::StringArray rinFacingSessionTypes();
juce::StringArray userFacingBrassInstruments();
juce::StringArray rinFacingBrassInstruments();
juce::StringArray userFacingDrumsInstruments();
juce::StringArray rinFacingDrumsInstruments();
juce::StringArray userFacingGuitarInstruments();
juce::StringArray rinFacingGuitarInstruments();
juce::StringArray userFacingKeyboardInstruments();
juce::StringArray rinFacingKeyboardInstruments();
juce::StringArray userFacingMusicGroups();
juce::StringArray rinFacingMusicGroups();
juce::StringArray userFacingOtherInstruments();
juce::StringArray rinFacingOtherInstruments();
juce::StringArray userFacingPercussionInstruments();
juce::StringArray rinFacingPercussionInstruments();
juce::StringArray userFacingPitchedPercussionInstruments();
juce::StringArray rinFacingPitchedPercussionInstruments();
juce::StringArray userFacingReedInstruments();
juce::StringArray rinFacingReedInstruments();
juce::StringArray userFacingOrchestralStringInstruments();
juce::StringArray rinFacingOrchestralStringInstruments();
juce::StringArray userFacingStringedInstruments();
juce::StringArray rinFacingStringedInstruments();
juce::StringArray userFacingSynthesizerInstruments();
juce::StringArray rinFacingSynthesizerInstruments();
juce::StringArray userFacingVoiceTypes();
juce::StringArray rinFacingVoiceTypes();
juce::StringArray userFacingWindInstruments();
juce::StringArray rinFacingWindInstruments();

//==============================================================================
/** The user-facing list of the named category; empty for any other text. */
juce::StringArray userFacingListForCategory (const juce::String& category);

/** The RIN-facing list of the named category; empty for any other text. */
juce::StringArray rinFacingListForCategory (const juce::String& category);

/** The first category, in search order, whose user-facing list holds the value. */
juce::String categoryOfUserFacingValue (const juce::String& value);

/** The RIN-facing form of a user-facing value; an empty category is looked up. */
juce::String toRinFacing (const juce::String& category, const juce::String& value);

/** The user-facing form of a RIN-facing value; an empty category is looked up.
    Gives a RoleEntry of two empty texts when the value is not found. */
RoleEntry toUserFacing (const juce::String& value, const juce::String& category);

//==============================================================================
/** The role lists of the older product, read only by the legacy profile import. */
const juce::StringArray& legacyEngineerRoles();
const juce::StringArray& legacyInstrumentNames();
const juce::StringArray& legacyProductionRoles();
const juce::StringArray& legacyOrganizationRoles();
const juce::StringArray& legacyContributorRoles();
