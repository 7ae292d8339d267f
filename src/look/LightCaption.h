#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Sets up the caption label of a light button: text centred-left in the
    given colours, and no mouse handling, so clicks reach the button. */
void setUpLightCaption (juce::Label& caption, const juce::String& text, juce::Colour textColour,
                        juce::Colour backgroundColour);
