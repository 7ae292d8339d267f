#pragma once

#include "look/LightTheme.h"

/** A flat white button whose caption is a label child in Montserrat SemiBold
    18; clicking it toggles its state. */
class LightButton : public juce::TextButton
{
public:
    /** The theme of the light button: every label in SemiBold 18. */
    class ButtonTheme : public LightTheme
    {
    public:
        ButtonTheme() = default;

        juce::Font getLabelFont (juce::Label& label) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonTheme)
    };

    explicit LightButton (const juce::String& text);
    ~LightButton() override;

    juce::Label& getCaption() noexcept { return caption; }

    void resized() override;
    void buttonStateChanged() override {}

private:
    juce::Label caption;
    ButtonTheme theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LightButton)
};
