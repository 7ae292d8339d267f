#include "look/FocusRings.h"

FocusRings::FocusRings()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusRings::~FocusRings()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

bool FocusRings::showsRing (const juce::Component& component)
{
    return dynamic_cast<const juce::Button*> (&component) != nullptr
           || dynamic_cast<const juce::TextEditor*> (&component) != nullptr
           || dynamic_cast<const juce::ComboBox*> (&component) != nullptr
           || dynamic_cast<const juce::ListBox*> (&component) != nullptr
           || dynamic_cast<const juce::Slider*> (&component) != nullptr;
}

void FocusRings::globalFocusChanged (juce::Component* focusedComponent)
{
    // The framework asks the look and feel for the ring right after telling
    // its listeners, so the mark set here shows at once.
    if (focusedComponent != nullptr && showsRing (*focusedComponent))
        focusedComponent->setHasFocusOutline (true);
}
