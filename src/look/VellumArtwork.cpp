/*
 * Produces the program's drawings as SVG text and renders SVG text into images. Fixed drawings
 * come back as raw string literals. The drawings that take parameters contain upper-case
 * placeholder words, which are replaced by an opacity written with two decimals or by a colour
 * written as lower-case hex. Rendering parses the text with createDrawableFromSvg and draws it,
 * centred, into a transparent ARGB image, either at a requested size or at the drawing's own
 * bounds.
 */
#include "look/VellumArtwork.h"

#include "look/SvgButton.h"

namespace
{
    // Always two decimals: 0.5 becomes "0.50" and 1 becomes "1.00", a form that SVG opacity
    // attributes accept.
    juce::String number (float value)
    {
        return juce::String (value, 2);
    }

    // toDisplayString(false) leaves out the alpha, so 0xff29abe2 becomes "#29abe2"; any
    // transparency in the colour is dropped.
    juce::String hex (juce::Colour colour)
    {
        return "#" + colour.toDisplayString (false).toLowerCase();
    }

    // The true flag clears the image to transparent, so a null drawable gives a blank image of the
    // requested size. drawWithin scales the drawing to fit and keeps its proportions, drawing at
    // full opacity.
    juce::Image drawInto (juce::Drawable* drawable, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);

        if (drawable != nullptr)
        {
            juce::Graphics g (image);
            drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        }

        return image;
    }
}

juce::String VellumArtwork::logoSvg()
{
    // The raw-string delimiter svg lets the text hold quotes and line breaks without escapes; the
    // text ends at the closing delimiter.
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 359.7 102.6">
  <circle cx="51.3" cy="51.3" r="44" fill="none" stroke="#29abe2" stroke-width="8"/>
  <rect x="30" y="52" width="10" height="22" rx="3" fill="#f1f2f2"/>
  <rect x="46" y="38" width="10" height="36" rx="3" fill="#f1f2f2"/>
  <rect x="62" y="26" width="10" height="48" rx="3" fill="#29abe2"/>
  <path fill="#f1f2f2" d="M118 30h9l12 34 12-34h9l-17 44h-8zM166 30h28v7h-20v11h18v7h-18v12h20v7h-28zM203 30h8v37h19v7h-27zM238 30h8v37h19v7h-27zM273 30h8v27c0 7 4 11 11 11s11-4 11-11v-27h8v27c0 12-7 18-19 18s-19-6-19-18zM322 30h8l12 21 12-21h8v44h-8v-30l-12 20-12-20v30h-8z"/>
</svg>)svg";
}

juce::String VellumArtwork::footerLogoSvg()
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 653.8 142.6">
  <circle cx="71.3" cy="71.3" r="60" fill="none" stroke="#777777" stroke-width="10"/>
  <rect x="42" y="72" width="14" height="30" rx="4" fill="#777777"/>
  <rect x="64" y="52" width="14" height="50" rx="4" fill="#777777"/>
  <rect x="86" y="36" width="14" height="66" rx="4" fill="#777777"/>
  <path fill="#777777" d="M170 40h14l20 52 20-52h14l-28 66h-12zM250 40h44v11h-31v16h28v11h-28v17h31v11h-44zM306 40h13v55h30v11h-43zM360 40h13v55h30v11h-43zM414 40h13v40c0 11 6 17 17 17s17-6 17-17v-40h13v40c0 18-11 28-30 28s-30-10-30-28zM490 40h13l19 32 19-32h13v66h-13v-45l-19 31-19-31v45h-13z"/>
</svg>)svg";
}

juce::String VellumArtwork::loginLogoSvg()
{
    // Unlike the other two logos, this one gives a width and height as well as the view box.
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 357.6 99.2" width="357.6" height="99.2">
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
}

juce::String VellumArtwork::recordingIconSvg()
{
    // All eleven bars take their fill from the enclosing group rather than from each bar.
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 110 100"><g fill="#29abe2"><rect x="2" y="38.5" width="5" height="23" rx="2.5"/><rect x="12.1" y="29.3" width="5" height="41.4" rx="2.5"/><rect x="22.2" y="17.8" width="5" height="64.4" rx="2.5"/><rect x="32.3" y="8.6" width="5" height="82.8" rx="2.5"/><rect x="42.4" y="22.4" width="5" height="55.2" rx="2.5"/><rect x="52.5" y="4" width="5" height="92" rx="2.5"/><rect x="62.6" y="15.5" width="5" height="69" rx="2.5"/><rect x="72.7" y="27" width="5" height="46" rx="2.5"/><rect x="82.8" y="10.9" width="5" height="78.2" rx="2.5"/><rect x="92.9" y="31.6" width="5" height="36.8" rx="2.5"/><rect x="103" y="40.8" width="5" height="18.4" rx="2.5"/></g></svg>)svg";
}

juce::String VellumArtwork::windowIconSvg()
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16">
  <rect width="16" height="16" rx="3" fill="#3a3a3a"/>
  <rect x="3" y="8" width="2.5" height="5" fill="#f1f2f2"/>
  <rect x="6.75" y="5" width="2.5" height="8" fill="#f1f2f2"/>
  <rect x="10.5" y="3" width="2.5" height="10" fill="#29abe2"/>
</svg>)svg";
}

juce::String VellumArtwork::pencilSvg()
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 44 44" width="44" height="44">
  <path fill="#e9e9e9" d="M29 9 L35 15 L15 35 L9 29 Z"/>
  <path fill="#29abe2" d="M30.5 7.5 L33 5 A2.5 2.5 0 0 1 36.5 5 L39 7.5 A2.5 2.5 0 0 1 39 11 L36.5 13.5 Z"/>
  <path fill="#bdbdbd" d="M9 29 L15 35 L6 38 Z"/>
  <path fill="#333434" d="M6.9 35.5 L8.5 37.1 L6 38 Z"/>
