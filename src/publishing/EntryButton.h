#pragma once

#include "look/LightGreyTextButton.h"
#include "look/SvgButton.h"

/** A flat text button of an upload row with its small icon at the left. The
    icon takes no clicks: the text button covers the whole component. */
class EntryButton : public juce::Component
{
public:
    EntryButton (const juce::String& text, bool shaded, const juce::String& iconSvg);

    /** The clickable part; its component id is the text it shows. */
    juce::Button& getButton() noexcept { return textButton; }

    void resized() override;

private:
    SvgButton icon;
    LightGreyTextButton textButton { {} };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EntryButton)
};
