#include "editor/RecentProjectButton.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

RecentProjectButton::IndexLabel::IndexLabel()
{
    setColour (juce::Label::textColourId, ThemePalette::accent());
    setFont (juce::Font ("Arial", 12.0f, juce::Font::bold));
    setInterceptsMouseClicks (false, false);
}

//==============================================================================
RecentProjectButton::RecentProjectButton (const juce::String& name, const juce::String& path, int number)
    : juce::TextButton (name)
{
    setClickingTogglesState (true);
    setRadioGroupId (radioGroup);

    textLabel.setFont (getMontserratRegularFont().withHeight (16.0f));
    textLabel.setColour (juce::Label::textColourId, ThemePalette::text());
    textLabel.setJustificationType (juce::Justification::centredLeft);
    textLabel.setMinimumHorizontalScale (1.0f);
    textLabel.setInterceptsMouseClicks (false, false);

    addAndMakeVisible (indexLabel);
    addAndMakeVisible (textLabel);

    setFile (name, path);
    setTrackNumber (number);
}

RecentProjectButton::~RecentProjectButton() = default;

void RecentProjectButton::setFile (const juce::String& name, const juce::String& path)
{
    setButtonText (name);
    setName (name);
    setComponentID (path);
    textLabel.setText (name, juce::dontSendNotification);
}

void RecentProjectButton::setTrackNumber (int number)
{
    trackNumber = number;
    indexLabel.setText (number != 0 ? juce::String (number) : juce::String(), juce::dontSendNotification);
}

void RecentProjectButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    // The row that is on wears an accent tint instead of a selection bar.
    if (getToggleState())
        g.fillAll (ThemePalette::accent().withAlpha (0.25f));
    else if (isButtonDown || isMouseOver)
        g.fillAll (ThemePalette::accent().withAlpha (0.1f));
}

void RecentProjectButton::resized()
{
    const auto w = getWidth();
    const auto h = juce::jmax (0, getHeight() - 2);
    indexLabel.setBounds (juce::jmin (20, w), 1, juce::jlimit (0, 22, w - 20), h);
    textLabel.setBounds (juce::jmin (42, w), 1, juce::jmax (0, w - 42), h);
}
