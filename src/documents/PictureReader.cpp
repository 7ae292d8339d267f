#include "documents/PictureReader.h"
#include "documents/XmlFileReader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>
#include <jpeglib.h>
#include <jerror.h>

// Every decoding step below that can fail runs in a function of its own that
// calls setjmp and holds no object with a destructor, so that the libraries'
// jumps back out of an error skip nothing that must be destroyed.

namespace
{
    /** Receives a picture's rows, as R, G, B (and A) bytes, and makes the
        picture that is kept of it: the rows themselves when the picture fits
        in maxSide, else a reduction in which each pixel is the average of the
        pixels it covers (with their alpha, as JUCE keeps them). Also keeps the
        first pixel as JUCE's loader stores it. Holds one reduced picture, never
        the rows. */
    class Reducer
    {
    public:
        Reducer (int width, int height, bool withAlpha, int maxSide)
            : sourceHeight (height), hasAlpha (withAlpha)
        {
            const auto longest = juce::jmax (width, height);
            const auto format = hasAlpha ? juce::Image::ARGB : juce::Image::RGB;

            if (longest <= maxSide)
            {
                // Pixel for pixel, as JUCE's own loader writes them.
                image = juce::Image (format, width, height, false);
                pixels = std::make_unique<juce::Image::BitmapData> (image, juce::Image::BitmapData::readWrite);
                return;
            }

            const auto scale = (double) maxSide / longest;
            reducedWidth = juce::jmax (1, juce::roundToInt (width * scale));
            reducedHeight = juce::jmax (1, juce::roundToInt (height * scale));
            sums.assign ((size_t) reducedWidth * (size_t) reducedHeight * 4, 0);
            counts.assign ((size_t) reducedWidth * (size_t) reducedHeight, 0);

            // The reduced column of every column, worked out once: a row of a
            // large picture has thousands of pixels.
            cellColumns.resize ((size_t) width);

            for (int x = 0; x < width; ++x)
                cellColumns[(size_t) x] = (int) ((juce::int64) x * reducedWidth / width);
        }

        /** False when the picture's pixels could not be laid out as expected. */
        bool isReady() const
        {
            return pixels == nullptr ? ! counts.empty()
                                     : pixels->data != nullptr && pixels->pixelStride == (hasAlpha ? 4 : 3);
        }

        /** count pixels of row y: those of the columns firstColumn,
            firstColumn + columnStep, and so on (an interlaced pass). */
        void addPixels (int y, const juce::uint8* rowBytes, int firstColumn, int columnStep, int count)
        {
            const auto channels = hasAlpha ? 4 : 3;

            if (y == 0 && firstColumn == 0 && count > 0)
                firstPixelBytes = jucePixelBytes (rowBytes, hasAlpha);

            if (pixels != nullptr)
            {
                for (int i = 0; i < count; ++i, rowBytes += channels)
                    writePixel (pixels->getPixelPointer (firstColumn + i * columnStep, y), rowBytes);

                return;
            }

            const auto cellRow = (size_t) ((juce::int64) y * reducedHeight / sourceHeight) * (size_t) reducedWidth;

            for (int i = 0; i < count; ++i, rowBytes += channels)
                accumulate (cellRow + (size_t) cellColumns[(size_t) (firstColumn + i * columnStep)], rowBytes);
        }

        /** The kept picture; call once, after the last row. */
        juce::Image finish()
        {
            if (pixels != nullptr)
            {
                pixels = nullptr;
                return image;
            }

            juce::Image reduced (hasAlpha ? juce::Image::ARGB : juce::Image::RGB, reducedWidth, reducedHeight, false);
            const juce::Image::BitmapData out (reduced, juce::Image::BitmapData::writeOnly);

            for (int y = 0; y < reducedHeight; ++y)
            {
                for (int x = 0; x < reducedWidth; ++x)
                {
                    const auto cell = (size_t) y * (size_t) reducedWidth + (size_t) x;
                    const auto n = juce::jmax ((juce::uint64) 1, counts[cell]);
                    const auto* sum = &sums[cell * 4];
                    auto* pixel = out.getPixelPointer (x, y);

                    if (hasAlpha)
                    {
                        // The colours were summed premultiplied, as JUCE holds them.
                        const auto premultiplied = [&] (int channel) { return (juce::uint8) ((sum[channel] + 255 * n / 2) / (255 * n)); };
                        reinterpret_cast<juce::PixelARGB*> (pixel)->setARGB ((juce::uint8) ((sum[3] + n / 2) / n),
                                                                             premultiplied (0), premultiplied (1), premultiplied (2));
                    }
                    else
                    {
                        const auto average = [&] (int channel) { return (juce::uint8) ((sum[channel] + n / 2) / n); };
                        reinterpret_cast<juce::PixelRGB*> (pixel)->setARGB (255, average (0), average (1), average (2));
                    }
                }
            }

            return reduced;
        }

