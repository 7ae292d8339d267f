#pragma once

#include <juce_core/juce_core.h>

/** The JSON text of an object with one string property, with its line ends
    removed so that it fits in one form field. Escapes stay as the JSON writer
    made them, so typed quotes or backslashes can never end the string early
    or add keys to the object. */
juce::String jsonObjectText (const juce::String& name, const juce::String& value, bool allOnOneLine);
