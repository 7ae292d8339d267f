#include "look/ButtonList.h"

#include "look/VellumArtwork.h"

ButtonList::ButtonList() = default;

ButtonList::~ButtonList()
{
    clear();
}

void ButtonList::addButton (juce::Button* rowButton)
{
    rowButton->addListener (this);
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

void ButtonList::removeButton (const juce::String& id)
{
    for (int i = buttons.size(); --i >= 0;)
    {
        if (buttons[i]->getComponentID() != id)
            continue;

        buttons.remove (i);

        if (juce::isPositiveAndBelow (i, closeButtons.size()))
            closeButtons.remove (i);
    }

    resized();
}

void ButtonList::clear()
{
    buttons.clear();
    closeButtons.clear();
}

bool ButtonList::findButton (const juce::String& name, int* index) const
{
    for (int i = 0; i < buttons.size(); ++i)
    {
        if (buttons[i]->getName() == name)
        {
            if (index != nullptr)
                *index = i;

            return true;
        }
    }

    return false;
}

void ButtonList::buttonClicked (juce::Button* button)
{
    const auto index = buttons.indexOf (button);

    if (index >= 0)
        selectedIndex = index;
}

void ButtonList::resized()
{
    const auto w = getWidth();
    auto remaining = getHeight();
    auto y = 0;

    for (int i = 0; i < buttons.size(); ++i)
    {
        const auto h = juce::jmax (0, juce::jmin (remaining, rowHeight));
        buttons[i]->setBounds (0, y, w, h);

        if (i < closeButtons.size())
            closeButtons[i]->setBounds (0, y, juce::jmin (w, 20), h);

        y += h;
        remaining -= h;
    }

    // Growing to fit the rows re-enters resized once with room for all.
    setSize (w, rowHeight * buttons.size());
}
