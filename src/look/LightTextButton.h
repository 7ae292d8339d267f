#pragma once

#include "look/LightToggleButton.h"

/** A flat text button with its caption in Montserrat Regular 18; clicking it
    does not toggle its state. */
class LightTextButton : public LightToggleButton
{
public:
    /** Every label in Regular 18, on the transparent labels of LightNoOverlay. */
    class Theme : public LightNoOverlay
    {
    public:
        Theme() = default;

        juce::Font getLabelFont (juce::Label& label) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Theme)
    };

    explicit LightTextButton (const juce::String& text);
    ~LightTextButton() override;

private:
    Theme theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LightTextButton)
};
