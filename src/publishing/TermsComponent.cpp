/*
 * Shows the bundled terms of use in a read-only editor above three consent toggles, and reports
 * whether all three are on. Every toggle shares the one listener given at construction, so each
 * click reaches it, while withdrawConsents turns them off without telling it. Layout runs from the
 * bottom up: each toggle gets the height its wrapped text needs, and the terms editor gets
 * whatever is left above them.
 */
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
    // The terms are bundled binary data decoded as UTF-8, and the editor tells no listener about
    // this first fill.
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
    // No notification goes out, so the listener never hears of this; whoever calls it must update
    // anything that depends on allConsentsGiven.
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

int TermsComponent::heightFor (const juce::ToggleButton& toggle, int width)
{
    // The toggles draw their statements in Montserrat Bold 18 right of a
    // tick box of about 17 pixels and a gap of 10.
    constexpr int textLeft = 29;
    constexpr int lineHeight = 22;

    juce::AttributedString text (toggle.getButtonText());
    text.setFont (getMontserratBoldFont().withHeight (18.0f));
    juce::TextLayout layout;
    // The wrap width leaves out the tick box and gap, and never drops below 1, so a very narrow
    // toggle still gets a positive layout width.
    layout.createLayout (text, (float) juce::jmax (1, width - textLeft));
    // A statement that wraps to two lines gets 2 × 22 + 4 = 48 pixels, one line gets 26, and 25 is
    // the floor.
    return juce::jmax (25, layout.getNumLines() * lineHeight + 4);
}

void TermsComponent::resized()
{
    // Each statement takes the lines it needs at its full size, stacked
    // above the foot of the box; the terms above them get what is left.
    constexpr int gap = 5;
    const auto a = getWidth() - 100;
    auto y = getHeight() - 25;

    // The consent statement goes lowest, then third parties, then terms.
    for (auto* toggle : { &consentToggle, &thirdPartiesToggle, &termsToggle })
    {
        const auto height = heightFor (*toggle, a);
        y -= height;
        toggle->setBounds (50, y, a, height);
        y -= gap;
    }

    // In a 275-pixel box, y starts at 250; toggles of 48, 70 and 26 pixels, each followed by a
    // 5-pixel gap, bring it to 91, leaving the terms 91 − 5 − 25 = 61 pixels.
    termsText.setBounds (50, 25, a, juce::jmax (0, y - 5 - 25));
}
