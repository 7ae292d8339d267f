#include "look/VellumRequiredEditor.h"

#include "look/EmbeddedFonts.h"

namespace
{
    // Taken once, from the first editor, so that every later editor returns to
    // the same outline whatever theme it lives under.
    juce::Colour& savedOutlineColour()
    {
        static juce::Colour colour;
        return colour;
    }
}

VellumRequiredEditor::VellumRequiredEditor()
{
    setFont (getMontserratRegularFont().withHeight (16.0f));

    static const bool saved = [this]
    {
        savedOutlineColour() = findColour (juce::TextEditor::outlineColourId);
        return true;
    }();
    juce::ignoreUnused (saved);

    onTextChange = [this] { updateOutline(); };
}

juce::Colour VellumRequiredEditor::getSavedOutlineColour()
{
    return savedOutlineColour();
}

void VellumRequiredEditor::updateOutline()
{
    setColour (juce::TextEditor::outlineColourId, getText().isEmpty() ? juce::Colours::red : savedOutlineColour());
    repaint();
}
