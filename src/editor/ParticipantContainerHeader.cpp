/*
 * Draws a white strip with a one-pixel grey border and holds two icon-and-label controls whose IDs
 * match their captions. Both controls sit against the right edge inside a 20-pixel margin.
 */
#include "editor/ParticipantContainerHeader.h"
#include "look/ThemePalette.h"
#include "look/VellumArtwork.h"

ParticipantContainerHeader::ParticipantContainerHeader()
    : addParticipantControl ("Add Participant", VellumArtwork::addIconSvg (1.0f), VellumArtwork::addIconSvg (0.6f),
                             VellumArtwork::addIconSvg (1.0f), 50),
      importParticipantsControl ("Import Participants", VellumArtwork::addIconSvg (1.0f),
                                 VellumArtwork::addIconSvg (0.6f), VellumArtwork::addIconSvg (1.0f), 50)
{
    addParticipantControl.setComponentID ("Add Participant");
    importParticipantsControl.setComponentID ("Import Participants");
    addAndMakeVisible (addParticipantControl);
    addAndMakeVisible (importParticipantsControl);
}

ParticipantContainerHeader::~ParticipantContainerHeader() = default;

void ParticipantContainerHeader::paint (juce::Graphics& g)
{
    g.fillAll (ThemePalette::white());
    g.setColour (ThemePalette::pageGrey());
    g.drawRect (getLocalBounds(), 1);
}

void ParticipantContainerHeader::resized()
{
    // Add Participant sits at the right edge and Import Participants to its left, and Import
    // shrinks first when space is short. For example, a 500-wide strip gives available 460: Add is
    // 210 wide at x 270, and Import is 200 wide at x 60.
    const auto available = juce::jmax (0, getWidth() - 40);
    const auto addWidth = juce::jmin (available, 210);
    const auto importWidth = juce::jmin (available - addWidth, 200);
    const auto height = juce::jmax (0, getHeight() - 40);

    addParticipantControl.setBounds (20 + available - addWidth, 20, addWidth, height);
    importParticipantsControl.setBounds (20 + available - addWidth - importWidth, 20, importWidth, height);
}
