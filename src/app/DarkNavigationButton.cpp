/*
 * Builds a navigation button whose caption is drawn by a child label rather than by the button
 * itself (its own text is left empty), with a selection bar shown only while the button's toggle
 * state is on.
 */
#include "app/DarkNavigationButton.h"

DarkNavigationButton::DarkNavigationButton (const juce::String& text, bool isSelectable)
    : juce::TextButton (juce::String())
{
    setComponentID (text);
    setTitle (text);
    setLookAndFeel (&theme);

    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredLeft);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    selectionBar.setInterceptsMouseClicks (false, false);
    addChildComponent (selectionBar);

    if (isSelectable)
    {
        setRadioGroupId (radioGroup);
        setClickingTogglesState (true);
    }
}

DarkNavigationButton::~DarkNavigationButton()
{
    // The theme is a member that is destroyed after this body runs, so the button must stop
    // pointing at it first.
    setLookAndFeel (nullptr);
}

void DarkNavigationButton::resized()
{
    // The bar is at most 10 pixels wide and inset one pixel at top and bottom, as the label is.
    selectionBar.setBounds (0, 1, juce::jmin (getWidth(), 10), getHeight() - 2);
    label.setBounds (25, 1, getWidth() - 25, getHeight() - 2);
}

void DarkNavigationButton::buttonStateChanged()
{
    selectionBar.setVisible (getToggleState());
}
