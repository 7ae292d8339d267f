/*
 * Turns the header's pencil, held as an SVG document in text, into an image through
 * VellumArtwork's renderer.
 */
#include "app/AppArtwork.h"
#include "look/VellumArtwork.h"

namespace
{
    const char* const pencilSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 44 44" width="44" height="44">
  <path fill="#e9e9e9" d="M29 9 L35 15 L15 35 L9 29 Z"/>
  <path fill="#29abe2" d="M30.5 7.5 L33 5 A2.5 2.5 0 0 1 36.5 5 L39 7.5 A2.5 2.5 0 0 1 39 11 L36.5 13.5 Z"/>
  <path fill="#bdbdbd" d="M9 29 L15 35 L6 38 Z"/>
  <path fill="#333434" d="M6.9 35.5 L8.5 37.1 L6 38 Z"/>
</svg>)svg";
}

namespace AppArtwork
{
    juce::Image createPencilImage()
    {
        // 44 by 44 matches the SVG's own viewBox, so the drawing is neither scaled nor cut.
        return VellumArtwork::renderImage (pencilSvg, 44, 44);
    }
}
