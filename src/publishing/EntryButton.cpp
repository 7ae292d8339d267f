#include "publishing/EntryButton.h"

#include "look/ThemePalette.h"
#include "publishing/UploadIcons.h"

EntryButton::EntryButton (const juce::String& text, bool shaded, const juce::String& iconSvg)
{
    if (auto drawable = UploadIcons::toDrawable (iconSvg))
        icon.setImages (drawable.get());

    icon.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (icon);

    textButton.setButtonText (text);
    textButton.setComponentID (text);
    textButton.setClickingTogglesState (false);
    textButton.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentWhite);
    textButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentWhite);
    textButton.setColour (juce::ComboBox::outlineColourId, shaded ? juce::Colour (0xffededed) : juce::Colours::transparentWhite);
    textButton.setColour (juce::TextButton::textColourOffId, ThemePalette::text());
    textButton.setColour (juce::TextButton::textColourOnId, ThemePalette::text());
    addAndMakeVisible (textButton);
}

void EntryButton::resized()
{
    icon.setBounds (0, 0, juce::jmin (getWidth(), 25), getHeight());
    textButton.setBounds (getLocalBounds());
}
