#pragma once

#include "look/BrdlComponent.h"
#include "look/BrdlLabel.h"
#include "look/SvgButton.h"

#include <functional>

/** An icon with a caption beside it that acts as one button ("Add Track",
    say): the icon reacts to the pointer anywhere over the widget, the caption
    fades while the pointer is over it, and a press anywhere calls onClick. */
class SvgWithLabel : public BrdlComponent
{
public:
    SvgWithLabel (const juce::String& captionText, const juce::String& normalSvg, const juce::String& overSvg,
                  const juce::String& downSvg, int iconWidth);
    ~SvgWithLabel() override;

    /** Called on every press on the widget. */
    std::function<void()> onClick;

    SvgButton& getIcon() noexcept       { return icon; }
    BrdlLabel& getCaption() noexcept    { return caption; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

private:
    SvgButton icon;
    BrdlLabel caption;
    int iconWidth;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgWithLabel)
};
