#include "publishing/AttributionComponent.h"

#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

AttributionComponent::AttributionComponent (juce::Button::Listener* okListener)
{
    setComponentID ("Image Attribution");

    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (getMontserratSemiBoldFont().withHeight (24.0f));
    addAndMakeVisible (titleLabel);

    for (auto* label : { &titleLabel, &attributionLabel, &linkLabel })
        label->setColour (juce::Label::textColourId, ThemePalette::text());

    for (auto* label : { &attributionLabel, &linkLabel })
    {
        label->setFont (getMontserratRegularFont().withHeight (16.0f));
        addAndMakeVisible (label);
    }

    attributionEditor.setComponentID ("Attribution");
    linkEditor.setComponentID ("Attribution Link");

    for (auto* editor : { &attributionEditor, &linkEditor })
    {
        editor->setMultiLine (false);
        editor->setFont (getMontserratRegularFont().withHeight (16.0f));
        addAndMakeVisible (editor);
    }

    // The listener (the page) stores the attribution before the fields are cleared.
    okButton.setComponentID ("OK");
    okButton.addListener (okListener);
    okButton.onClick = [this] { acceptAndClose(); };
    addAndMakeVisible (okButton);

    cancelButton.setComponentID ("CANCEL");
    cancelButton.onClick = [this] { discardAndClose(); };
    addAndMakeVisible (cancelButton);
}

StringTriple AttributionComponent::getAttribution() const
{
    return { {}, attributionEditor.getText(), linkEditor.getText() };
}

void AttributionComponent::acceptAndClose()
{
    setVisible (false);
    clearFields();
}

void AttributionComponent::discardAndClose()
{
    clearFields();
    setVisible (false);
}

void AttributionComponent::clearFields()
{
    attributionEditor.clear();
    linkEditor.clear();
}

void AttributionComponent::visibilityChanged()
{
    resized();
}

void AttributionComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 127));

    const auto centre = getVisibleCentre();

    if (centre != laidOutCentre)
        resized();

    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle ((float) (centre.x - 225), (float) (centre.y - 150), 450.0f, 300.0f, 30.0f);
}

void AttributionComponent::resized()
{
    repaint();

    const auto centre = getVisibleCentre();
    laidOutCentre = centre;

    const auto cx = centre.x;
    const auto cy = centre.y;

    titleLabel.setBounds (cx - 220, cy - 125, 440, 75);
    attributionLabel.setBounds (cx - 210, cy - 40, 100, 30);
    attributionEditor.setBounds (cx - 110, cy - 40, 320, 30);
    linkLabel.setBounds (cx - 210, cy + 10, 120, 30);
    linkEditor.setBounds (cx - 90, cy + 10, 300, 30);
    okButton.setBounds (cx - 145, cy + 75, 100, 50);
    cancelButton.setBounds (cx + 45, cy + 75, 100, 50);
}
