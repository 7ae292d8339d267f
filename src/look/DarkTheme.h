#pragma once

#include "look/LightTheme.h"

/** The second root look: dark grey buttons and labels with light text, used
    by the navigation buttons and the participant editor. It shares the
    embedded-font mapping and the button colour steps of LightTheme but
    nothing of its drawing. */
class DarkTheme : public juce::LookAndFeel_V4
{
public:
    DarkTheme();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;
    std::unique_ptr<juce::FocusOutline> createFocusOutlineForComponent (juce::Component&) override;
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;
    juce::Font getLabelFont (juce::Label& label) override;
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DarkTheme)
};
