#include "look/DisplayText.h"

namespace DisplayText
{
    namespace
    {
        // Where the shown part of the text ends: its end, or the first
        // character beyond maxShownLength. Counted as it goes, so a text of
        // megabytes costs no more than a short one.
        juce::String::CharPointerType endOfShownPart (const juce::String& text)
        {
            auto end = text.getCharPointer();

            for (int i = 0; i < maxShownLength && ! end.isEmpty(); ++i)
                ++end;

            return end;
        }
    }

    bool isTooLongToShow (const juce::String& text)
    {
        return ! endOfShownPart (text).isEmpty();
    }

    juce::String bounded (const juce::String& text)
    {
        const auto end = endOfShownPart (text);

        if (end.isEmpty())
            return text;

        return juce::String (text.getCharPointer(), end) + juce::String::charToString (0x2026);
    }

    void drawLabel (juce::LookAndFeel_V2& look, juce::Graphics& g, juce::Label& label)
    {
        const auto text = label.getText();

        if (! isTooLongToShow (text) || label.isBeingEdited())
        {
            look.juce::LookAndFeel_V2::drawLabel (g, label);
            return;
        }

        // JUCE's own drawing, with the text cut.
        g.fillAll (label.findColour (juce::Label::backgroundColourId));

        const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = look.getLabelFont (label);
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        const auto textArea = look.getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        g.drawFittedText (bounded (text), textArea, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
        g.drawRect (label.getLocalBounds());
    }
}
