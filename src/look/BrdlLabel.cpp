#include "look/BrdlLabel.h"

//==============================================================================
BrdlLabel::RequiredLabel::RequiredLabel()
    : juce::Label ("Required Label", "*")
{
    setJustificationType (juce::Justification::centredLeft);
    setColour (juce::Label::textColourId, juce::Colours::red);
    setColour (juce::Label::backgroundColourId, juce::Colours::transparentWhite);
}

//==============================================================================
BrdlLabel::BrdlLabel()
{
    initialise (false);
}

BrdlLabel::BrdlLabel (const juce::String& text, bool isRequired)
    : juce::Label (text, text)
{
    initialise (isRequired);
}

void BrdlLabel::initialise (bool isRequired)
{
    setJustificationType (juce::Justification::centredLeft);
    setEditable (false, false, false);
    addChildComponent (requiredMark);
    requiredMark.setVisible (isRequired);
}

void BrdlLabel::setRequired (bool shouldBeRequired)
{
    requiredMark.setVisible (shouldBeRequired);
}

bool BrdlLabel::isRequired() const
{
    return requiredMark.isVisible();
}

void BrdlLabel::resized()
{
    // The mark follows the label's own font, even where a theme draws the
    // text in another one.
    const auto textWidth = (int) std::ceil (getFont().getStringWidthFloat (getText()));
    const auto x = juce::jmin (getWidth(), textWidth + 5);
    requiredMark.setBounds (x, 0, getWidth() - x, getHeight());
}

juce::TextEditor* BrdlLabel::createEditorComponent()
{
    // The framework's editor already takes the label font of the look and
    // feel, every colour set on the label and the three editing colours.
    auto* editor = juce::Label::createEditorComponent();
    editor->setMultiLine (false);
    return editor;
}
