/*
 * Paints the login card: a white rounded rectangle, with the SVG logo centred near the top when it
 * could be made.
 */
#include "app/LoginFormBase.h"
#include "look/SvgButton.h"
#include "look/ThemePalette.h"
#include "look/VellumArtwork.h"

LoginFormBase::LoginFormBase()
    : logo (createDrawableFromSvg (VellumArtwork::loginLogoSvg()))
{
}

LoginFormBase::~LoginFormBase() = default;

void LoginFormBase::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (ThemePalette::white());
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 30.0f);

    if (logo != nullptr)
    {
        // The logo band is 60 in and at most 80 high: h 400 gives 80, h 150 gives 30, h 120 or
        // less 0.
        const juce::Rectangle<int> logoArea (60, 60, juce::jmax (0, w - 120), juce::jmax (0, juce::jmin (h, 200) - 120));
        logo->drawWithin (g, logoArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}
