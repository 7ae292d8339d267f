#include "app/LoginContainer.h"

LoginContainer::LoginContainer (Listener* ownerToTell)
    : owner (ownerToTell)
{
    setOpaque (false);
}

LoginContainer::~LoginContainer() = default;

void LoginContainer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xd9000000));
}
