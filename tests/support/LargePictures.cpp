/*
 * Writes large test pictures to PNG or JPEG, one row at a time, so that memory use stays at a
 * single row whatever the size. Both writers get each row from fillRow, so the same arguments give
 * the same pixels before compression. Every row is a gradient from colourAt, with an exact block
 * of firstColour in the top-left corner. Each row may get grain from a pseudo-random state seeded
 * by its row number. ClosingFile holds the output stream, and its close() result decides whether a
 * write succeeded.
 */
#include "support/LargePictures.h"

#include <cstdio>
#include <vector>

#include <png.h>
#include <jpeglib.h>

namespace
{
    /** One row of the picture as R, G, B bytes. */
    void fillRow (std::vector<unsigned char>& row, int y, int width, int height, int noise)
    {
        // The seed depends only on y, so a row comes out the same whatever order the rows are made
        // in.
        auto state = (juce::uint32) (y * 2654435761u + 1);

        for (int x = 0; x < width; ++x)
        {
            // The 16 by 16 corner is never given grain, so its pixels are exactly firstColour even
            // in a noisy picture.
            const auto corner = x < 16 && y < 16;
            const auto colour = corner ? LargePictures::firstColour : LargePictures::colourAt (x, y, width, height);

            for (int channel = 0; channel < 3; ++channel)
            {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;

                // The grain is a remainder shifted to be centred on zero: with noise 3, state % 7
                // gives 0..6, and subtracting 3 gives -3..3.
                const auto grain = noise > 0 && ! corner ? (int) (state % (juce::uint32) (2 * noise + 1)) - noise : 0;
                const auto value = channel == 0 ? colour.getRed() : channel == 1 ? colour.getGreen() : colour.getBlue();
                // Clamping keeps a channel that has grain inside 0..255. For example, 250 with a
                // grain of +3 is stored as 255.
                row[(size_t) x * 3 + (size_t) channel] = (unsigned char) juce::jlimit (0, 255, value + grain);
            }
        }
    }

    struct ClosingFile
    {
        explicit ClosingFile (const juce::File& file) : handle (std::fopen (file.getFullPathName().toRawUTF8(), "wb")) {}
        ~ClosingFile() { if (handle != nullptr) std::fclose (handle); }

        bool close()
        {
            // This reports whether the final flush and close worked. Clearing handle stops the
            // destructor from closing the stream a second time.
            const auto closed = handle != nullptr && std::fclose (handle) == 0;
            handle = nullptr;
            return closed;
        }

        FILE* handle;
    };
}

juce::Colour LargePictures::colourAt (int x, int y, int width, int height)
{
    // jmax guards against dividing by zero when the size is zero. Red runs from 40 towards 200
    // across the picture; for example, width 100 and x 50 give 40 + 8000/100 = 120. Green falls
    // from 200 towards 50 down the picture.
    return juce::Colour ((juce::uint8) (40 + 160 * x / juce::jmax (1, width)),
                         (juce::uint8) (200 - 150 * y / juce::jmax (1, height)),
                         (juce::uint8) 120);
}

bool LargePictures::writePng (const juce::File& file, int width, int height, int noise)
{
    ClosingFile out (file);

    if (out.handle == nullptr)
        return false;

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;

    // libpng jumps back here on an error. The structs are freed, and ClosingFile's destructor
    // closes the stream.
    if (info == nullptr || setjmp (png_jmpbuf (png)) != 0)
    {
        png_destroy_write_struct (&png, info != nullptr ? &info : nullptr);
        return false;
    }

    png_init_io (png, out.handle);
    // The lowest compression level keeps large pictures quick to write.
    png_set_compression_level (png, 1);
    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, PNG_COLOR_TYPE_RGB,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info (png, info);

    std::vector<unsigned char> row ((size_t) width * 3);

    for (int y = 0; y < height; ++y)
    {
        fillRow (row, y, width, height, noise);
        png_write_row (png, row.data());
    }

    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    // A failed close means the file may be incomplete, so it counts as a failed write.
    return out.close();
}

bool LargePictures::writeJpeg (const juce::File& file, int width, int height, int noise)
{
    ClosingFile out (file);

    if (out.handle == nullptr)
        return false;

    jpeg_compress_struct compress {};
    jpeg_error_mgr errors {};
    compress.err = jpeg_std_error (&errors);
    jpeg_create_compress (&compress);
    jpeg_stdio_dest (&compress, out.handle);

    compress.image_width = (JDIMENSION) width;
    compress.image_height = (JDIMENSION) height;
    compress.input_components = 3;
    compress.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the colour space must be set before this call.
    jpeg_set_defaults (&compress);
    jpeg_set_quality (&compress, 90, TRUE);
    jpeg_start_compress (&compress, TRUE);

    std::vector<unsigned char> row ((size_t) width * 3);

    // Each jpeg_write_scanlines call advances next_scanline by one, which both ends the loop and
    // gives fillRow its row number.
    while (compress.next_scanline < compress.image_height)
    {
        fillRow (row, (int) compress.next_scanline, width, height, noise);
        JSAMPROW rows[] = { row.data() };
        jpeg_write_scanlines (&compress, rows, 1);
    }

    jpeg_finish_compress (&compress);
    jpeg_destroy_compress (&compress);
    return out.close();
}
