#pragma once

#include "look/LightTheme.h"
#include "look/SvgButton.h"

#include <memory>

/** What the rows of the two published lists share: an icon, a few texts side
    by side and an action box at the right end, on a row that is shaded or
    not. The action box acts like a menu: after every choice it shows nothing
    selected again, so the same action can be chosen twice in a row. */
class EntryRow : public juce::Component
{
public:
    /** The look of the rows: Montserrat SemiBold for their texts, transparent
        text buttons; everything else as the light theme has it. */
    class RowTheme : public LightTheme
    {
    public:
        RowTheme();

        juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
        juce::Font getLabelFont (juce::Label&) override;
    };

    ~EntryRow() override;

    /** The box whose choices are the actions on this row's entry. */
    juce::ComboBox& getActionsBox() noexcept { return *actionsBox; }

    /** The row's texts, in the order they were added. */
    const juce::OwnedArray<juce::Label>& getLabels() const noexcept { return labels; }

    bool isShaded() const noexcept { return shaded; }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    /** gapBeforeTexts: the room between the icon and the first text. */
    EntryRow (std::unique_ptr<juce::ComboBox> box,
              const juce::String& iconSvg,
              std::unique_ptr<RowTheme> rowTheme,
              bool isShaded,
              int gapBeforeTexts);

    /** Appends a text to the row; it is not editable. */
    juce::Label& addRowLabel (const juce::String& text);

private:
    std::unique_ptr<juce::ComboBox> actionsBox;
    juce::OwnedArray<juce::Label> labels;
    SvgButton icon;
    std::unique_ptr<RowTheme> theme;
    bool shaded;
    const int gapBeforeTexts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EntryRow)
};
