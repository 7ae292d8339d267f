#include "app/DarkNavigationButton.h"

#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

DarkNavigationButton::DarkNavigationButton (const juce::String& text, bool isSelectable)
    : juce::TextButton (juce::String())
{
    setComponentID (text);
    setTitle (text);

    setColour (juce::TextButton::buttonColourId, ThemePalette::dark());
    setColour (juce::TextButton::buttonOnColourId, ThemePalette::darkOn());
    setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);

    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::textColourId, ThemePalette::darkLabelText());
    label.setFont (getMontserratSemiBoldFont().withHeight (16.0f));
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    selectionBar.setColour (juce::Label::backgroundColourId, ThemePalette::accent());
    selectionBar.setInterceptsMouseClicks (false, false);
    addChildComponent (selectionBar);

    if (isSelectable)
    {
        setRadioGroupId (radioGroup);
        setClickingTogglesState (true);
    }
}

DarkNavigationButton::~DarkNavigationButton() = default;

void DarkNavigationButton::resized()
{
    selectionBar.setBounds (0, 1, juce::jmin (getWidth(), 10), getHeight() - 2);
    label.setBounds (25, 1, getWidth() - 25, getHeight() - 2);
}

void DarkNavigationButton::buttonStateChanged()
{
    selectionBar.setVisible (getToggleState());
}
