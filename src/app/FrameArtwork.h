#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The frame's own pictures: the window icon and the two soft shadows along
    the header and the column. */
namespace FrameArtwork
{
    /** The 16 by 16 window icon. */
    juce::Image getWindowIcon();

    /** The shadow under the header (29 by 23) and along the right edge of the
        navigation column (30 by 136); both are stretched to their bounds. */
    juce::Image getHeaderShadow();
    juce::Image getNavigationShadow();
}