        std::array<juce::uint8, 3> firstPixelBytes {};

        /** The first three bytes of a pixel of R, G, B (and A) bytes as JUCE's
            loader stores it in its juce::Image. */
        static std::array<juce::uint8, 3> jucePixelBytes (const juce::uint8* rgb, bool withAlpha)
        {
            std::array<juce::uint8, 3> bytes {};

            if (withAlpha)
            {
                juce::PixelARGB pixel;
                pixel.setARGB (rgb[3], rgb[0], rgb[1], rgb[2]);
                pixel.premultiply();
                std::memcpy (bytes.data(), &pixel, 3);
            }
            else
            {
                juce::PixelRGB pixel;
                pixel.setARGB (0, rgb[0], rgb[1], rgb[2]);
                std::memcpy (bytes.data(), &pixel, 3);
            }

            return bytes;
        }

    private:
        void writePixel (juce::uint8* pixel, const juce::uint8* rgb) const
        {
            if (hasAlpha)
            {
                auto* argb = reinterpret_cast<juce::PixelARGB*> (pixel);
                argb->setARGB (rgb[3], rgb[0], rgb[1], rgb[2]);
                argb->premultiply();
            }
            else
            {
                reinterpret_cast<juce::PixelRGB*> (pixel)->setARGB (0, rgb[0], rgb[1], rgb[2]);
            }
        }

        void accumulate (size_t cell, const juce::uint8* rgb)
        {
            auto* sum = &sums[cell * 4];

            if (hasAlpha)
            {
                const juce::uint64 alpha = rgb[3];
                sum[0] += rgb[0] * alpha;
                sum[1] += rgb[1] * alpha;
                sum[2] += rgb[2] * alpha;
                sum[3] += alpha;
            }
            else
            {
                sum[0] += rgb[0];
                sum[1] += rgb[1];
                sum[2] += rgb[2];
            }

            ++counts[cell];
        }

        int sourceHeight;
        bool hasAlpha;

        juce::Image image;
        std::unique_ptr<juce::Image::BitmapData> pixels;

        int reducedWidth = 0, reducedHeight = 0;
        std::vector<juce::uint64> sums;
        std::vector<juce::uint64> counts;
        std::vector<int> cellColumns;

        JUCE_DECLARE_NON_COPYABLE (Reducer)
    };

    bool isTooManyPixels (juce::int64 width, juce::int64 height)
    {
        return width * height > PictureReader::maxDecodedPixels;
    }

    /** Why a picture of that size is not read, as the user reads it. */
    juce::String tooManyPixels (juce::int64 width, juce::int64 height)
    {
        return "It claims to be " + juce::String (width) + " by " + juce::String (height) + " pixels, more than the "
               + juce::String (PictureReader::maxDecodedPixels / 1000000) + " million pixels a picture may have.";
    }

    const char* const damaged = "It is damaged or cut short.";

    //==============================================================================
    struct PngSource
    {
        const png_byte* data;
        size_t size;
        size_t position;
    };

    void readPngBytes (png_structp png, png_bytep out, png_size_t length)
    {
        auto* source = static_cast<PngSource*> (png_get_io_ptr (png));

        // A file that ends before its IEND chunk is no whole picture.
        if (length > source->size - source->position)
            png_error (png, "The file ends early.");

        std::memcpy (out, source->data + source->position, length);
        source->position += length;
    }

    [[noreturn]] void pngError (png_structp png, png_const_charp)
    {
        png_longjmp (png, 1);
    }

