#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The common ground of the header, login and settings looks: the light
    colour scheme with the program's embedded faces, and the toggle drawn as a
    tick box followed by its caption. */
class AppTheme : public juce::LookAndFeel_V4
{
public:
    AppTheme();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

protected:
    /** A tick box 1.1 times the caption's height, then the caption in the
        given font, centred on the left. */
    void drawToggleWithCaption (juce::Graphics&, juce::ToggleButton&, const juce::Font& captionFont,
                                bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown);
};
