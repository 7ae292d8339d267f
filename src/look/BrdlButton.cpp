/*
 * Builds a text button, captioned with its name, whose clicks never toggle it.
 */
#include "look/BrdlButton.h"

BrdlButton::BrdlButton (const juce::String& name)
    : juce::TextButton (name)
{
    setClickingTogglesState (false);
}
