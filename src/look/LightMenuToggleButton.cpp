/*
 * A toggle button that keeps a selection bar along its left edge, shown only while toggled on, and
 * a caption label to its right. It uses its own LightTheme member as its look and feel and
 * detaches it in the destructor, before that member is destroyed.
 */
#include "look/LightMenuToggleButton.h"

#include "look/LightCaption.h"
#include "look/ThemePalette.h"

LightMenuToggleButton::LightMenuToggleButton (const juce::String& text)
    : juce::TextButton (juce::String())
{
    setLookAndFeel (&theme);
    addChildComponent (selectionBar);

    setUpLightCaption (caption, text, ThemePalette::text(), juce::Colours::transparentBlack);
    addAndMakeVisible (caption);

    setClickingTogglesState (true);
}

LightMenuToggleButton::~LightMenuToggleButton()
{
    setLookAndFeel (nullptr);
}

void LightMenuToggleButton::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // This leaves a one-pixel margin at the top and bottom, which shrinks when the height is under
    // 2. For h=1, t=1 and b=0, so the bar's height is 0.
    const auto t = juce::jmin (h, 1);
    const auto b = juce::jmin (h - t, 1);
    const auto barWidth = juce::jmin (w, 10);

    selectionBar.setBounds (0, t, barWidth, h - t - b);

    // Narrower than 25 pixels leaves no room for the caption.
    const auto c = juce::jmax (0, juce::jmin (w - barWidth, w - 25));
    caption.setBounds (w - c, t, c, h - t - b);
}

void LightMenuToggleButton::buttonStateChanged()
{
    selectionBar.setVisible (getToggleState());
}
