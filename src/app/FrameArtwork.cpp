/*
 * Renders the window icon and the two shadows on first use and keeps them in JUCE's ImageCache
 * under a hash of a fixed key, so later calls return the cached image. A picture is rendered again
 * only after the cache has dropped it.
 */
#include "app/FrameArtwork.h"
#include "look/VellumArtwork.h"

namespace
{
    /** A shadow fading from a soft black at one edge to nothing at the other. */
    juce::Image renderShadow (int width, int height, bool vertical)
    {
        // The last argument clears the image to transparent before the gradient is drawn.
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        const auto dark = juce::Colours::black.withAlpha (0.35f);
        const auto clear = juce::Colours::black.withAlpha (0.0f);

        // A vertical shadow is darkest at its top edge, and a horizontal one is darkest at its
        // right edge.
        if (vertical)
            g.setGradientFill ({ dark, 0.0f, 0.0f, clear, 0.0f, (float) height, false });
        else
            g.setGradientFill ({ clear, 0.0f, 0.0f, dark, (float) width, 0.0f, false });

        g.fillAll();
        return image;
    }

    juce::Image cached (const char* key, std::function<juce::Image()> make)
    {
        // The 64-bit hash of the key string is the image's identity in the cache, which keeps the
        // three pictures apart.
        const auto hash = juce::String (key).hashCode64();
        auto image = juce::ImageCache::getFromHashCode (hash);

        // An image is null when it was never cached or the cache has released it.
        if (image.isNull())
        {
            image = make();
            juce::ImageCache::addImageToCache (image, hash);
        }

        return image;
    }
}

namespace FrameArtwork
{
    juce::Image getWindowIcon()
    {
        return cached ("FrameArtwork::windowIcon", [] { return VellumArtwork::renderImage (VellumArtwork::windowIconSvg(), 16, 16); });
    }

    juce::Image getHeaderShadow()
    {
        return cached ("FrameArtwork::headerShadow", [] { return renderShadow (29, 23, true); });
    }

    juce::Image getNavigationShadow()
    {
        return cached ("FrameArtwork::navigationShadow", [] { return renderShadow (30, 136, false); });
    }
}
