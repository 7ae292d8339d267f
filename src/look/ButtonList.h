#pragma once

#include "look/SvgButton.h"

/** A vertical list of row buttons, each with a small close icon at its left
    edge (the editor's list of loaded files). The owner creates each row
    button, registers the list and itself as its listeners, appends it with
    addButton (or to getButtons() and as a child itself), then calls
    addCloseButton and lays the list out; the list sets its own height. */
class ButtonList : public juce::Component,
                   public juce::Button::Listener
{
public:
    ButtonList();
    ~ButtonList() override;

    /** Takes a row button: registers the list as its listener, appends it and
        adds it as a visible child. */
    void addButton (juce::Button* rowButton);

    /** Adds the close icon of the newest row, telling listener of its clicks. */
    void addCloseButton (juce::Button::Listener* listener);

    /** Deletes every row whose component ID is id, with its close icon. */
    void removeButton (const juce::String& id);

    /** Deletes every row and every close icon. */
    void clear();

    /** The position of the first row whose name is name, written to index
        when it is not null; false when no row has that name. */
    bool findButton (const juce::String& name, int* index) const;

    juce::OwnedArray<juce::Button>& getButtons() noexcept         { return buttons; }
    juce::OwnedArray<SvgButton>& getCloseButtons() noexcept       { return closeButtons; }
    int getNumButtons() const noexcept                            { return buttons.size(); }

    int getSelectedIndex() const noexcept                         { return selectedIndex; }
    void setSelectedIndex (int index) noexcept                    { selectedIndex = index; }

    int getRowHeight() const noexcept                             { return rowHeight; }

    void resized() override;
    void buttonClicked (juce::Button* button) override;

private:
    juce::OwnedArray<juce::Button> buttons;
    juce::OwnedArray<SvgButton> closeButtons;
    int rowHeight = 20;
    int selectedIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonList)
};