    void pngWarning (png_structp, png_const_charp) {}

    class PngDecoder
    {
    public:
        PngDecoder (const void* data, size_t size)
            : source { static_cast<const png_byte*> (data), size, 0 }
        {
            png = png_create_read_struct (PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);

            if (png != nullptr)
                info = png_create_info_struct (png);
        }

        ~PngDecoder()
        {
            if (png != nullptr)
                png_destroy_read_struct (&png, info != nullptr ? &info : nullptr, nullptr);
        }

        bool readHeader()
        {
            if (png == nullptr || info == nullptr)
                return false;

            if (setjmp (png_jmpbuf (png)) != 0)
                return false;

            png_set_read_fn (png, &source, readPngBytes);
            png_read_info (png, info);
            width = png_get_image_width (png, info);
            height = png_get_image_height (png, info);
            interlaced = png_get_interlace_type (png, info) == PNG_INTERLACE_ADAM7;
            return true;
        }

        /** The transformations of JUCE's loader: 8-bit RGB, with an alpha
            channel when the picture has one or a transparent colour. An
            interlaced picture comes pass by pass, each pixel once. */
        bool setUpRows()
        {
            if (setjmp (png_jmpbuf (png)) != 0)
                return false;

            const auto bitDepth = png_get_bit_depth (png, info);
            const auto colourType = png_get_color_type (png, info);

            png_bytep transparentAlpha = nullptr;
            png_color_16p transparentColour = nullptr;
            int transparentCount = 0;
            png_get_tRNS (png, info, &transparentAlpha, &transparentCount, &transparentColour);
            hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentCount != 0;

            if (bitDepth == 16)
                png_set_strip_16 (png);

            if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || png_get_valid (png, info, PNG_INFO_tRNS) != 0)
                png_set_expand (png);

            if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
                png_set_gray_to_rgb (png);

            if (hasAlpha)
                png_set_add_alpha (png, 0xff, PNG_FILLER_AFTER);

            png_read_update_info (png, info);
            rowBytes = png_get_rowbytes (png, info);
            return true;
        }

        /** The next row (of the current pass, for an interlaced picture). */
        bool readRow (png_bytep row)
        {
            if (setjmp (png_jmpbuf (png)) != 0)
                return false;

            png_read_row (png, row, nullptr);
            return true;
        }

        /** The rest of the file, up to its IEND chunk. */
        bool readEnd()
        {
            if (setjmp (png_jmpbuf (png)) != 0)
                return false;

            png_read_end (png, nullptr);
            return true;
        }

        png_uint_32 width = 0, height = 0;
        bool interlaced = false;
        bool hasAlpha = false;
        size_t rowBytes = 0;

    private:
        PngSource source;
        png_structp png = nullptr;
        png_infop info = nullptr;

