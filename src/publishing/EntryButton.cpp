/*
 * Builds a flat, full-size text button with an icon drawn over its left edge. The icon ignores
 * mouse clicks, so every click reaches the text button. The caption is right-aligned, and when the
 * button is shaded it gets a light grey outline.
 */
#include "publishing/EntryButton.h"

#include "look/ThemePalette.h"

EntryButton::EntryButton (const juce::String& text, bool shaded, const juce::String& iconSvg)
    : icon (iconSvg, iconSvg, iconSvg, false)
{
    icon.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (icon);

    textButton.setButtonText (text);
    textButton.setComponentID (text);
    textButton.setClickingTogglesState (false);

    auto& caption = textButton.getCaption();
    caption.setJustificationType (juce::Justification::centredRight);
    caption.setColour (juce::Label::textColourId, ThemePalette::text());
    caption.setColour (juce::Label::outlineColourId, shaded ? juce::Colour (0xffededed) : juce::Colours::transparentWhite);
    addAndMakeVisible (textButton);
}

void EntryButton::resized()
{
    // The icon is 25 pixels wide, or the whole width when the component is narrower.
    icon.setBounds (0, 0, juce::jmin (getWidth(), 25), getHeight());
    textButton.setBounds (getLocalBounds());
}
