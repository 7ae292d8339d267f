#pragma once

#include "look/BrdlButton.h"

/** A text button filled with one colour and framed by a 1-pixel outline of
    that colour, with either the standard dark caption or a caption colour of
    its own; pressed, it shows a more saturated form of its colour. */
class BrdlColourButton : public BrdlButton
{
public:
    /** The name is also the text that the button shows. When useDarkText is
        set the caption is the palette's text colour and textColour is not
        used. */
    BrdlColourButton (const juce::String& name, juce::Colour colour, bool useDarkText, juce::Colour textColour);

    /** The colour of the square outline, the button's own colour at first. */
    void setOutlineColour (juce::Colour colour);

    void paint (juce::Graphics& g) override;

private:
    juce::Colour outlineColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrdlColourButton)
};