        JUCE_DECLARE_NON_COPYABLE (PngDecoder)
    };

    void decodePng (const void* data, size_t size, int maxSide, PictureReader::Picture& picture)
    {
        PngDecoder decoder (data, size);
        picture.problem = damaged;

        if (! decoder.readHeader())
            return;

        if (isTooManyPixels (decoder.width, decoder.height))
        {
            picture.problem = tooManyPixels (decoder.width, decoder.height);
            return;
        }

        const auto width = (int) decoder.width;
        const auto height = (int) decoder.height;

        if (! decoder.setUpRows() || decoder.rowBytes != (size_t) width * (decoder.hasAlpha ? 4 : 3))
            return;

        Reducer reducer (width, height, decoder.hasAlpha, maxSide);

        if (! reducer.isReady())
            return;

        std::vector<png_byte> row (decoder.rowBytes);

        // Adam7 gives every pixel once, in seven passes over the picture;
        // libpng skips the passes that hold no pixel.
        for (int pass = 0; pass < (decoder.interlaced ? 7 : 1); ++pass)
        {
            const auto rows = decoder.interlaced ? (int) PNG_PASS_ROWS (decoder.height, pass) : height;
            const auto columns = decoder.interlaced ? (int) PNG_PASS_COLS (decoder.width, pass) : width;

            if (rows == 0 || columns == 0)
                continue;

            for (int r = 0; r < rows; ++r)
            {
                if (! decoder.readRow (row.data()))
                    return;

                if (decoder.interlaced)
                    reducer.addPixels ((int) PNG_ROW_FROM_PASS_ROW (r, pass), row.data(),
                                       (int) PNG_PASS_START_COL (pass), 1 << PNG_PASS_COL_SHIFT (pass), columns);
                else
                    reducer.addPixels (r, row.data(), 0, 1, columns);
            }
        }

        if (! decoder.readEnd())
            return;

        picture.image = reducer.finish();
        picture.width = width;
        picture.height = height;
        picture.firstPixelBytes = reducer.firstPixelBytes;
        picture.problem = {};
    }

    //==============================================================================
    /** Progressive pictures are read scan by scan; a file of endless tiny
        scans would take minutes. Real ones have about ten. */
    constexpr int maxJpegScans = 100;

    struct JpegErrors : jpeg_error_mgr
    {
        std::jmp_buf jump;
    };

    [[noreturn]] void jpegError (j_common_ptr info)
    {
        std::longjmp (static_cast<JpegErrors*> (info->err)->jump, 1);
    }

    void jpegMessage (j_common_ptr info, int level)
    {
        // The memory source ends a file that stops early with a made-up end
        // marker and a warning, and a scan whose data ends at a marker before
        // its picture is whole warns too: neither is a whole picture. The
        // second would otherwise be filled in row by row, so that a few bytes
        // claiming a vast picture took seconds. Other warnings (stray bytes
        // between markers) are common in real files.
        if (level < 0 && (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER))
            jpegError (info);
    }

    void jpegSilence (j_common_ptr) {}

    void countJpegScans (j_common_ptr info)
    {
        auto* decompress = reinterpret_cast<j_decompress_ptr> (info);

        if (decompress->input_scan_number > maxJpegScans)
            jpegError (info);
    }

    class JpegDecoder
    {
    public:
        JpegDecoder (const void* dataToUse, size_t sizeToUse)
            : data (static_cast<const unsigned char*> (dataToUse)), size (sizeToUse)
        {
            decompress.err = jpeg_std_error (&errors);
            errors.error_exit = jpegError;
            errors.emit_message = jpegMessage;
            errors.output_message = jpegSilence;
            progress.progress_monitor = countJpegScans;
        }

        ~JpegDecoder()
        {
            if (created)
                jpeg_destroy_decompress (&decompress);
        }

        bool readHeader()
        {
            if (setjmp (errors.jump) != 0)
                return false;

            jpeg_create_decompress (&decompress);
            created = true;
            decompress.mem->max_memory_to_use = PictureReader::maxJpegDecoderMemory;
            decompress.progress = &progress;
            jpeg_mem_src (&decompress, data, (unsigned long) size);
            return jpeg_read_header (&decompress, TRUE) == JPEG_HEADER_OK;
        }

        /** Starts decoding at 1 / scaleDenominator of the full size. */
        bool start (unsigned int scaleDenominator)
        {
            if (setjmp (errors.jump) != 0)
                return false;

            decompress.out_color_space = JCS_RGB;
            decompress.scale_num = 1;
            decompress.scale_denom = scaleDenominator;
            return jpeg_start_decompress (&decompress) != 0 && decompress.output_components == 3;
        }

        /** The next line, into row. */
        bool readRow (JSAMPROW row)
        {
            if (setjmp (errors.jump) != 0)
                return false;

            return jpeg_read_scanlines (&decompress, &row, 1) == 1;
        }

        /** The rest of the file, up to its end marker. */
        bool finish()
        {
            if (setjmp (errors.jump) != 0)
                return false;

            return jpeg_finish_decompress (&decompress) != 0;
        }

        jpeg_decompress_struct decompress {};

    private:
        const unsigned char* data;
        size_t size;
        JpegErrors errors {};
        jpeg_progress_mgr progress {};
        bool created = false;

        JUCE_DECLARE_NON_COPYABLE (JpegDecoder)
    };

    /** The largest of libjpeg's scales 1/1, 1/2, 1/4 and 1/8 at which the
        picture still covers the reduced size. */
    unsigned int jpegScaleDenominator (juce::int64 width, juce::int64 height, int maxSide)
    {
        unsigned int denominator = 1;

        while (denominator < 8 && juce::jmax (width, height) / (denominator * 2) >= maxSide)
            denominator *= 2;

        return denominator;
    }

    /** The first pixel of the picture decoded at full size: the decoder stops
        after the first line. */
    bool readFullSizeFirstPixel (const void* data, size_t size, std::array<juce::uint8, 3>& bytes)
    {
        JpegDecoder decoder (data, size);

        if (! decoder.readHeader() || ! decoder.start (1))
            return false;

        std::vector<JSAMPLE> row ((size_t) decoder.decompress.output_width * 3);

        if (row.empty() || ! decoder.readRow (row.data()))
            return false;

        bytes = Reducer::jucePixelBytes (row.data(), false);
        return true;
    }

    void decodeJpeg (const void* data, size_t size, int maxSide, PictureReader::Picture& picture)
    {
        JpegDecoder decoder (data, size);
        picture.problem = damaged;

        if (! decoder.readHeader())
            return;

        const auto width = (juce::int64) decoder.decompress.image_width;
        const auto height = (juce::int64) decoder.decompress.image_height;
        const auto denominator = jpegScaleDenominator (width, height, maxSide);

        if (! decoder.start (denominator))
            return;

        const auto outputWidth = (int) decoder.decompress.output_width;
        const auto outputHeight = (int) decoder.decompress.output_height;

        if (outputWidth <= 0 || outputHeight <= 0)
            return;

        if (isTooManyPixels (outputWidth, outputHeight))
        {
            picture.problem = tooManyPixels (width, height);
            return;
        }

        Reducer reducer (outputWidth, outputHeight, false, maxSide);

        if (! reducer.isReady())
            return;

        std::vector<JSAMPLE> row ((size_t) outputWidth * 3);

        for (int y = 0; y < outputHeight; ++y)
        {
            if (! decoder.readRow (row.data()))
                return;

            reducer.addPixels (y, row.data(), 0, 1, outputWidth);
        }

        if (! decoder.finish())
            return;

        // A picture decoded at a smaller scale has another first pixel.
        auto firstPixel = reducer.firstPixelBytes;

        if (denominator > 1 && ! readFullSizeFirstPixel (data, size, firstPixel))
            return;

        picture.image = reducer.finish();
        picture.width = (int) width;
        picture.height = (int) height;
        picture.firstPixelBytes = firstPixel;
        picture.problem = {};
    }

    bool startsWith (const void* data, size_t size, std::initializer_list<unsigned char> signature)
    {
        return size >= signature.size() && std::memcmp (data, signature.begin(), signature.size()) == 0;
    }
}

