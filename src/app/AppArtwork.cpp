#include "app/AppArtwork.h"

namespace
{
    const char* const logoSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 357.6 99.2" width="357.6" height="99.2">
  <circle cx="49.6" cy="49.6" r="44" fill="#29abe2"/>
  <circle cx="49.6" cy="49.6" r="36" fill="none" stroke="#ffffff" stroke-width="3"/>
  <path fill="#ffffff" d="M30 30 L40 30 L49.6 60 L59.2 30 L69.2 30 L55 72 L44.2 72 Z"/>
  <g fill="#333434">
    <path d="M110 25 L120 25 L128 62 L136 25 L146 25 L133 75 L123 75 Z"/>
    <path d="M152 25 H184 V34 H161 V45.5 H180 V54.5 H161 V66 H184 V75 H152 Z"/>
    <path d="M192 25 H201 V66 H222 V75 H192 Z"/>
    <path d="M230 25 H239 V66 H260 V75 H230 Z"/>
    <path d="M268 25 H277 V57 A9 9 0 0 0 295 57 V25 H304 V57 A18 18 0 0 1 268 57 Z"/>
    <path d="M312 75 L312 25 L322 25 L329.5 48 L337 25 L347 25 L347 75 L338 75 L338 45 L332 64 L327 64 L321 45 L321 75 Z"/>
  </g>
</svg>)svg";

    const char* const accountSvgTemplate = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 59 59" width="59" height="59">
  <circle cx="29.5" cy="29.5" r="26.5" fill="none" stroke="COLOUR" stroke-width="3"/>
  <circle cx="29.5" cy="22" r="9" fill="COLOUR"/>
  <path fill="COLOUR" d="M13.5 46 C16 37 22.5 33.5 29.5 33.5 C36.5 33.5 43 37 45.5 46 C41 50.5 35.5 53 29.5 53 C23.5 53 18 50.5 13.5 46 Z"/>
</svg>)svg";

    const char* const pencilSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 44 44" width="44" height="44">
  <path fill="#e9e9e9" d="M29 9 L35 15 L15 35 L9 29 Z"/>
  <path fill="#29abe2" d="M30.5 7.5 L33 5 A2.5 2.5 0 0 1 36.5 5 L39 7.5 A2.5 2.5 0 0 1 39 11 L36.5 13.5 Z"/>
  <path fill="#bdbdbd" d="M9 29 L15 35 L6 38 Z"/>
  <path fill="#333434" d="M6.9 35.5 L8.5 37.1 L6 38 Z"/>
</svg>)svg";
}

namespace AppArtwork
{
    static std::unique_ptr<juce::Drawable> drawableFromSvg (const juce::String& svgText)
    {
        if (auto xml = juce::parseXML (svgText))
            return juce::Drawable::createFromSVG (*xml);

        return {};
    }

    std::unique_ptr<juce::Drawable> createLogo()
    {
        return drawableFromSvg (logoSvg);
    }

    juce::Image renderSvg (const char* svgText, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);

        if (auto drawable = drawableFromSvg (svgText))
        {
            juce::Graphics g (image);
            drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        }

        return image;
    }

    juce::Image createAccountImage (AccountState state)
    {
        // The picture sits on the dark header: light normally, blue while pressed.
        const auto colour = state == AccountState::pressed ? "#29abe2" : "#e9e9e9";
        const auto svg = juce::String (accountSvgTemplate).replace ("COLOUR", colour);
        return renderSvg (svg.toRawUTF8(), 59, 59);
    }

    juce::Image createPencilImage()
    {
        return renderSvg (pencilSvg, 44, 44);
    }
}
