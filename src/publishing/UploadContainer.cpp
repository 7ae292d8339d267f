#include "publishing/UploadContainer.h"
#include "look/ThemePalette.h"

UploadContainer::UploadContainer()
{
    setComponentID ("Upload Credits");
}

UploadContainer::~UploadContainer() = default;

void UploadContainer::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

