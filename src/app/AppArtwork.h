#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The header's own picture, drawn here as a small SVG document; the logos
    and icons shared with other places are in VellumArtwork. */
namespace AppArtwork
{
    /** The header's rename picture, a pencil of 44 by 44 pixels. */
    juce::Image createPencilImage();
}
