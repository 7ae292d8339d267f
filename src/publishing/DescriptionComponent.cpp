#include "publishing/DescriptionComponent.h"

#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

DescriptionComponent::DescriptionComponent (juce::Button::Listener* saveListener)
{
    setComponentID ("Description");

    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::textColourId, ThemePalette::text());
    titleLabel.setFont (getMontserratSemiBoldFont().withHeight (18.0f));
    addAndMakeVisible (titleLabel);

    editor.setComponentID ("Description Text");
    addAndMakeVisible (editor);

    saveButton.setComponentID ("Save");
    saveButton.addListener (saveListener);
    saveButton.onClick = [this] { setVisible (false); };
    addAndMakeVisible (saveButton);

    cancelButton.setComponentID ("CANCEL");
    cancelButton.onClick = [this] { discardAndClose(); };
    addAndMakeVisible (cancelButton);
}

void DescriptionComponent::showFor (const juce::String& title, const juce::String& artist, const juce::String& description)
{
    releaseTitle = title;
    releaseArtist = artist;
    titleLabel.setText ("Edit description for '" + title + "':", juce::dontSendNotification);
    editor.setText (description, juce::dontSendNotification);
    toFront (false);
    setVisible (true);
}

void DescriptionComponent::discardAndClose()
{
    editor.clear();
    setVisible (false);
}

juce::Rectangle<int> DescriptionComponent::boxBounds() const
{
    const auto height = juce::jmin (getHeight() - 50, 400);
    return getLocalBounds().withSizeKeepingCentre (450, juce::jmax (0, height));
}

void DescriptionComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 127));
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (boxBounds().toFloat(), 30.0f);
}

void DescriptionComponent::resized()
{
    const auto box = boxBounds();
    const auto top = box.getY();
    const auto cx = getWidth() / 2;
    const auto b = box.getHeight();

    titleLabel.setBounds (cx - 220, top + 25, 440, 75);
    editor.setBounds (cx - 210, top + 110, 420, juce::jmax (0, b - 220));
    saveButton.setBounds (cx - 145, top + b - 75, 100, 50);
    cancelButton.setBounds (cx + 45, top + b - 75, 100, 50);
}
