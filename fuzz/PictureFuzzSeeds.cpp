// Writes the seed corpus of the picture fuzzer: small PNG and JPEG pictures,
// with and without transparency, and the findings it made.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
        return 1;

    auto picture = [] (juce::Image::PixelFormat format, int width, int height)
    {
        juce::Image image (format, width, height, true);
        juce::Random random (1);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));

        return image;
    };

    // Wider than a thumbnail, in smooth bands that compress well: the reduced
    // path, and for the JPEG the scaled decode.
    auto bands = [] (juce::Image::PixelFormat format, int width, int height)
    {
        juce::Image image (format, width, height, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colours::red.withAlpha (0.5f), 0.0f, 0.0f,
                                                 juce::Colours::blue, (float) width, (float) height, false));
        g.fillAll();
        return image;
    };

    struct Seed
    {
        const char* name;
        juce::Image image;
        bool jpeg;
    };

    const Seed seeds[] {
        { "rgb.png", picture (juce::Image::RGB, 7, 5), false },
        { "alpha.png", picture (juce::Image::ARGB, 16, 3), false },
        { "one.png", picture (juce::Image::RGB, 1, 1), false },
        { "picture.jpg", picture (juce::Image::RGB, 24, 17), true },
        { "one.jpg", picture (juce::Image::RGB, 1, 1), true },
        { "wide.png", bands (juce::Image::ARGB, 600, 12), false },
        { "wide.jpg", bands (juce::Image::RGB, 1100, 16), true },
    };

    for (const auto& seed : seeds)
    {
        const auto file = folder.getChildFile (seed.name);
        file.deleteFile();
        juce::FileOutputStream out (file);

        const auto written = seed.jpeg ? juce::JPEGImageFormat().writeImageToStream (seed.image, out)
                                       : juce::PNGImageFormat().writeImageToStream (seed.image, out);

        if (! written)
            return 1;
    }

    // Once a finding: 256 bytes of JPEG claiming 65375 by 65496 pixels, whose
    // scan ends at the end marker; filled in row by row, it took 16 s.
    juce::MemoryOutputStream vast;

    if (! juce::Base64::convertFromBase64 (vast, "/9j/4AAQSkZJRgBBAQAAAQABAAD/2wBDAAUDBAQEAwUEBAQFBQUGBwwIBwcHBw8LCwkMEQ8SEhEPERETFhwXExQaFQ8RGCEYGh0dHx8fExciJCIeJBweHx7/2wBDAQUFBQcGBw4ICA4eFAFgFB4WHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4e/8AAEQj/2P9fAwEiAAIRAQMRAf/EABYAAQEBAAAAAAAAAAAAAAAAAAABCP8AAAAAAQBgYAARjjkABgAAAAAAAAAAAAH/2gAMAwEAAhEDEQA/AGUAOBQBSMoAcEAOBX//2Q==")
        || ! folder.getChildFile ("vast-claim.jpg").replaceWithData (vast.getData(), vast.getDataSize()))
        return 1;

    return 0;
}
