#include "documents/PictureReader.h"
#include "documents/XmlFileReader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <png.h>
#include <jpeglib.h>
#include <jerror.h>

// Every decoding step below that can fail runs in a function of its own that
// calls setjmp and holds no object with a destructor, so that the libraries'
// jumps back out of an error skip nothing that must be destroyed.

namespace
{
    bool isTooLarge (juce::int64 width, juce::int64 height)
    {
        return width > PictureReader::maxSide || height > PictureReader::maxSide
               || width * height > PictureReader::maxPixels;
    }

    juce::String tooLargeReason (juce::int64 width, juce::int64 height)
    {
        return "It is " + juce::String (width) + " by " + juce::String (height) + " pixels; a picture may have at most "
               + juce::String (PictureReader::maxSide) + " pixels a side and "
               + juce::String (PictureReader::maxPixels / 1000000) + " million pixels in all.";
    }

    void setRefusal (juce::String* refusal, const juce::String& text)
    {
        if (refusal != nullptr)
            *refusal = text;
    }

    /** Turns rows of R, G, B (and A) bytes, as the decoders give them, into
        JUCE's pixels in place, as JUCE's own loaders do. */
    void convertToJucePixels (const juce::Image::BitmapData& pixels, bool hasAlpha)
    {
        for (int y = 0; y < pixels.height; ++y)
        {
            auto* line = pixels.getLinePointer (y);

            if (hasAlpha)
            {
                for (int x = 0; x < pixels.width; ++x, line += 4)
                {
                    auto* pixel = reinterpret_cast<juce::PixelARGB*> (line);
                    pixel->setARGB (line[3], line[0], line[1], line[2]);
                    pixel->premultiply();
                }
            }
            else
            {
                for (int x = 0; x < pixels.width; ++x, line += 3)
                    reinterpret_cast<juce::PixelRGB*> (line)->setARGB (0, line[0], line[1], line[2]);
            }
        }
    }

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
            return true;
        }

        /** The transformations of JUCE's loader: 8-bit RGB, with an alpha
            channel when the picture has one or a transparent colour. */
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

            png_set_interlace_handling (png);
            png_read_update_info (png, info);
            rowBytes = png_get_rowbytes (png, info);
            return true;
        }

        bool readRows (png_bytepp rows)
        {
            if (setjmp (png_jmpbuf (png)) != 0)
                return false;

            png_read_image (png, rows);
            png_read_end (png, nullptr);
            return true;
        }

        png_uint_32 width = 0, height = 0;
        bool hasAlpha = false;
        size_t rowBytes = 0;

    private:
        PngSource source;
        png_structp png = nullptr;
        png_infop info = nullptr;

        JUCE_DECLARE_NON_COPYABLE (PngDecoder)
    };

    juce::Image decodePng (const void* data, size_t size, juce::String* refusal)
    {
        PngDecoder decoder (data, size);

        if (! decoder.readHeader())
            return {};

        if (isTooLarge (decoder.width, decoder.height))
        {
            setRefusal (refusal, tooLargeReason (decoder.width, decoder.height));
            return {};
        }

        const auto width = (int) decoder.width;
        const auto height = (int) decoder.height;

        if (! decoder.setUpRows() || decoder.rowBytes != (size_t) width * (decoder.hasAlpha ? 4 : 3))
            return {};

        juce::Image image (decoder.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        if (pixels.data == nullptr || pixels.pixelStride != (decoder.hasAlpha ? 4 : 3))
            return {};

        std::vector<png_bytep> rows ((size_t) height);

        for (int y = 0; y < height; ++y)
            rows[(size_t) y] = pixels.getLinePointer (y);

        if (! decoder.readRows (rows.data()))
            return {};

        convertToJucePixels (pixels, decoder.hasAlpha);
        return image;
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
        // marker and a warning: such a file is no whole picture. Other
        // warnings (stray bytes between markers) are common in real files.
        if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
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

        bool start()
        {
            if (setjmp (errors.jump) != 0)
                return false;

            decompress.out_color_space = JCS_RGB;
            return jpeg_start_decompress (&decompress) != 0;
        }

        /** Every line, then the rest of the file up to its end marker. */
        bool readRows (const juce::Image::BitmapData& pixels)
        {
            if (setjmp (errors.jump) != 0)
                return false;

            while (decompress.output_scanline < decompress.output_height)
            {
                JSAMPROW row = pixels.getLinePointer ((int) decompress.output_scanline);

                if (jpeg_read_scanlines (&decompress, &row, 1) != 1)
                    return false;
            }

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

    juce::Image decodeJpeg (const void* data, size_t size, juce::String* refusal)
    {
        JpegDecoder decoder (data, size);

        if (! decoder.readHeader())
            return {};

        const auto width = (juce::int64) decoder.decompress.image_width;
        const auto height = (juce::int64) decoder.decompress.image_height;

        if (isTooLarge (width, height))
        {
            setRefusal (refusal, tooLargeReason (width, height));
            return {};
        }

        if (! decoder.start()
             || (juce::int64) decoder.decompress.output_width != width
             || (juce::int64) decoder.decompress.output_height != height
             || decoder.decompress.output_components != 3)
            return {};

        juce::Image image (juce::Image::RGB, (int) width, (int) height, false);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        if (pixels.data == nullptr || pixels.pixelStride != 3 || ! decoder.readRows (pixels))
            return {};

        convertToJucePixels (pixels, false);
        return image;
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

    if (! XmlFileReader::readRegularFile (file, picture.bytes, &reason, maxFileSize, &picture.opened))
    {
        // A file that cannot be opened is still a picture without pixels;
        // a device, a FIFO or a file too large is no picture at all.
        if (picture.opened)
            picture.refusal = reason;

        return picture;
    }

    picture.image = decode (picture.bytes.getData(), picture.bytes.getSize(), &picture.refusal);
    return picture;
}

juce::Image PictureReader::decode (const void* data, size_t size, juce::String* refusal)
{
    setRefusal (refusal, {});

    if (startsWith (data, size, { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a }))
        return decodePng (data, size, refusal);

    if (startsWith (data, size, { 0xff, 0xd8, 0xff }))
        return decodeJpeg (data, size, refusal);

    return {};
}
