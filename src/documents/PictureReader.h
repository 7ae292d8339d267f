#pragma once

#include <juce_graphics/juce_graphics.h>

/** Reads the pictures chosen for upload: PNG and JPEG files.

    JUCE's own decoders let a damaged file take the program down (their error
    handlers return into the decoding library), so pictures are decoded here
    with the system's libpng and libjpeg, whose errors jump back out and leave
    a picture without pixels. The whole file must be there: a PNG up to its
    IEND chunk with every checksum right, a JPEG up to its end marker.

    Only a regular file is read, of at most maxFileSize bytes, and its
    dimensions are read before any pixel: a picture larger than maxSide or
    maxPixels is refused with a reason, so that no file, however it lies,
    makes the program hold more than a bounded amount of memory. The pixels
    come out as JUCE's own loader gives them, so the hash of the first pixel
    stays what it was for every picture that JUCE could decode. */
struct PictureReader
{
    /** Far above any cover or photo, and below what the upload should carry. */
    static constexpr juce::int64 maxFileSize = 64 * 1024 * 1024;

    /** Covers are made at 3000 by 3000 pixels and rarely above 6000; the page
        shows thumbnails. 40 megapixels hold at most 160 MB once decoded. */
    static constexpr int maxSide = 10000;
    static constexpr juce::int64 maxPixels = 40 * 1000 * 1000;

    /** libjpeg keeps a progressive picture's coefficients whole: bounded too. */
    static constexpr long maxJpegDecoderMemory = 192L * 1024 * 1024;

    /** A picture as it was read. */
    struct Picture
    {
        bool opened = false;        /**< The file could be opened. */
        juce::String refusal;       /**< Why it cannot be used at all; empty when it can. */
        juce::MemoryBlock bytes;    /**< The file's content when it was read. */
        juce::Image image;          /**< Its pixels; invalid when it cannot be decoded. */

        bool isRefused() const noexcept { return refusal.isNotEmpty(); }
    };

    /** Reads and decodes a file. */
    static Picture read (const juce::File& file);

    /** Decodes a PNG or JPEG held in memory: an invalid image when the bytes
        are no whole picture, and the reason in refusal when the picture is
        too large to be decoded at all. */
    static juce::Image decode (const void* data, size_t size, juce::String* refusal = nullptr);
};
