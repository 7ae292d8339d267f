#pragma once

#include "look/LightNoOverlay.h"

/** A flat, transparent button with a grey caption; clicking it toggles its
    state, which shows as an accent tint. */
class LightGreyTextButton : public juce::TextButton
{
public:
    explicit LightGreyTextButton (const juce::String& text);
    ~LightGreyTextButton() override;

    juce::Label& getCaption() noexcept { return caption; }

    void resized() override;

private:
    juce::Label caption;
    LightNoOverlay theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LightGreyTextButton)
};
