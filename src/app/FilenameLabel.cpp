/*
 * Builds the header's name area, with a pencil image button at the right and the file-name label
 * filling the rest, and offers a helper that reduces a path to the name it shows.
 */
#include "app/FilenameLabel.h"
#include "look/VellumArtwork.h"

FilenameLabel::FilenameLabel()
{
    const auto pencil = VellumArtwork::renderImage (VellumArtwork::pencilSvg(), 44, 44);
    // The pencil is rendered at 44 by 44 and rescaled to the button, keeping its proportions; it
    // shows at half opacity while the pointer is over it.
    renameButton.setImages (false, true, true,
                            pencil, 1.0f, juce::Colours::transparentBlack,
                            pencil, 0.5f, juce::Colours::transparentBlack,
                            pencil, 1.0f, juce::Colours::transparentBlack);
    renameButton.setComponentID ("Rename");
    renameButton.setTooltip ("Rename File");
    fileNameLabel.setComponentID ("File Name");

    addAndMakeVisible (renameButton);
    addAndMakeVisible (fileNameLabel);
}

FilenameLabel::~FilenameLabel() = default;

void FilenameLabel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The button keeps at most the right 20 pixels.
    renameButton.setBounds (w - juce::jmin (w, 20), 0, juce::jmin (w, 20), h);
    fileNameLabel.setBounds (0, 0, w - 20, h);
}

juce::String FilenameLabel::baseNameOf (const juce::String& path)
{
    const auto name = path.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);
    const auto lastDot = name.lastIndexOfChar ('.');
    // For example "docs/report.final.pdf" gives "report.final", and ".rin" has its dot at 0, so it
    // stays whole.
    return lastDot > 0 ? name.substring (0, lastDot) : name;
}
