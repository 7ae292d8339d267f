/*
 * Outlines a box in red while its text is empty, but only once it has had focus. Clicks, focus
 * loss and value changes refresh the outline, which otherwise returns to one colour shared by
 * every box.
 */
#include "look/RequiredComboBox.h"

namespace
{
    struct SavedOutline
    {
        bool isSet = false;
        juce::Colour colour;
    };

    SavedOutline& savedOutline()
    {
        static SavedOutline outline;
        return outline;
    }
}

juce::Colour RequiredComboBox::getSavedOutlineColour()
{
    return savedOutline().colour;
}

void RequiredComboBox::mouseDown (const juce::MouseEvent& e)
{
    BrdlComboBox::mouseDown (e);

    // A click that opened the popup leaves the outline for a later event.
    if (! isPopupActive() && hasHadFocus)
        updateOutline();
}

void RequiredComboBox::focusGained (FocusChangeType cause)
{
    hasHadFocus = true;
    BrdlComboBox::focusGained (cause);
}

void RequiredComboBox::focusLost (FocusChangeType cause)
{
    if (hasHadFocus)
        updateOutline();

    BrdlComboBox::focusLost (cause);
}

void RequiredComboBox::valueChanged (juce::Value& value)
{
    // The framework's handler only follows a selected-id value that someone
    // else changed; keeping it lets an owner bind the value.
    BrdlComboBox::valueChanged (value);

    if (hasHadFocus)
        updateOutline();
}

void RequiredComboBox::updateOutline()
{
    auto& saved = savedOutline();

    // The first update in the process records the outline colour before any box turns red, so
    // every box restores that same colour.
    if (! saved.isSet)
    {
        saved.colour = findColour (juce::ComboBox::outlineColourId);
        saved.isSet = true;
    }

    setColour (juce::ComboBox::outlineColourId, getText().isEmpty() ? juce::Colours::red : saved.colour);
    repaint();
}
