#include "app/SettingsContainer.h"
#include "look/ThemePalette.h"

SettingsContainer::SettingsContainer()
{
    setComponentID ("Settings");
}

SettingsContainer::~SettingsContainer() = default;

void SettingsContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

