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
    const auto titleFont = getMontserratSemiBoldFont().withHeight (18.0f);

    // A title that fills its width still leaves the small gap that the
    // shorter titles have before the text.
    constexpr int gapAfterTitle = 4;
    const auto titleEnd = (int) std::ceil (titleFont.getStringWidthFloat (title)) + gapAfterTitle;
    const auto shownTitleWidth = juce::jmin (w - t, juce::jmax (titleWidth, titleEnd));

    g.setColour (isEnabled() ? juce::Colours::black : ThemePalette::frameGrey());

    g.setFont (titleFont);
    g.drawText (title, t, 0, shownTitleWidth, h, juce::Justification::centredLeft, true);

    // On a narrow page the text goes on in a second line rather than being cut.
    g.setFont (getMontserratRegularFont().withHeight (16.0f));
    g.drawFittedText (text, t + shownTitleWidth, 0, w - t - shownTitleWidth, h, juce::Justification::centredLeft, 2, 1.0f);
}

void ToggleButtonWithLabel::resized()
{
    toggle.setBounds (0, 0, juce::jmin (getWidth(), toggleWidth), getHeight());
}
