/*
 * Builds a one-property object and lets JUCE's JSON writer escape the value. It then strips any
 * line breaks the writer added.
 */
#include "publishing/JsonObjectText.h"

juce::String jsonObjectText (const juce::String& name, const juce::String& value, bool allOnOneLine)
{
    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty (juce::Identifier (name), value);

    return juce::JSON::toString (juce::var (object.release()), allOnOneLine, 20)
               .removeCharacters ("\r\n");
}
