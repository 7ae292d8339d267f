#pragma once

#include "look/LightMenuToggleButton.h"
#include "look/LightNoOverlay.h"

/** A light menu button whose toggled-on state is an accent tint instead of
    the selection bar. */
class LightToggleButton : public LightMenuToggleButton
{
public:
    explicit LightToggleButton (const juce::String& text);
    ~LightToggleButton() override;

    void buttonStateChanged() override {}

private:
    LightNoOverlay theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LightToggleButton)
};
