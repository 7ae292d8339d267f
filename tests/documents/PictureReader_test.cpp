#include "documents/PictureReader.h"

#include <gtest/gtest.h>

#include <png.h>
#include <vector>

namespace
{
    juce::Image patterned (juce::Image::PixelFormat format, int width, int height)
    {
        juce::Image image (format, width, height, true);
        juce::Random random (42);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) random.nextInt (256), (juce::uint8) random.nextInt (256),
                                                      (juce::uint8) random.nextInt (256),
                                                      format == juce::Image::ARGB ? (juce::uint8) random.nextInt (256) : (juce::uint8) 255));

        return image;
    }

    juce::MemoryBlock encodedByJuce (juce::ImageFileFormat&& format, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (format.writeImageToStream (image, out));
        return out.getMemoryBlock();
    }

    /** A PNG of a kind that JUCE does not write, through libpng's simple API. */
    juce::MemoryBlock encodedByLibpng (png_uint_32 format, int width, int height)
    {
        png_image description {};
        description.version = PNG_IMAGE_VERSION;
        description.width = (png_uint_32) width;
        description.height = (png_uint_32) height;
        description.format = format;

        std::vector<png_byte> pixels (PNG_IMAGE_SIZE (description));
        juce::Random random (7);

        for (auto& byte : pixels)
            byte = (png_byte) random.nextInt (256);

        std::vector<png_color> colourMap (256);

        for (auto& entry : colourMap)
            entry = { (png_byte) random.nextInt (256), (png_byte) random.nextInt (256), (png_byte) random.nextInt (256) };

        png_alloc_size_t size = 0;
        const auto* map = (format & PNG_FORMAT_FLAG_COLORMAP) != 0 ? colourMap.data() : nullptr;

        if (map != nullptr)
            description.colormap_entries = 256;

        EXPECT_TRUE (png_image_write_to_memory (&description, nullptr, &size, 0, pixels.data(), 0, map) != 0);
        juce::MemoryBlock encoded (size);
        EXPECT_TRUE (png_image_write_to_memory (&description, encoded.getData(), &size, 0, pixels.data(), 0, map) != 0);
        return encoded;
    }

    /** An interlaced RGB PNG, which the simple API does not write. */
    juce::MemoryBlock interlacedPng (int width, int height)
    {
        struct Sink
        {
            static void write (png_structp png, png_bytep data, png_size_t length)
            {
                static_cast<juce::MemoryOutputStream*> (png_get_io_ptr (png))->write (data, length);
            }

            static void flush (png_structp) {}
        };

        juce::MemoryOutputStream out;
        auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        auto* info = png_create_info_struct (png);
        png_set_write_fn (png, &out, Sink::write, Sink::flush);
        png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, 8, PNG_COLOR_TYPE_RGB,
                      PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info (png, info);

        std::vector<png_byte> pixels ((size_t) (width * height * 3));
        juce::Random random (9);

        for (auto& byte : pixels)
            byte = (png_byte) random.nextInt (256);

        std::vector<png_bytep> rows ((size_t) height);

        for (int y = 0; y < height; ++y)
            rows[(size_t) y] = pixels.data() + y * width * 3;

        png_write_image (png, rows.data());
        png_write_end (png, nullptr);
        png_destroy_write_struct (&png, &info);
        return out.getMemoryBlock();
    }

    void expectSamePixels (const juce::Image& decoded, const juce::Image& expected)
    {
        ASSERT_TRUE (expected.isValid());
        ASSERT_TRUE (decoded.isValid());
        ASSERT_EQ (decoded.getFormat(), expected.getFormat());
        ASSERT_EQ (decoded.getBounds(), expected.getBounds());

        const juce::Image::BitmapData a (decoded, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b (expected, juce::Image::BitmapData::readOnly);

        // The first bytes are what the path hash is made of.
        EXPECT_EQ (std::memcmp (a.data, b.data, 3), 0);

        for (int y = 0; y < a.height; ++y)
            ASSERT_EQ (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), (size_t) (a.width * a.pixelStride)), 0) << "line " << y;
    }
}

TEST (PictureReader, WholePicturesComeOutAsJuceDecodesThemSoTheirHashStays)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
    };

    const Case cases[] {
        { "RGB PNG", encodedByJuce (juce::PNGImageFormat(), patterned (juce::Image::RGB, 13, 7)) },
        { "PNG with alpha", encodedByJuce (juce::PNGImageFormat(), patterned (juce::Image::ARGB, 9, 11)) },
        { "grey PNG", encodedByLibpng (PNG_FORMAT_GRAY, 10, 3) },
        { "grey PNG with alpha", encodedByLibpng (PNG_FORMAT_GA, 5, 6) },
        { "16-bit PNG with alpha", encodedByLibpng (PNG_FORMAT_LINEAR_RGB_ALPHA, 7, 4) },
        { "palette PNG", encodedByLibpng (PNG_FORMAT_RGB_COLORMAP, 12, 12) },
        { "interlaced PNG", interlacedPng (17, 19) },
        { "JPEG", encodedByJuce (juce::JPEGImageFormat(), patterned (juce::Image::RGB, 33, 21)) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String refusal;
        const auto decoded = PictureReader::decode (c.bytes.getData(), c.bytes.getSize(), &refusal);
        EXPECT_TRUE (refusal.isEmpty());
        expectSamePixels (decoded, juce::ImageFileFormat::loadFrom (c.bytes.getData(), c.bytes.getSize()));
    }
}

TEST (PictureReader, BytesThatAreNoWholePictureHaveNoPixels)
{
    const auto png = encodedByJuce (juce::PNGImageFormat(), patterned (juce::Image::RGB, 20, 20));
    const auto jpeg = encodedByJuce (juce::JPEGImageFormat(), patterned (juce::Image::RGB, 20, 20));

    // Every cut of a whole picture, the end marker included, is refused.
    for (const auto* whole : { &png, &jpeg })
    {
        for (size_t size = 0; size < whole->getSize(); ++size)
        {
            juce::String refusal;
            ASSERT_FALSE (PictureReader::decode (whole->getData(), size, &refusal).isValid()) << size << " of " << whole->getSize();
            EXPECT_TRUE (refusal.isEmpty());
        }
    }

    const juce::String text ("GIF89a, or any other text");
    EXPECT_FALSE (PictureReader::decode (text.toRawUTF8(), text.getNumBytesAsUTF8()).isValid());
}