//==============================================================================
PictureReader::Picture PictureReader::read (const juce::File& file)
{
    Picture picture;
    juce::String reason;
    juce::MemoryBlock bytes;
    bool opened = false;

    if (! XmlFileReader::readRegularFile (file, bytes, &reason, maxFileSize, &opened))
    {
        // A device, a FIFO or a file too large is no picture at all, and one
        // that cannot be opened cannot go up either.
        picture.opened = opened;
        picture.bytes = std::move (bytes);
        picture.refusal = opened ? reason : "It cannot be opened: " + reason;
        return picture;
    }

    picture = decode (bytes.getData(), bytes.getSize());
    picture.opened = true;
    picture.bytes = std::move (bytes);

    // What the program cannot show it cannot vouch for: it would go up as
    // the recording's image all the same.
    if (! picture.isDecoded())
        picture.refusal = picture.problem;

    return picture;
}

PictureReader::Picture PictureReader::decode (const void* data, size_t size, int maxSide)
{
    Picture picture;
    maxSide = juce::jmax (1, maxSide);
    picture.problem = size == 0 ? "It is empty." : "It is not a PNG or JPEG picture.";

    if (startsWith (data, size, { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a }))
        decodePng (data, size, maxSide, picture);
    else if (startsWith (data, size, { 0xff, 0xd8, 0xff }))
        decodeJpeg (data, size, maxSide, picture);

    return picture;
}
