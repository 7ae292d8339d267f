/*
 * Owns the row buttons and their close icons, which are paired by index. resized stacks the rows
 * at rowHeight each and puts icon i at the left of row i, at most 20 wide. clear deletes both
 * arrays.
 */
#include "look/ButtonList.h"

#include "look/VellumArtwork.h"

ButtonList::ButtonList() = default;

ButtonList::~ButtonList()
{
    clear();
}

void ButtonList::addButton (juce::Button* rowButton)
{
    buttons.add (rowButton);
    addAndMakeVisible (rowButton);
}

void ButtonList::addCloseButton (juce::Button::Listener* listener)
{
    auto* closeButton = closeButtons.add (new SvgButton (VellumArtwork::closeIconSvg (0.3f),
                                                         VellumArtwork::closeIconSvg (0.2f),
                                                         VellumArtwork::closeIconSvg (0.6f),
                                                         false));
    closeButton->setComponentID ("Close");
    addAndMakeVisible (closeButton);

    if (listener != nullptr)
        closeButton->addListener (listener);
}

void ButtonList::clear()
{
    buttons.clear();
    closeButtons.clear();
}

void ButtonList::resized()
{
    const auto w = getWidth();
    auto remaining = getHeight();
    auto y = 0;

    for (int i = 0; i < buttons.size(); ++i)
    {
        // Rows beyond the current height get height 0 until setSize below grows the list; a list
        // 30 high with three rows gives 20, 10 and 0.
        const auto h = juce::jmax (0, juce::jmin (remaining, rowHeight));
        buttons[i]->setBounds (0, y, w, h);

        // A row without a close icon at its index gets none.
        if (i < closeButtons.size())
            closeButtons[i]->setBounds (0, y, juce::jmin (w, 20), h);

        y += h;
        remaining -= h;
    }

    // Growing to fit the rows re-enters resized once with room for all.
    setSize (w, rowHeight * buttons.size());
}
