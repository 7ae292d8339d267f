#include "reports/ReportsContainer.h"
#include "look/ThemePalette.h"

ReportsContainer::ReportsContainer()
{
    setComponentID ("Export PDF");
}

ReportsContainer::~ReportsContainer() = default;

void ReportsContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

