#pragma once

#include "look/BrdlLabel.h"
#include "look/ButtonSelectionOverlay.h"
#include "look/LightTheme.h"

/** A flat menu button that shows a blue bar at its left edge while it is
    toggled on; its caption starts at least 25 pixels from the left. */
class LightMenuToggleButton : public juce::TextButton
{
public:
    explicit LightMenuToggleButton (const juce::String& text);
    ~LightMenuToggleButton() override;

    BrdlLabel& getCaption() noexcept                     { return caption; }
    ButtonSelectionOverlay& getSelectionBar() noexcept   { return selectionBar; }

    void resized() override;
    void buttonStateChanged() override;

private:
    ButtonSelectionOverlay selectionBar;
    BrdlLabel caption;
    LightTheme theme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LightMenuToggleButton)
};
