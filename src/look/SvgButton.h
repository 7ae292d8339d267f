#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** A drawable made from SVG text, or nullptr when the text is not XML. */
std::unique_ptr<juce::Drawable> createDrawableFromSvg (const juce::String& svgText);

/** An icon button drawn from three SVG texts: normal, under the mouse and
    pressed. With forwardFocus set, focus on the button counts as focus on its
    parent (the step buttons of a number editor, say). A text that does not
    parse leaves its image empty. */
class SvgButton : public juce::DrawableButton
{
public:
    SvgButton (const juce::String& normalSvg, const juce::String& overSvg, const juce::String& downSvg,
               bool forwardFocus);

    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;

private:
    bool forwardFocus;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgButton)
};
