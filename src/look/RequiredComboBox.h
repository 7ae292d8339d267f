#pragma once

#include "look/BrdlComboBox.h"

/** The base of mandatory choices: once the user has been in the box, it is
    outlined in red whenever nothing is chosen. It never refuses a choice. */
class RequiredComboBox : public BrdlComboBox
{
public:
    RequiredComboBox() = default;

    void mouseDown (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

    bool hasBeenFocused() const noexcept { return hasHadFocus; }

    /** The outline a box with a choice shows: the outline colour of the first
        box that updated its outline in the process. */
    static juce::Colour getSavedOutlineColour();

protected:
    void valueChanged (juce::Value& value) override;

private:
    void updateOutline();

    bool hasHadFocus = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RequiredComboBox)
};
