#pragma once

#include "look/LightTheme.h"
#include "look/SvgButton.h"

#include <memory>

/** What the rows of the two published lists share: an icon, a few texts side
    by side and an action box at the right end, on a row that is shaded or
    not. The action box acts like a menu: after every choice it shows nothing
    selected again, so the same action can be chosen twice in a row.

    A list keeps only as many rows as it can show and hands each one the
    entry that scrolled under it, so a row shows one entry after another. */
class EntryRow : public juce::Component
{
public:
    /** The look of the rows: Montserrat SemiBold for their texts, transparent
        text buttons; everything else as the light theme has it. All rows of
        the program share one. */
    class RowTheme : public LightTheme
    {
    public:
        RowTheme();

        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        juce::Font getLabelFont (juce::Label&) override;
    };

    /** The base of the rows' action boxes: a menu of actions, which acts on
        a choice made in its list (opened by a click or Return), never on an
        arrow key, which would otherwise choose the next action at once. */
    class ActionsMenu : public juce::ComboBox
    {
    public:
        ActionsMenu() = default;

        bool keyPressed (const juce::KeyPress& key) override;
        bool keyStateChanged (bool isKeyDown) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionsMenu)
    };

    ~EntryRow() override;

    /** The box whose choices are the actions on this row's entry. */
    juce::ComboBox& getActionsBox() noexcept { return *actionsBox; }

    /** The row's texts, in the order they were added. */
    const juce::OwnedArray<juce::Label>& getLabels() const noexcept { return labels; }

    bool isShaded() const noexcept { return shaded; }

    /** Shows an entry of the list: its place in the list, its service id (the
        row's component ID), its name (a release's hashid) and its texts, one
        to a label in order. */
    void showEntry (int index, const juce::String& entryId, const juce::String& name, const juce::StringArray& texts);

    /** The place in its list of the entry shown; -1 while the row shows none. */
    int getIndex() const noexcept { return index; }

    /** Lets the row go: it shows no entry until it is given another. */
    void release();

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    /** gapBeforeTexts: the room between the icon and the first text. */
    EntryRow (std::unique_ptr<juce::ComboBox> box,
              const juce::String& iconSvg,
              bool isShaded,
              int gapBeforeTexts);

    /** Appends a text to the row; it is not editable. */
    juce::Label& addRowLabel (const juce::String& text);

private:
    std::unique_ptr<juce::ComboBox> actionsBox;
    juce::OwnedArray<juce::Label> labels;
    SvgButton icon;
    juce::SharedResourcePointer<RowTheme> theme;
    bool shaded;
    const int gapBeforeTexts;
    int index = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EntryRow)
};
