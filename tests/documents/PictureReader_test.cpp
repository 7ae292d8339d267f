/*
 * Tests PictureReader, which decodes PNG and JPEG bytes into a juce::Image while recording the
 * full width, height and first pixel bytes, and reduces large pictures to a preview. The helpers
 * make the inputs. Seeded random images are encoded by JUCE, and PNG variants are written through
 * libpng's simple API or, for interlacing, its write API. Split red and blue images have a first
 * pixel unlike the rest. Results are compared with juce::ImageFileFormat::loadFrom, either byte
 * for byte or against a box average computed here. Cut, damaged and oversized inputs must come
 * back without pixels, and read must report the refusal text and keep every byte.
 */
#include "documents/PictureReader.h"

#include <gtest/gtest.h>

#include "support/TemporaryFolder.h"

#include <png.h>

#include <array>
#include <cstring>
#include <vector>

namespace
{
    juce::Image patterned (juce::Image::PixelFormat format, int width, int height)
    {
        juce::Image image (format, width, height, true);
        // A fixed seed gives the same picture on every run, so a failure can be reproduced. RGB
        // pictures get full alpha so their colour is stored as given.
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
        // A failed write is reported here, but the test goes on with whatever bytes were written.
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

        // PNG_IMAGE_SIZE sizes the buffer for this format, two bytes per component for the linear
        // 16-bit one. Random bytes are valid in every format used, palette indices included,
        // because the map has 256 entries.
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

        // The first call, with no buffer, only stores the needed size in size. The second writes
        // into a block of that size.
        EXPECT_TRUE (png_image_write_to_memory (&description, nullptr, &size, 0, pixels.data(), 0, map) != 0);
        juce::MemoryBlock encoded (size);
        EXPECT_TRUE (png_image_write_to_memory (&description, encoded.getData(), &size, 0, pixels.data(), 0, map) != 0);
        return encoded;
    }

    /** An interlaced RGB PNG, which the simple API does not write. */
    juce::MemoryBlock interlacedPng (int width, int height)
    {
        // libpng hands each piece of the encoded file to write, and png_get_io_ptr returns the
        // stream given to png_set_write_fn, so all output lands in out.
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
        // ADAM7 has libpng store the picture in seven passes, so a decoder gets its rows out of
        // order.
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

    /** Left half red, right half blue (half transparent with alpha): a
        reduction that mixes the wrong pixels shows at once. */
    juce::Image halves (juce::Image::PixelFormat format, int width, int height)
    {
        juce::Image image (format, width, height, true);
        juce::Graphics g (image);
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, width / 2, height);
        g.setColour (format == juce::Image::ARGB ? juce::Colours::blue.withAlpha (0.5f) : juce::Colours::blue);
        // The right half starts at width / 2 and takes width - width / 2 columns, so an odd width
        // such as 901 is covered by 450 + 451.
        g.fillRect (width / 2, 0, width - width / 2, height);
        // The top-left pixel gets a colour of its own, so a first pixel taken from the reduced
        // picture instead of the whole one would differ.
        image.setPixelAt (0, 0, juce::Colour (0xff123456));
        return image;
    }

    /** The picture reduced by averaging the pixels that each reduced pixel
        covers, as JUCE holds them (premultiplied). */
    juce::Image boxReduced (const juce::Image& whole, int width, int height)
    {
        const juce::Image::BitmapData in (whole, juce::Image::BitmapData::readOnly);
        // There are five sums per target pixel: one for each byte of the pixel (at most four), and
        // the count of source pixels in sum[4].
        std::vector<std::array<juce::uint64, 5>> sums ((size_t) (width * height), std::array<juce::uint64, 5> {});

        for (int y = 0; y < whole.getHeight(); ++y)
        {
            for (int x = 0; x < whole.getWidth(); ++x)
            {
                // Each source pixel goes to the target cell at y × height / sourceHeight and x ×
                // width / sourceWidth, computed in 64 bits. Going from 1000 to 500 columns, source
                // columns 0 and 1 both land in column 0. Every target cell gets at least one pixel
                // only if the target is no larger than the source.
                auto& sum = sums[(size_t) ((juce::int64) y * height / whole.getHeight() * width + (juce::int64) x * width / whole.getWidth())];

                for (int byte = 0; byte < in.pixelStride; ++byte)
                    sum[(size_t) byte] += in.getPixelPointer (x, y)[byte];

                ++sum[4];
            }
        }

        juce::Image reduced (whole.getFormat(), width, height, false);
        const juce::Image::BitmapData out (reduced, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int byte = 0; byte < out.pixelStride; ++byte)
                {
                    const auto& sum = sums[(size_t) (y * width + x)];
                    // Rounded average: byte sums of 10 and 13 over two pixels give (23 + 1) / 2 =
                    // 12.
                    out.getPixelPointer (x, y)[byte] = (juce::uint8) ((sum[(size_t) byte] + sum[4] / 2) / sum[4]);
                }

        return reduced;
    }

