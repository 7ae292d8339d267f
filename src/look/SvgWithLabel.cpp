/*
 * Joins an SVG icon and a caption label into one clickable widget. The constructor adds mouse
 * listeners so that the pointer and presses over both children reach the icon and this component,
 * and the destructor removes them again. resized splits the width between the icon and the
 * caption.
 */
#include "look/SvgWithLabel.h"

SvgWithLabel::SvgWithLabel (const juce::String& captionText, const juce::String& normalSvg,
                            const juce::String& overSvg, const juce::String& downSvg, int iconWidthToUse)
    : icon (normalSvg, overSvg, downSvg, false),
      caption (captionText, false),
      iconWidth (iconWidthToUse)
{
    addAndMakeVisible (icon);
    addAndMakeVisible (caption);

    // The icon follows the pointer over the caption too, and a press on either
    // child reaches mouseDown here.
    addMouseListener (&icon, true);
    addMouseListener (this, true);
}

SvgWithLabel::~SvgWithLabel()
{
    // Undoes both registrations made in the constructor.
    removeMouseListener (&icon);
    removeMouseListener (this);
}

void SvgWithLabel::mouseEnter (const juce::MouseEvent&)
{
    // The caption's text becomes this component's label text colour at alpha 127 of 255, about
    // half strength; mouseExit gives it back at full strength.
    caption.setColour (juce::Label::textColourId, findColour (juce::Label::textColourId).withAlpha ((juce::uint8) 127));
}

void SvgWithLabel::mouseExit (const juce::MouseEvent&)
{
    caption.setColour (juce::Label::textColourId, findColour (juce::Label::textColourId));
}

void SvgWithLabel::mouseDown (const juce::MouseEvent&)
{
    // While onClick is unset, a press does nothing.
    if (onClick != nullptr)
        onClick();
}

void SvgWithLabel::resized()
{
    // The icon gets at most iconWidth and the caption gets the rest. A width of 200 with iconWidth
    // 40 gives the icon 0 to 40 and the caption 40 to 200; a width of 30 gives all 30 to the icon
    // and a zero-width caption.
    const auto w = juce::jmin (getWidth(), iconWidth);
    icon.setBounds (0, 0, w, getHeight());
    caption.setBounds (w, 0, getWidth() - w, getHeight());
}
