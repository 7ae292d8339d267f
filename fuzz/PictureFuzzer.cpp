// libFuzzer target: arbitrary bytes go through the image path of the upload
// page: the picture reader (from memory and from a file), the path hash and
// the thumbnail. A picture that decodes stays within the size limits, and a
// refused one has no pixels.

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

    void checkPicture (const juce::Image& image, const juce::String& refusal)
    {
        if (refusal.isNotEmpty())
            check (! image.isValid(), "a refused picture has no pixels");

        if (! image.isValid())
            return;

        check (image.getWidth() <= PictureReader::maxSide && image.getHeight() <= PictureReader::maxSide, "sides within the limit");
        check ((juce::int64) image.getWidth() * image.getHeight() <= PictureReader::maxPixels, "pixels within the limit");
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
    juce::String refusal;
    const auto image = PictureReader::decode (data, size, &refusal);
    checkPicture (image, refusal);

    if (! inputFile.replaceWithData (data, size))
        return 0;

    const auto picture = PictureReader::read (inputFile);
    checkPicture (picture.image, picture.refusal);
    check (picture.image.isValid() == image.isValid(), "the file reads as the bytes decode");

    const auto hash = computePathHash (picture);
    check (hash.length() == 32 && hash.containsOnly ("0123456789abcdef"), "a hash of 32 hexadecimal digits");

    // The row's thumbnail.
    if (picture.image.isValid())
        picture.image.rescaled (juce::jmin (picture.image.getWidth(), 64), juce::jmin (picture.image.getHeight(), 64),
                                juce::Graphics::highResamplingQuality);

    return 0;
}
