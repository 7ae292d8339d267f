/*
 * Paints a white, outlined panel with a bold heading and a small terms note at the bottom. The two
 * toggles sit 60 apart below the heading, each inset 50 on both sides.
 */
#include "publishing/OptionsComponent.h"

#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

OptionsComponent::OptionsComponent()
{
    addAndMakeVisible (makePrivate);
    addAndMakeVisible (lockEditing);
}

void OptionsComponent::switchOff()
{
    // dontSendNotification clears both toggles without calling their listeners or click handlers.
    makePrivate.toggle.setToggleState (false, juce::dontSendNotification);
    lockEditing.toggle.setToggleState (false, juce::dontSendNotification);
}

void OptionsComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (juce::Colours::white);
    g.setColour (ThemePalette::frameGrey());
    g.drawRect (getLocalBounds(), 1);

    g.setFont (getMontserratBoldFont().withHeight (18.0f));
    g.setColour (ThemePalette::text());
    g.drawText (heading, 50, 0, w - 50, 50, juce::Justification::centredLeft, false);

    g.setColour (ThemePalette::frameGrey());
    g.drawText ("See terms for full details", 10, h - 15, w - 20, 5, juce::Justification::centredRight, false);
}

void OptionsComponent::resized()
{
    makePrivate.setBounds (50, 50, getWidth() - 100, 50);
    lockEditing.setBounds (50, 110, getWidth() - 100, 50);
}
