#include "publishing/RecompilationsContainer.h"
#include "look/ThemePalette.h"

RecompilationsContainer::RecompilationsContainer()
{
    setComponentID ("Recompilations");
}

RecompilationsContainer::~RecompilationsContainer() = default;

void RecompilationsContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

