#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The header's look: transparent text buttons drawn with the program's
    button background, and labels in Montserrat SemiBold 20. */
class HeaderTheme : public juce::LookAndFeel_V4
{
public:
    HeaderTheme();

    std::unique_ptr<juce::FocusOutline> createFocusOutlineForComponent (juce::Component&) override;
    juce::CaretComponent* createCaretComponent (juce::Component* keyFocusOwner) override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOver, bool isButtonDown) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderTheme)
};
