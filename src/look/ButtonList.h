#pragma once

#include "look/SvgButton.h"

/** A vertical list of row buttons, each with a small close icon at its left
    edge (the editor's list of loaded files). The owner creates each row
    button, registers itself as its listener, appends it with addButton,
    then calls addCloseButton and lays the list out; the list sets its own
    height. */
class ButtonList : public juce::Component
{
public:
    ButtonList();
    ~ButtonList() override;

    /** Takes a row button: appends it and adds it as a visible child. */
    void addButton (juce::Button* rowButton);

    /** Adds the close icon of the newest row, telling listener of its clicks. */
    void addCloseButton (juce::Button::Listener* listener);

    /** Deletes every row and every close icon. */
    void clear();

    juce::OwnedArray<juce::Button>& getButtons() noexcept         { return buttons; }
    juce::OwnedArray<SvgButton>& getCloseButtons() noexcept       { return closeButtons; }
    int getNumButtons() const noexcept                            { return buttons.size(); }

    int getRowHeight() const noexcept                             { return rowHeight; }

    void resized() override;

private:
    juce::OwnedArray<juce::Button> buttons;
    juce::OwnedArray<SvgButton> closeButtons;
    int rowHeight = 20;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonList)
};