    /** The CRC-32 that PNG chunks carry. */
    juce::uint32 crc32Of (const unsigned char* bytes, size_t size)
    {
        // This is the reflected CRC-32 with polynomial 0xedb88320, started from all ones and
        // inverted at the end, as PNG chunks carry it.
        juce::uint32 crc = 0xffffffffu;

        for (size_t i = 0; i < size; ++i)
        {
            crc ^= bytes[i];

            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }

        return ~crc;
    }

    std::array<juce::uint8, 3> firstPixelBytesOf (const juce::Image& image)
    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        // These are the first three bytes of pixel (0, 0) in memory order as JUCE stores it, which
        // decode's firstPixelBytes must match.
        return { pixels.data[0], pixels.data[1], pixels.data[2] };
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
        const auto decoded = PictureReader::decode (c.bytes.getData(), c.bytes.getSize());
        // loadFrom is the reference: a picture small enough to keep whole must come out in the
        // same format and bytes, whatever its PNG colour type or interlacing.
        const auto expected = juce::ImageFileFormat::loadFrom (c.bytes.getData(), c.bytes.getSize());
        expectSamePixels (decoded.image, expected);
        EXPECT_EQ (decoded.width, expected.getWidth());
        EXPECT_EQ (decoded.height, expected.getHeight());
        EXPECT_EQ (decoded.firstPixelBytes, firstPixelBytesOf (expected));
    }
}

