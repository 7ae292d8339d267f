/*
 * Prepares a label to serve as a button's caption.
 */
#include "look/LightCaption.h"

void setUpLightCaption (juce::Label& caption, const juce::String& text, juce::Colour textColour,
                        juce::Colour backgroundColour)
{
    caption.setColour (juce::Label::backgroundColourId, backgroundColour);
    caption.setColour (juce::Label::textColourId, textColour);
    caption.setJustificationType (juce::Justification::centredLeft);
    caption.setText (text, juce::dontSendNotification);
    // Both arguments are false, so clicks on the label and its children reach the button beneath.
    caption.setInterceptsMouseClicks (false, false);
}
