/*
 * Tests that computePathHash gives a 32-digit lowercase hex MD5. For a decodable image it hashes
 * the first pixel's bytes, for any other file its raw content, and for a missing file it returns
 * thirty-two zeros. An empty file and a FIFO read through PictureReader open with no bytes and
 * hash to the MD5 of nothing. The helpers write small PNGs and compute the expected digest
 * independently.
 */
#include "publishing/PathHash.h"

#include "support/TemporaryFolder.h"

#include <juce_cryptography/juce_cryptography.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    juce::File writeImage (const juce::File& file, juce::Colour topLeft, juce::Colour rest)
    {
        // Only pixel (0,0) differs from the fill, so two images that share a top-left colour but
        // not the rest show that only the first pixel counts.
        juce::Image image (juce::Image::RGB, 6, 6, true);
        juce::Graphics g (image);
        g.fillAll (rest);
        image.setPixelAt (0, 0, topLeft);

        // JUCE's FileOutputStream writes after existing content, so deleting first leaves the file
        // holding just the new PNG.
        file.deleteFile();
        juce::FileOutputStream out (file);
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        return file;
    }

    juce::String md5OfFirstPixelBytes (const juce::File& file)
    {
        auto image = juce::ImageFileFormat::loadFrom (file);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        // Three bytes are one pixel of an RGB bitmap, here the top-left one.
        return juce::MD5 (pixels.data, 3).toHexString();
    }
}

TEST (PathHash, DecodedImagesHashTheirFirstPixelBytesOtherFilesTheirContent)
{
    TemporaryFolder folder;
    const auto red = writeImage (folder.getFolder().getChildFile ("red.png"), juce::Colours::red, juce::Colours::white);
    const auto redOnBlack = writeImage (folder.getFolder().getChildFile ("red-on-black.png"), juce::Colours::red, juce::Colours::black);
    const auto blue = writeImage (folder.getFolder().getChildFile ("blue.png"), juce::Colours::blue, juce::Colours::white);
    const auto text = folder.getFolder().getChildFile ("notes.png");
    text.replaceWithText ("not a picture");

    const auto redHash = computePathHash (red);
    EXPECT_EQ (redHash.length(), 32);
    EXPECT_TRUE (redHash.containsOnly ("0123456789abcdef"));
    EXPECT_EQ (redHash, md5OfFirstPixelBytes (red));

    // Only the first pixel's bytes count: same first pixel, same hash.
    EXPECT_EQ (computePathHash (redOnBlack), redHash);
    EXPECT_NE (computePathHash (blue), redHash);

    // The .png extension does not make this a picture: it fails to decode, so its text content is
    // hashed.
    EXPECT_EQ (computePathHash (text), juce::MD5 (juce::String ("not a picture").toUTF8()).toHexString());
    EXPECT_EQ (computePathHash (folder.getFolder().getChildFile ("missing.png")), juce::String::repeatedString ("0", 32));
}

TEST (PathHash, AnEmptyFileAndAFifoChosenAsPicturesHashTheNothingTheyHeld)
{
    TemporaryFolder folder;
    const auto empty = folder.getFolder().getChildFile ("empty.png");
    ASSERT_TRUE (empty.create());
    const auto fifo = folder.getFolder().getChildFile ("fifo.jpg");
    // mkfifo is POSIX, so this test needs a POSIX system.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // The MD5 of no bytes, as every MD5 gives it.
    const juce::String md5OfNothing ("d41d8cd98f00b204e9800998ecf8427e");

    // Each file is hashed both through the read picture and by its path, and both must agree.
    for (const auto& file : { empty, fifo })
    {
        SCOPED_TRACE (file.getFileName());
        const auto picture = PictureReader::read (file);
        ASSERT_TRUE (picture.opened);
        EXPECT_TRUE (picture.bytes.isEmpty());
        EXPECT_EQ (computePathHash (picture), md5OfNothing);
        EXPECT_EQ (computePathHash (file), md5OfNothing);
    }
}
