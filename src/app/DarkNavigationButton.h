#pragma once

#include "look/ButtonSelectionOverlay.h"
#include "look/DarkTheme.h"

/** One button of the dark navigation column: its text is drawn by a child
    label left-aligned after a 25-pixel gap, and a narrow bar on its left edge
    marks the page that is shown. Selectable buttons form one radio group, so
    exactly one page button is on at a time. */
class DarkNavigationButton final : public juce::TextButton
{
public:
    DarkNavigationButton (const juce::String& text, bool isSelectable);
    ~DarkNavigationButton() override;

    void resized() override;
    void buttonStateChanged() override;

    /** The text the user reads on the button. */
    juce::String getLabelText() const { return label.getText(); }

    /** True while the selection bar is shown. */
    bool isSelectionBarVisible() const { return selectionBar.isVisible(); }

    static constexpr int radioGroup = 2080;

private:
    DarkTheme theme;
    juce::Label label;
    ButtonSelectionOverlay selectionBar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DarkNavigationButton)
};
