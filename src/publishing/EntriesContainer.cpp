#include "publishing/EntriesContainer.h"
#include "look/ThemePalette.h"

EntriesContainer::EntriesContainer ()
{
    setComponentID ("Published Credits");
}

EntriesContainer::~EntriesContainer() = default;

void EntriesContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

void EntriesContainer::handleCommandMessage (int)
{
}
