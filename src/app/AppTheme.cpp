/*
 * A LookAndFeel_V4 on the light colour scheme that uses the embedded typefaces where one fits the
 * font, and draws a toggle as a tick box followed by its caption.
 */
#include "app/AppTheme.h"
#include "look/EmbeddedFonts.h"

AppTheme::AppTheme()
    : juce::LookAndFeel_V4 (juce::LookAndFeel_V4::getLightColourScheme())
{
}

juce::Typeface::Ptr AppTheme::getTypefaceForFont (const juce::Font& font)
{
    // JUCE's own lookup is used only when no embedded face matches.
    if (auto embedded = findEmbeddedTypeface (font))
        return embedded;

    return juce::LookAndFeel_V4::getTypefaceForFont (font);
}

void AppTheme::drawToggleWithCaption (juce::Graphics& g, juce::ToggleButton& button, const juce::Font& captionFont,
                                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // For example, a 20-pixel caption font gives a 22-pixel square box, centred vertically and 4
    // pixels from the left.
    const auto tickWidth = captionFont.getHeight() * 1.1f;

    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (captionFont);

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // With that 22-pixel box the caption starts 32 pixels in, ends 2 short of the right edge and
    // is kept to one line.
    g.drawFittedText (button.getButtonText(),
                      button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickWidth) + 10).withTrimmedRight (2),
                      juce::Justification::centredLeft, 1);
}
