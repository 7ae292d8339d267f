#include "editor/ParticipantContainerHeader.h"
#include "look/ThemePalette.h"

ParticipantContainerHeader::ParticipantContainerHeader()
{
    addParticipantControl.setComponentID ("Add Participant");
    importParticipantsControl.setComponentID ("Import Participants");
    addAndMakeVisible (addParticipantControl);
    addAndMakeVisible (importParticipantsControl);
}

ParticipantContainerHeader::~ParticipantContainerHeader() = default;

void ParticipantContainerHeader::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::pageGrey());
}

void ParticipantContainerHeader::resized()
{
    const auto available = juce::jmax (0, getWidth() - 40);
    const auto width = juce::jmin (available / 2, 200);
    const auto height = juce::jmax (0, getHeight() - 40);
    importParticipantsControl.setBounds (20 + available - width, 20, width, height);
    addParticipantControl.setBounds (20 + available - 2 * width - 10, 20, width, height);
}