</svg>)svg";
}

juce::String VellumArtwork::closeIconSvg (float opacity)
{
    // Every OPACITY in the text takes the formatted value, so an opacity of 0.4 gives
    // fill-opacity="0.40". The even-odd fill rule is what makes the cross a hole in the disc.
    return juce::String (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 161.7 160.6"><path fill="#000000" fill-opacity="OPACITY" fill-rule="evenodd" d="M2.8 80.3 A78 78 0 1 1 158.8 80.3 A78 78 0 1 1 2.8 80.3 Z M102.1 44.9 L116.2 59.1 L95 80.3 L116.2 101.5 L102.1 115.7 L80.8 94.4 L59.6 115.7 L45.5 101.5 L66.7 80.3 L45.5 59.1 L59.6 44.9 L80.8 66.2 Z"/></svg>)svg").replace ("OPACITY", number (opacity));
}

juce::String VellumArtwork::addIconSvg (float circleOpacity)
{
    // Adjacent raw literals join into one string at compile time, so the placeholder is inside a
    // single text before replace runs.
    return juce::String (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 69.5 69.7">)svg"
                         R"svg(<circle cx="34.75" cy="34.85" r="31.5" fill="#75beed" fill-opacity="OPACITY"/>)svg"
                         R"svg(<path d="M34.75 18.5 V51.2 M18.4 34.85 H51.1" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>)svg"
                         R"svg(</svg>)svg")
        .replace ("OPACITY", number (circleOpacity));
}

juce::String VellumArtwork::chevronUpSvg()
{
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 320 512">)svg"
           R"svg(<path fill="#29abe2" d="M160 150 L300 290 L255 335 L160 240 L65 335 L20 290 Z"/></svg>)svg";
}

juce::String VellumArtwork::chevronDownSvg()
{
    // Both chevrons share the same view box, and each path mirrors the other about y 256: this one
    // points at 362, the upward one at 150.
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 320 512">)svg"
           R"svg(<path fill="#29abe2" d="M160 362 L300 222 L255 177 L160 272 L65 177 L20 222 Z"/></svg>)svg";
}

juce::String VellumArtwork::trashIconSvg (juce::Colour colour)
{
    // The placeholder appears once, on the group's stroke, so every part of the outline takes the
    // colour; ThemePalette::text() gives stroke="#333434".
    return juce::String (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)svg"
                         R"svg(<g fill="none" stroke="COLOUR" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">)svg"
                         R"svg(<path d="M3 6 H21"/><path d="M9 6 V4 H15 V6"/>)svg"
                         R"svg(<rect x="5" y="6" width="14" height="15" rx="2"/>)svg"
                         R"svg(<path d="M10 10 V17"/><path d="M14 10 V17"/></g></svg>)svg")
        .replace ("COLOUR", hex (colour));
}

juce::String VellumArtwork::helpIconSvg (float ringOpacity, float markOpacity)
{
    // The two placeholders are replaced one after the other and the match is case-sensitive.
    // Neither word appears anywhere else in the text, so each replace changes only its own
    // attribute.
    return juce::String (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 151.6 151.6">)svg"
                         R"svg(<circle cx="75.8" cy="75.8" r="68" fill="none" stroke="#919191" stroke-width="9" stroke-opacity="RING"/>)svg"
                         R"svg(<g fill="#47a0ec" fill-opacity="MARK">)svg"
                         R"svg(<path d="M52 58 C52 42 63 33 77 33 C92 33 101 43 101 55 C101 67 93 72 86 77 C81 80 80 83 80 90 V94 H70 V88 C70 79 73 74 80 69 C87 64 90 61 90 55 C90 48 85 43 77 43 C68 43 63 49 63 58 Z"/>)svg"
                         R"svg(<circle cx="75" cy="111" r="7.5"/></g></svg>)svg")
        .replace ("RING", number (ringOpacity))
        .replace ("MARK", number (markOpacity));
}

juce::String VellumArtwork::accountIconSvg (juce::Colour colour)
{
    // COLOUR appears three times, for the ring, the head and the body, and replace changes all of
    // them.
    return juce::String (R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 59 59" width="59" height="59">
  <circle cx="29.5" cy="29.5" r="26.5" fill="none" stroke="COLOUR" stroke-width="3"/>
  <circle cx="29.5" cy="22" r="9" fill="COLOUR"/>
  <path fill="COLOUR" d="M13.5 46 C16 37 22.5 33.5 29.5 33.5 C36.5 33.5 43 37 45.5 46 C41 50.5 35.5 53 29.5 53 C23.5 53 18 50.5 13.5 46 Z"/>
</svg>)svg")
        .replace ("COLOUR", hex (colour));
}

juce::Image VellumArtwork::renderImage (const juce::String& svg, int width, int height)
{
    // Text that does not parse reaches drawInto as null, so the result is a transparent image of
    // the requested size, not a null image.
    return drawInto (createDrawableFromSvg (svg).get(), width, height);
}

juce::Image VellumArtwork::renderImage (const juce::String& svg)
{
    const auto drawable = createDrawableFromSvg (svg);

    // Text that does not parse gives a null image here, because there is no drawing to take a size
    // from.
    if (drawable == nullptr)
        return {};

    // getSmallestIntegerContainer rounds the bounds outward, so a drawing 10.2 units wide starting
    // at x 0 gives a width of 11. jmax stops a zero-sized drawing from asking for a zero-sized
    // image; it gets 1 by 1 instead.
    const auto size = drawable->getDrawableBounds().getSmallestIntegerContainer();
    return drawInto (drawable.get(), juce::jmax (1, size.getWidth()), juce::jmax (1, size.getHeight()));
}
