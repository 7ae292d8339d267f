#include "publishing/ToggleButtonWithLabel.h"

#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

ToggleButtonWithLabel::ToggleButtonWithLabel (const juce::String& titleToUse, const juce::String& textToUse,
                                              int toggleWidthToUse, int titleWidthToUse)
    : toggleWidth (toggleWidthToUse),
      titleWidth (titleWidthToUse),
      title (titleToUse),
      text (textToUse)
{
    toggle.setComponentID (title);
    addAndMakeVisible (toggle);
}

void ToggleButtonWithLabel::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto t = juce::jmin (w, toggleWidth);
    const auto shownTitleWidth = juce::jmin (w - t, titleWidth);

    g.setColour (isEnabled() ? juce::Colours::black : ThemePalette::frameGrey());

    g.setFont (getMontserratSemiBoldFont().withHeight (18.0f));
    g.drawText (title, t, 0, shownTitleWidth, h, juce::Justification::centredLeft, true);

    // On a narrow page the text goes on in a second line rather than being cut.
    g.setFont (getMontserratRegularFont().withHeight (16.0f));
    g.drawFittedText (text, t + shownTitleWidth, 0, w - t - shownTitleWidth, h, juce::Justification::centredLeft, 2, 1.0f);
}

void ToggleButtonWithLabel::resized()
{
    toggle.setBounds (0, 0, juce::jmin (getWidth(), toggleWidth), getHeight());
}
