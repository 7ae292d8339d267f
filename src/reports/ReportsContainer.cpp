/*
 * Lays out the "Export PDF" page: a grey page with the white content panel inset 50 pixels on
 * every side, under a theme that sets Montserrat SemiBold at 18 for labels and plain text buttons.
 */
#include "reports/ReportsContainer.h"

#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

juce::Font ReportsContainer::ReportsTheme::getTextButtonFont (juce::TextButton& button, int)
{
    if (isColourButton (button))
        return getColourButtonFont();

    return getMontserratSemiBoldFont().withHeight (18.0f);
}

juce::Font ReportsContainer::ReportsTheme::getLabelFont (juce::Label&)
{
    return getMontserratSemiBoldFont().withHeight (18.0f);
}

//==============================================================================
ReportsContainer::ReportsContainer()
{
    setComponentID ("Export PDF");
    setLookAndFeel (&theme);
    addAndMakeVisible (content);
}

ReportsContainer::~ReportsContainer()
{
    setLookAndFeel (nullptr);
}

void ReportsContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

void ReportsContainer::resized()
{
    const auto needed = content.getNeededHeight();

    // The page grows and never shrinks here; with 3 rows the content needs 50 * 3 + 150 = 300, so
    // a page under 400 high becomes 400.
    if (getHeight() < needed + 100)
        setSize (getWidth(), needed + 100);

    content.setBounds (50, 50, juce::jmax (0, getWidth() - 100), needed);
}
