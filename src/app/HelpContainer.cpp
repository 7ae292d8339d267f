#include "app/HelpContainer.h"
#include "look/ThemePalette.h"

HelpContainer::HelpContainer()
{
    setComponentID ("Help");
}

HelpContainer::~HelpContainer() = default;

void HelpContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