TEST (PictureReader, PicturesOfAnySizeAreKeptReducedWithTheFirstPixelOfTheWholePicture)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        int width, height;
    };

    const Case cases[] {
        { "JPEG decoded at a quarter", encodedByJuce (juce::JPEGImageFormat(), halves (juce::Image::RGB, 1200, 900)), 1200, 900 },
        { "JPEG decoded at half", encodedByJuce (juce::JPEGImageFormat(), halves (juce::Image::RGB, 700, 300)), 700, 300 },
        { "tall JPEG", encodedByJuce (juce::JPEGImageFormat(), halves (juce::Image::RGB, 40, 2100)), 40, 2100 },
        { "RGB PNG", encodedByJuce (juce::PNGImageFormat(), halves (juce::Image::RGB, 1000, 600)), 1000, 600 },
        { "PNG with alpha", encodedByJuce (juce::PNGImageFormat(), halves (juce::Image::ARGB, 640, 480)), 640, 480 },
        { "interlaced PNG", interlacedPng (901, 333), 901, 333 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto decoded = PictureReader::decode (c.bytes.getData(), c.bytes.getSize());
        const auto whole = juce::ImageFileFormat::loadFrom (c.bytes.getData(), c.bytes.getSize());

        ASSERT_TRUE (decoded.isDecoded());
        EXPECT_EQ (decoded.width, c.width);
        EXPECT_EQ (decoded.height, c.height);
        // width, height and firstPixelBytes describe the whole picture even though image is
        // reduced, so they are compared with the full decode.
        EXPECT_EQ (decoded.firstPixelBytes, firstPixelBytesOf (whole));

        // At most a thumbnail's size, in the picture's proportions.
        const auto& kept = decoded.image;
        // The longer side is exactly maxPreviewSide, and the aspect ratio stays within 5 percent
        // of the original's.
        EXPECT_EQ (juce::jmax (kept.getWidth(), kept.getHeight()), PictureReader::maxPreviewSide);
        EXPECT_NEAR ((double) kept.getWidth() / kept.getHeight(), (double) c.width / c.height, 0.05 * c.width / c.height);
        EXPECT_EQ (kept.getFormat(), whole.getFormat());

        // Each reduced pixel is the average of the pixels it covers: to the
        // rounding for a PNG, read row by row or pass by pass; near it for a
        // JPEG, which libjpeg decodes at a smaller scale, away from the
        // halves' border.
        const auto reference = boxReduced (whole, kept.getWidth(), kept.getHeight());
        const juce::Image::BitmapData got (kept, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData want (reference, juce::Image::BitmapData::readOnly);
        // The case name picks the tolerance, so a JPEG row must keep "JPEG" in its name to get 12
        // instead of 1.
        const auto jpeg = juce::String (c.name).contains ("JPEG");
        const auto tolerance = jpeg ? 12 : 1;
        auto worst = 0;

        for (int y = 0; y < kept.getHeight(); ++y)
        {
            for (int x = 0; x < kept.getWidth(); ++x)
            {
                // For JPEG, columns within 4 of the middle are skipped, since the red and blue
                // halves meet there.
                if (jpeg && std::abs (x - kept.getWidth() / 2) < 4)
                    continue;

                for (int byte = 0; byte < got.pixelStride; ++byte)
                    worst = juce::jmax (worst, std::abs ((int) got.getPixelPointer (x, y)[byte] - (int) want.getPixelPointer (x, y)[byte]));
            }
        }

        EXPECT_LE (worst, tolerance);
    }
}

namespace
{
    /** Writes bytes to a file of that name and reads it: a picture that is
        taken, without pixels, whose bytes are kept for its hash. */
    /** A file read but not decoded is refused, with the reason the user reads. */
    void expectRefusedWithoutPixels (const void* data, size_t size, const char* name, const juce::String& reason)
    {
        // read takes a file, so the bytes are first written under the given name in a temporary
        // folder. ASSERT ends the helper if that write fails.
        TemporaryFolder folder;
        const auto file = folder.getFolder().getChildFile (name);
        ASSERT_TRUE (file.replaceWithData (data, size));

        const auto picture = PictureReader::read (file);
        EXPECT_TRUE (picture.opened);
        EXPECT_EQ (picture.refusal, reason);
        EXPECT_FALSE (picture.isDecoded());
        // A refused picture keeps all the bytes it was read from, not a cut.
        EXPECT_EQ (picture.bytes.getSize(), size);
    }
}

TEST (PictureReader, APictureClaimingMorePixelsThanAnyDecoderGivesIsRefusedUndecoded)
{
    // A PNG header of 100,000 by 100,000 pixels: its rows would take minutes.
    auto bytes = encodedByJuce (juce::PNGImageFormat(), halves (juce::Image::RGB, 4, 4));
    // Offset 16 skips the 8-byte PNG signature and the IHDR chunk's length and type, landing on
    // the big-endian width, with the height following at 20.
    auto* header = static_cast<unsigned char*> (bytes.getData()) + 16;
    // These four bytes are 100000 in big-endian order, written for both sides.
    const unsigned char side[] = { 0x00, 0x01, 0x86, 0xa0 };
    std::memcpy (header, side, 4);
    std::memcpy (header + 4, side, 4);

    // The CRC covers the chunk type and its 13 data bytes, 17 in all from 4 bytes back, and is
    // stored big-endian after the data. Without it the chunk would fail its check and be refused
    // for another reason.
    const auto crc = crc32Of (header - 4, 17);
    const unsigned char crcBytes[] = { (unsigned char) (crc >> 24), (unsigned char) (crc >> 16), (unsigned char) (crc >> 8), (unsigned char) crc };
    std::memcpy (header + 13, crcBytes, 4);

    expectRefusedWithoutPixels (bytes.getData(), bytes.getSize(), "vast.png",
                                "It claims to be 100000 by 100000 pixels, more than the 256 million pixels a picture may have.");
}

TEST (PictureReader, BytesThatAreNoWholePictureHaveNoPixels)
{
    const auto png = encodedByJuce (juce::PNGImageFormat(), patterned (juce::Image::RGB, 20, 20));
    const auto jpeg = encodedByJuce (juce::JPEGImageFormat(), patterned (juce::Image::RGB, 20, 20));

    const auto widePng = encodedByJuce (juce::PNGImageFormat(), halves (juce::Image::RGB, 600, 20));
    const auto wideJpeg = encodedByJuce (juce::JPEGImageFormat(), halves (juce::Image::RGB, 1100, 20));

    // Every cut of a whole picture, the end marker included, has no pixels,
    // also of one that is decoded at a smaller scale or reduced.
    for (const auto* whole : { &png, &jpeg, &widePng, &wideJpeg })
    {
        ASSERT_TRUE (PictureReader::decode (whole->getData(), whole->getSize()).isDecoded());

        // Every length from 0 to one byte short of the whole is tried, in steps of 7 for files
        // over 2000 bytes to keep the run short. No cut may decode, even one that loses only the
        // final bytes.
        for (size_t size = 0; size < whole->getSize(); size += (whole->getSize() > 2000 ? 7 : 1))
            ASSERT_FALSE (PictureReader::decode (whole->getData(), size).isDecoded()) << size << " of " << whole->getSize();
    }

    const juce::String text ("GIF89a, or any other text");
    // Text that begins with a GIF signature is not decoded either.
    EXPECT_FALSE (PictureReader::decode (text.toRawUTF8(), text.getNumBytesAsUTF8()).isDecoded());
}

TEST (PictureReader, AJpegWhoseDataEndsAtItsEndMarkerBeforeThePictureIsWholeHasNoPixels)
{
    // The data of the scan cut anywhere, the end marker put right after it.
    const auto jpeg = encodedByJuce (juce::JPEGImageFormat(), patterned (juce::Image::RGB, 64, 64));
    const auto* bytes = static_cast<const unsigned char*> (jpeg.getData());
    size_t scanStart = 0;

    // The loop keeps the last 0xFF 0xDA start-of-scan marker. Scan data starts after the marker
    // and its segment, whose big-endian length counts its own two bytes.
    for (size_t i = 0; i + 1 < jpeg.getSize(); ++i)
        if (bytes[i] == 0xff && bytes[i + 1] == 0xda)
            scanStart = i + 2 + (size_t) ((bytes[i + 2] << 8) | bytes[i + 3]);

    ASSERT_GT (scanStart, 0u);

    // Cuts run from the start of the scan data in steps of 5 and stop 64 bytes before the end.
    // Each gets the 0xFF 0xD9 end-of-image marker so the file looks finished.
    for (auto size = scanStart; size + 64 < jpeg.getSize(); size += 5)
    {
        juce::MemoryBlock cut (bytes, size);
        cut.append ("\xff\xd9", 2);
        ASSERT_FALSE (PictureReader::decode (cut.getData(), cut.getSize()).isDecoded()) << size << " of " << jpeg.getSize();
    }

    // Found by the picture fuzzer: 256 bytes claiming 65375 by 65496 pixels,
    // which libjpeg would fill in row by row for seconds.
    juce::MemoryOutputStream vast;
    ASSERT_TRUE (juce::Base64::convertFromBase64 (vast, "/9j/4AAQSkZJRgBBAQAAAQABAAD/2wBDAAUDBAQEAwUEBAQFBQUGBwwIBwcHBw8LCwkMEQ8SEhEPERETFhwXExQaFQ8RGCEYGh0dHx8fExciJCIeJBweHx7/2wBDAQUFBQcGBw4ICA4eFAFgFB4WHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4e/8AAEQj/2P9fAwEiAAIRAQMRAf/EABYAAQEBAAAAAAAAAAAAAAAAAAABCP8AAAAAAQBgYAARjjkABgAAAAAAAAAAAAH/2gAMAwEAAhEDEQA/AGUAOBQBSMoAcEAOBX//2Q=="));

    // The claim must be refused with the damaged-or-cut-short reason, not the pixel-count one, and
    // all 256 bytes kept.
    expectRefusedWithoutPixels (vast.getData(), vast.getDataSize(), "vast-claim.jpg", "It is damaged or cut short.");
}
