/*
 * Lays out the attribution overlay around the centre of its visible area. It covers everything
 * under it with half-transparent black, draws a white rounded box of 450 by 300, and places the
 * fields and buttons from that centre. Paint lays the overlay out again whenever the visible
 * centre has moved, so the box follows scrolling.
 */
#include "publishing/AttributionComponent.h"

#include "look/FocusInView.h"


AttributionComponent::AttributionComponent (juce::Button::Listener* listener)
{
    setComponentID ("Image Attribution");

    titleLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (titleLabel);

    attributionField.getEditor()->setComponentID ("Attribution");
    linkField.getEditor()->setComponentID ("Attribution Link");
    addAndMakeVisible (attributionField);
    addAndMakeVisible (linkField);

    // The listener (the page) stores the attribution before the fields are
    // cleared, or learns that the waiting images get none.
    okButton.setComponentID ("OK");
    okButton.addListener (listener);
    okButton.onClick = [this] { acceptAndClose(); };
    addAndMakeVisible (okButton);

    cancelButton.setComponentID ("CANCEL");
    cancelButton.addListener (listener);
    cancelButton.onClick = [this] { discardAndClose(); };
    addAndMakeVisible (cancelButton);

    keepKeysInBox (*this);
}

// The listener reads this while it handles OK, which happens before the button's own onClick
// clears the fields.
ImageAttribution AttributionComponent::getAttribution() const
{
    return { attributionField.getText(), linkField.getText() };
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
    attributionField.getEditor()->clear();
    linkField.getEditor()->clear();
}

void AttributionComponent::visibilityChanged()
{
    // The visible centre may have moved while the overlay was hidden, so showing it lays it out
    // again at once.
    resized();
}

void AttributionComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha ((juce::uint8) 127));

    const auto centre = getVisibleCentre();

    if (centre != laidOutCentre)
        resized();

    g.setColour (juce::Colours::white);
    // With a centre of (500, 400), the box spans x 275 to 725 and y 250 to 550, and the buttons
    // end at y 525, inside it.
    g.fillRoundedRectangle ((float) (centre.x - 225), (float) (centre.y - 150), 450.0f, 300.0f, 30.0f);
}

void AttributionComponent::resized()
{
    repaint();

    const auto centre = getVisibleCentre();
    // The centre is recorded so that paint lays the overlay out again only when the centre
    // differs.
    laidOutCentre = centre;

    const auto cx = centre.x;
    const auto cy = centre.y;

    titleLabel.setBounds (cx - 220, cy - 125, 440, 75);
    attributionField.setBounds (cx - 210, cy - 40, 420, 30);
    linkField.setBounds (cx - 210, cy + 10, 420, 30);
    okButton.setBounds (cx - 145, cy + 75, 100, 50);
    cancelButton.setBounds (cx + 45, cy + 75, 100, 50);
}
