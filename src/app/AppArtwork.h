#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's own pictures for the header and the login card, drawn here
    as small SVG documents and turned into drawables or images on demand. */
namespace AppArtwork
{
    /** The login card's logo: an emblem and the word mark, in a 357.6 by
        99.2 view box. */
    std::unique_ptr<juce::Drawable> createLogo();

    /** The header's account picture, 59 by 59 pixels: the normal, mouse-over
        and pressed forms. */
    enum class AccountState { normal, over, pressed };
    juce::Image createAccountImage (AccountState state);

    /** The header's rename picture, a pencil of 44 by 44 pixels. */
    juce::Image createPencilImage();

    /** Renders an SVG document into a transparent image of the given size,
        keeping its proportions; an empty image when the text is no SVG. */
    juce::Image renderSvg (const char* svgText, int width, int height);
}
