/*
 * Lays out the settings page, with the profiles box above the default-folder box and a version
 * line centred in a bottom strip. It relays the profiles box's import notice upwards. The page
 * sets its own SettingsTheme on itself and clears it in the destructor, before the theme member is
 * destroyed.
 */
#include "app/SettingsContainer.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"
#include "ui/CommandMessages.h"

SettingsContainer::SettingsContainer()
{
    setComponentID ("Settings");
    setLookAndFeel (&theme);
    profilesBox.setComponentID ("Role Profiles");
    defaultFolderBox.setComponentID ("Default Folder");
    addAndMakeVisible (profilesBox);
    addAndMakeVisible (defaultFolderBox);
}

SettingsContainer::~SettingsContainer()
{
    setLookAndFeel (nullptr);
}

juce::String SettingsContainer::getVersionLine()
{
    return juce::String ("Vellum Publisher - Version ") + VELLUM_APP_VERSION
         + " - Free software under the GNU General Public License, version 3";
}

void SettingsContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());

    // The version line gets a strip of up to 100 px at the bottom, less on a shorter page.
    const auto m = juce::jmin (getHeight(), 100);
    g.setColour (juce::Colours::black);
    g.setFont (getMontserratRegularFont().withHeight (18.0f));
    g.drawFittedText (getVersionLine(), 0, getHeight() - m, getWidth(), m, juce::Justification::centred, 1);
}

void SettingsContainer::resized()
{
    // With height 300: b is 200, the profiles box is 125 high, the gap is 25, and the folder box
    // gets min(50, 175) = 50. A short page shrinks the folder box first, then the gap.
    const auto a = juce::jmax (0, getWidth() - 100);
    const auto b = juce::jmax (0, getHeight() - 100);
    const auto p = juce::jmin (b, 125);
    const auto g = juce::jmin (b - p, 25);

    profilesBox.setBounds (50, 50, a, p);
    defaultFolderBox.setBounds (50, 50 + p + g, a, juce::jmin (b - p - g, 175));
}

void SettingsContainer::handleCommandMessage (int commandId)
{
    // Other command IDs are dropped here and not handed to the base class.
    if (commandId != CommandMessages::profilesImported)
        return;

    if (auto* mainComponent = getViewportParent())
        mainComponent->postCommandMessage (commandId);
}

//==============================================================================
juce::Font SettingsContainer::SettingsTheme::getTextButtonFont (juce::TextButton& button, int)
{
    // Colour buttons keep their own font; every other text button uses SemiBold 18 whatever its
    // height.
    if (isColourButton (button))
        return getColourButtonFont();

    return getMontserratSemiBoldFont().withHeight (18.0f);
}
