#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The program's own drawings as SVG text: logos, icons and the row icon of
    recordings. All of them are our own work, made of simple shapes, so they
    stay sharp at any size and need no image files. */
namespace VellumArtwork
{
    /** The product logo of the navigation column: three rising bars in an
        open ring and the word mark in near white (view box 359.7 by 102.6). */
    juce::String logoSvg();

    /** The logo at the foot of the navigation column, all in grey (view box
        653.8 by 142.6). */
    juce::String footerLogoSvg();

    /** The logo of the login form: a blue emblem and dark text for its white
        card (view box 357.6 by 99.2). */
    juce::String loginLogoSvg();

    /** The row icon of recordings: eleven vertical bars forming a waveform. */
    juce::String recordingIconSvg();

    /** The window icon: three rising bars on a dark square (view box 16 by 16). */
    juce::String windowIconSvg();

    /** The rename pencil of the header, light with a blue end (view box 44 by 44). */
    juce::String pencilSvg();

    /** The close icon of list rows: one black shape (a disc with a cross cut
        out) at the given opacity, in a 161.7 by 160.6 view box. */
    juce::String closeIconSvg (float opacity);

    /** A white plus on a light-blue circle (75beed) whose circle has the given
        opacity (view box 69.5 by 69.7). */
    juce::String addIconSvg (float circleOpacity);

    /** Upward and downward chevrons filled with the accent (view box 320 by 512). */
    juce::String chevronUpSvg();
    juce::String chevronDownSvg();

    /** A trash can drawn as a stroked outline in the given colour (view box 24 by 24). */
    juce::String trashIconSvg (juce::Colour colour);

    /** A question mark in a ring: grey ring (919191), blue mark (47a0ec), each
        at its own opacity (view box 151.6 by 151.6). */
    juce::String helpIconSvg (float ringOpacity, float markOpacity);

    /** A person in a ring, for the account button, in the given colour
        (view box 59 by 59). */
    juce::String accountIconSvg (juce::Colour colour);

    /** Draws an SVG text into a transparent image of the given size, centred
        with its proportions kept; an empty image when the text is no SVG. */
    juce::Image renderImage (const juce::String& svg, int width, int height);

    /** The same at the drawing's own size in its units; a null image when the
        text is no SVG. */
    juce::Image renderImage (const juce::String& svg);
}
