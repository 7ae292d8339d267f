#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Reads the pictures chosen for upload: PNG and JPEG files.

    JUCE's own decoders let a damaged file take the program down (their error
    handlers return into the decoding library), so pictures are decoded here
    with the system's libpng and libjpeg, whose errors jump back out and leave
    a picture without pixels. The whole file must be there: a PNG up to its
    IEND chunk with every checksum right, a JPEG up to its end marker with
    the data of every scan whole.

    Only a regular file is read, of at most maxFileSize bytes; a picture of
    any size within it is taken. The page shows pictures as thumbnails, so
    none is held whole: a JPEG is decoded at a scale of 1/2 to 1/8 (libjpeg
    does this while decoding), a PNG one row at a time, and the rows are
    reduced into a picture of at most maxPreviewSide pixels a side as they
    come. Whatever the dimensions, memory stays bounded by a row and the
    reduced picture. The first pixel is also kept as JUCE's own loader gives
    it at full size, since the service compares the path hash made of it. */
struct PictureReader
{
    /** Far above any cover or photo, and below what the upload should carry. */
    static constexpr juce::int64 maxFileSize = 64 * 1024 * 1024;

    /** The reduced picture: the page's thumbnails are at most this high or wide. */
    static constexpr int maxPreviewSide = 256;

    /** A small file may claim a vast picture, whose rows alone would take
        minutes to inflate; a picture whose decoder would give more pixels
        than this (at the scale it is decoded at) is not decoded, and is
        refused. A quarter of a gigapixel is more than six 40-megapixel
        photos: no cover comes near it. */
    static constexpr juce::int64 maxDecodedPixels = 256 * 1000 * 1000;

    /** libjpeg keeps a progressive picture's coefficients whole: bounded too. */
    static constexpr long maxJpegDecoderMemory = 192L * 1024 * 1024;

    /** A picture as it was read. */
    struct Picture
    {
        bool opened = false;        /**< The file could be opened. */
        juce::String refusal;       /**< Why it cannot be used at all; empty when it can. */
        juce::String problem;       /**< Why the bytes decode to no picture, as a sentence; empty when they do. */
        juce::MemoryBlock bytes;    /**< The file's content when it was read. */

        /** The picture reduced to at most maxPreviewSide pixels a side (a
            smaller one whole, pixel for pixel as JUCE loads it); invalid when
            it cannot be decoded. */
        juce::Image image;

        /** Its full size, when it was decoded. */
        int width = 0;
        int height = 0;

        /** The first three bytes of the first pixel at full size, in the
            layout of the juce::Image that JUCE's loader makes of the file;
            meaningful when image is valid. */
        std::array<juce::uint8, 3> firstPixelBytes {};

        bool isRefused() const noexcept { return refusal.isNotEmpty(); }
        bool isDecoded() const noexcept { return image.isValid(); }
    };

    /** Reads and decodes a file. A file that is no picture this reader can
        decode within its limits (empty, of another kind, damaged or cut
        short, or claiming more pixels than maxDecodedPixels) is refused,
        with the reason as the user reads it. */
    static Picture read (const juce::File& file);

    /** Decodes a PNG or JPEG held in memory, reduced to at most maxSide
        pixels a side: the image is invalid when the bytes are no whole
        picture, or one too large to decode. */
    static Picture decode (const void* data, size_t size, int maxSide = maxPreviewSide);
};
