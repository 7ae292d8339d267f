#pragma once

#include <juce_graphics/juce_graphics.h>

/** Pictures of a phone camera's size and more, written row by row through
    libpng and libjpeg so that making one holds no more than a row: a smooth
    gradient with a block of firstColour in the top left corner (16 by 16
    pixels, whole blocks of the JPEG), so that the first pixel is known.
    A grain of up to noise levels either way makes the file as large as a
    real photo's; without it, the file is small and quick to make. */
namespace LargePictures
{
    inline const juce::Colour firstColour { 0xffd02030 };

    /** The colour of the gradient at a pixel, away from the corner block. */
    juce::Colour colourAt (int x, int y, int width, int height);

    /** An 8-bit RGB PNG, not interlaced; false when it could not be written. */
    bool writePng (const juce::File& file, int width, int height, int noise = 0);

    /** A baseline JPEG of quality 90; false when it could not be written. */
    bool writeJpeg (const juce::File& file, int width, int height, int noise = 0);
}
