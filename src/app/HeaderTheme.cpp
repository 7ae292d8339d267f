/*
 * Gives the header bar its look. Labels use Montserrat SemiBold at 20. Text buttons are filled
 * square through LightTheme's button colour. Typefaces, focus rings and carets come from
 * LightTheme.
 */
#include "app/HeaderTheme.h"
#include "look/EmbeddedFonts.h"
#include "look/LightTheme.h"
#include "look/ThemePalette.h"

HeaderTheme::HeaderTheme()
{
    // Alpha zero makes the base colour of text buttons fully transparent.
    setColour (juce::TextButton::buttonColourId, juce::Colour (0x00ffffff));
}

juce::Font HeaderTheme::getLabelFont (juce::Label&)
{
    return getMontserratSemiBoldFont().withHeight (20.0f);
}

void HeaderTheme::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                        bool isMouseOver, bool isButtonDown)
{
    const auto base = LightTheme::getLightButtonColour (button, backgroundColour, isMouseOver, isButtonDown);
    LightTheme::fillSquareButton (g, LightTheme::getButtonBounds (button), base, base);
}

juce::Typeface::Ptr HeaderTheme::getTypefaceForFont (const juce::Font& font)
{
    return LightTheme::findTypefaceFor (*this, font);
}

std::unique_ptr<juce::FocusOutline> HeaderTheme::createFocusOutlineForComponent (juce::Component&)
{
    return LightTheme::createFocusRing();
}

juce::CaretComponent* HeaderTheme::createCaretComponent (juce::Component* keyFocusOwner)
{
    return LightTheme::createRestingCaret (keyFocusOwner);
}
