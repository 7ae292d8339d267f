#include "app/FrameArtwork.h"

namespace
{
    // The mark: three rising bars in an open ring, followed by the word mark.
    const char* logoSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 359.7 102.6">
  <circle cx="51.3" cy="51.3" r="44" fill="none" stroke="#29abe2" stroke-width="8"/>
  <rect x="30" y="52" width="10" height="22" rx="3" fill="#f1f2f2"/>
  <rect x="46" y="38" width="10" height="36" rx="3" fill="#f1f2f2"/>
  <rect x="62" y="26" width="10" height="48" rx="3" fill="#29abe2"/>
  <path fill="#f1f2f2" d="M118 30h9l12 34 12-34h9l-17 44h-8zM166 30h28v7h-20v11h18v7h-18v12h20v7h-28zM203 30h8v37h19v7h-27zM238 30h8v37h19v7h-27zM273 30h8v27c0 7 4 11 11 11s11-4 11-11v-27h8v27c0 12-7 18-19 18s-19-6-19-18zM322 30h8l12 21 12-21h8v44h-8v-30l-12 20-12-20v30h-8z"/>
</svg>)svg";

    const char* footerLogoSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 653.8 142.6">
  <circle cx="71.3" cy="71.3" r="60" fill="none" stroke="#777777" stroke-width="10"/>
  <rect x="42" y="72" width="14" height="30" rx="4" fill="#777777"/>
  <rect x="64" y="52" width="14" height="50" rx="4" fill="#777777"/>
  <rect x="86" y="36" width="14" height="66" rx="4" fill="#777777"/>
  <path fill="#777777" d="M170 40h14l20 52 20-52h14l-28 66h-12zM250 40h44v11h-31v16h28v11h-28v17h31v11h-44zM306 40h13v55h30v11h-43zM360 40h13v55h30v11h-43zM414 40h13v40c0 11 6 17 17 17s17-6 17-17v-40h13v40c0 18-11 28-30 28s-30-10-30-28zM490 40h13l19 32 19-32h13v66h-13v-45l-19 31-19-31v45h-13z"/>
</svg>)svg";

    const char* iconSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <rect width="16" height="16" rx="3" fill="#3a3a3a"/>
  <rect x="3" y="8" width="2.5" height="5" fill="#f1f2f2"/>
  <rect x="6.75" y="5" width="2.5" height="8" fill="#f1f2f2"/>
  <rect x="10.5" y="3" width="2.5" height="10" fill="#29abe2"/>
</svg>)svg";

    std::unique_ptr<juce::Drawable> parseSvg (const char* text)
    {
        if (auto xml = juce::parseXML (juce::String::fromUTF8 (text)))
            return juce::Drawable::createFromSVG (*xml);

        return {};
    }

    juce::Image renderSvg (const char* text, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);

        if (auto drawable = parseSvg (text))
        {
            juce::Graphics g (image);
            drawable->drawWithin (g, { 0.0f, 0.0f, (float) width, (float) height },
                                  juce::RectanglePlacement::centred, 1.0f);
        }

        return image;
    }

    /** A shadow fading from a soft black at one edge to nothing at the other. */
    juce::Image renderShadow (int width, int height, bool vertical)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        const auto dark = juce::Colours::black.withAlpha (0.35f);
        const auto clear = juce::Colours::black.withAlpha (0.0f);

        if (vertical)
            g.setGradientFill ({ dark, 0.0f, 0.0f, clear, 0.0f, (float) height, false });
        else
            g.setGradientFill ({ clear, 0.0f, 0.0f, dark, (float) width, 0.0f, false });

        g.fillAll();
        return image;
    }

    juce::Image cached (const char* key, std::function<juce::Image()> make)
    {
        const auto hash = juce::String (key).hashCode64();
        auto image = juce::ImageCache::getFromHashCode (hash);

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
    std::unique_ptr<juce::Drawable> createLogo()       { return parseSvg (logoSvg); }
    std::unique_ptr<juce::Drawable> createFooterLogo() { return parseSvg (footerLogoSvg); }

    juce::Image getWindowIcon()
    {
        return cached ("FrameArtwork::windowIcon", [] { return renderSvg (iconSvg, 16, 16); });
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
