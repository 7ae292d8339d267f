#include "publishing/TermsComponent.h"

#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

#include "VellumBinaryData.h"

TermsComponent::TermsComponent (juce::Button::Listener* consentListener)
{
    for (auto* toggle : { &termsToggle, &thirdPartiesToggle, &consentToggle })
    {
        toggle->setComponentID (toggle->getButtonText());
        toggle->setClickingTogglesState (true);
        toggle->addListener (consentListener);
        addAndMakeVisible (toggle);
    }

    termsText.setReadOnly (true);
    termsText.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    termsText.setJustification (juce::Justification::centredLeft);
    termsText.setText (juce::String::fromUTF8 (VellumBinaryData::TermsOfUse_txt, VellumBinaryData::TermsOfUse_txtSize),
                       juce::dontSendNotification);
    termsText.setComponentID ("Vellum Terms");
    addAndMakeVisible (termsText);
}

bool TermsComponent::allConsentsGiven() const
{
    return termsToggle.getToggleState() && thirdPartiesToggle.getToggleState() && consentToggle.getToggleState();
}

void TermsComponent::withdrawConsents()
{
    for (auto* toggle : { &termsToggle, &thirdPartiesToggle, &consentToggle })
        toggle->setToggleState (false, juce::dontSendNotification);
}

void TermsComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.setColour (ThemePalette::frameGrey());
    g.drawRect (getLocalBounds(), 1);

    g.setFont (getMontserratBoldFont().withHeight (18.0f));
    g.drawText ("Vellum Terms", 50, 25, getWidth() - 100, getHeight() - 50, juce::Justification::topLeft, false);
}

void TermsComponent::resized()
{
    const auto a = getWidth() - 100;
    const auto b = getHeight() - 50 - juce::jmin (getHeight() - 50, 95);

    termsText.setBounds (50, 25, a, b - juce::jmin (b, 10));
    termsToggle.setBounds (50, b + 25, a, 25);
    thirdPartiesToggle.setBounds (50, b + 55, a, 35);
    consentToggle.setBounds (50, b + 95, a, 25);
}
