/*
 * Sets the dark look's colours and Montserrat as its default sans-serif face. It hands typeface
 * lookup, button bounds and base colour, square filling, the focus ring and the caret to
 * LightTheme's static helpers. Labels are drawn through DisplayText, and only fonts and hover or
 * press shading are decided here.
 */
#include "look/DarkTheme.h"
#include "look/DisplayText.h"
#include "look/LightTheme.h"

#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

DarkTheme::DarkTheme()
{
    setColour (juce::TextButton::buttonColourId, ThemePalette::dark());
    setColour (juce::TextButton::buttonOnColourId, ThemePalette::darkOn());
    setColour (juce::TextButton::textColourOffId, ThemePalette::offWhite());
    setColour (juce::TextButton::textColourOnId, ThemePalette::offWhite());
    setColour (juce::Label::backgroundColourId, ThemePalette::dark());
    setColour (juce::Label::textColourId, ThemePalette::darkLabelText());
    setColour (juce::TextEditor::backgroundColourId, ThemePalette::white());
    setColour (juce::TextEditor::textColourId, ThemePalette::text());

    // Names Montserrat as the face that a font asking for the default sans-serif family is to get.
    setDefaultSansSerifTypefaceName ("Montserrat");
}

juce::Typeface::Ptr DarkTheme::getTypefaceForFont (const juce::Font& font)
{
    return LightTheme::findTypefaceFor (*this, font);
}

void DarkTheme::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                      bool isMouseOver, bool isButtonDown)
{
    const auto bounds = LightTheme::getButtonBounds (button);
    auto base = LightTheme::getButtonBaseColour (button, backgroundColour);

    // Hover and press both shift the base colour by contrasting (0.2f), toward whichever of
    // lighter or darker stands out more.
    if (isButtonDown || isMouseOver)
        base = base.contrasting (0.2f);

    if (isButtonDown)
    {
        g.setColour (ThemePalette::accent());
        g.drawRect (bounds, 1.0f);
    }

    LightTheme::fillSquareButton (g, bounds, base, ThemePalette::dark());
}

juce::Font DarkTheme::getTextButtonFont (juce::TextButton&, int)
{
    return getMontserratRegularFont().withHeight (18.0f);
}

juce::Font DarkTheme::getLabelFont (juce::Label&)
{
    return getMontserratSemiBoldFont().withHeight (20.0f);
}

std::unique_ptr<juce::FocusOutline> DarkTheme::createFocusOutlineForComponent (juce::Component&)
{
    return LightTheme::createFocusRing();
}

juce::CaretComponent* DarkTheme::createCaretComponent (juce::Component* keyFocusOwner)
{
    return LightTheme::createRestingCaret (keyFocusOwner);
}

void DarkTheme::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Labels go through DisplayText, so a text over maxShownLength characters is drawn cut instead
    // of laid out whole.
    DisplayText::drawLabel (*this, g, label);
}
