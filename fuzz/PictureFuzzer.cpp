// libFuzzer target: arbitrary bytes go through the image path of the upload
// page: the picture reader (from memory and from a file), the path hash and
// the thumbnail. A picture that decodes is kept reduced to the thumbnail's
// size whatever it claims to be, and a refused one has no pixels.

#include "documents/PictureReader.h"
#include "publishing/PathHash.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
    juce::File inputFile;

    void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "Property failed: %s\n", what);
            std::abort();
        }
    }

    void checkPicture (const PictureReader::Picture& picture)
    {
        if (picture.isRefused())
            check (! picture.isDecoded(), "a refused picture has no pixels");

        if (! picture.isDecoded())
            return;

        const auto& image = picture.image;
        check (image.getWidth() <= PictureReader::maxPreviewSide && image.getHeight() <= PictureReader::maxPreviewSide,
               "the kept picture within the thumbnail's size");
        check (image.getWidth() <= picture.width && image.getHeight() <= picture.height, "never larger than the picture");
        check ((juce::int64) picture.width * picture.height > 0, "a decoded picture has its size");
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    inputFile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("picture-fuzz-" + juce::String ((int) ::getpid()) + ".png");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto decoded = PictureReader::decode (data, size);
    checkPicture (decoded);

    if (! inputFile.replaceWithData (data, size))
        return 0;

    const auto picture = PictureReader::read (inputFile);
    checkPicture (picture);
    check (picture.isDecoded() == decoded.isDecoded(), "the file reads as the bytes decode");
    check (picture.firstPixelBytes == decoded.firstPixelBytes, "the same first pixel");

    const auto hash = computePathHash (picture);
    check (hash.length() == 32 && hash.containsOnly ("0123456789abcdef"), "a hash of 32 hexadecimal digits");

    // The row's thumbnail.
    if (picture.image.isValid())
        picture.image.rescaled (juce::jmin (picture.image.getWidth(), 64), juce::jmin (picture.image.getHeight(), 64),
                                juce::Graphics::highResamplingQuality);

    return 0;
}
