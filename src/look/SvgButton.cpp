/*
 * Builds icon buttons from SVG text and can pass their focus changes up to the parent. The
 * constructor parses the three texts into drawables and gives them to the framework button. When
 * forwardFocus is set, each focus override tells the parent first and then does the button's own
 * handling.
 */
#include "look/SvgButton.h"

// Two stages can fail: parseXML gives nothing for text that is not XML, and createFromSVG gives
// null for XML that is not SVG.
std::unique_ptr<juce::Drawable> createDrawableFromSvg (const juce::String& svgText)
{
    if (auto xml = juce::parseXML (svgText))
        return juce::Drawable::createFromSVG (*xml);

    return nullptr;
}

SvgButton::SvgButton (const juce::String& normalSvg, const juce::String& overSvg, const juce::String& downSvg,
                      bool shouldForwardFocus)
    : juce::DrawableButton (juce::String(), juce::DrawableButton::ImageFitted),
      forwardFocus (shouldForwardFocus)
{
    const auto normal = createDrawableFromSvg (normalSvg);
    const auto over = createDrawableFromSvg (overSvg);
    const auto down = createDrawableFromSvg (downSvg);

    // The framework button keeps its own copies of the images, so the three local drawables can be
    // freed when the constructor returns.
    setImages (normal.get(), over.get(), down.get());
}

void SvgButton::focusGained (FocusChangeType cause)
{
    // The parent's handler is called directly, so the parent reacts as if it had focus while
    // keyboard focus stays on the button.
    if (forwardFocus)
        if (auto* parent = getParentComponent())
            parent->focusGained (cause);

    juce::DrawableButton::focusGained (cause);
}

void SvgButton::focusLost (FocusChangeType cause)
{
    if (forwardFocus)
        if (auto* parent = getParentComponent())
            parent->focusLost (cause);

    juce::DrawableButton::focusLost (cause);
}
