#pragma once

#include <juce_graphics/juce_graphics.h>

/** The small fixed palette that every drawn surface takes its colours from.

    Besides these the program uses only the framework's white, transparent
    white, transparent black and red (the mark of a required field). */
struct ThemePalette
{
    /** Light surfaces: buttons, combo boxes, menus, labels and text editors. */
    static juce::Colour white() noexcept           { return juce::Colour (0xffffffff); }

    /** The standard text colour, and the dark caption of coloured buttons. */
    static juce::Colour text() noexcept            { return juce::Colour (0xff333434); }

    /** Ticks, scroll-bar thumbs, highlights, selection bars and blue buttons. */
    static juce::Colour accent() noexcept          { return juce::Colour (0xff29abe2); }

    /** Backgrounds of pages and panels. */
    static juce::Colour pageGrey() noexcept        { return juce::Colour (0xffe9e9e9); }

    /** The thin frame of the settings boxes and the caption of grey text buttons. */
    static juce::Colour frameGrey() noexcept       { return juce::Colour (0xff777777); }

    /** The header and the grey buttons of the upload page. */
    static juce::Colour headerGrey() noexcept      { return juce::Colour (0xff616161); }

    /** Dark buttons and labels, and the background of resizable windows. */
    static juce::Colour dark() noexcept            { return juce::Colour (0xff3a3a3a); }

    /** A dark button while it is toggled on. */
    static juce::Colour darkOn() noexcept          { return juce::Colour (0xff484848); }

    /** The title bar of document windows. */
    static juce::Colour black() noexcept           { return juce::Colour (0xff000000); }

    /** Highlighted menu text and the text of dark buttons. */
    static juce::Colour offWhite() noexcept        { return juce::Colour (0xfff1f2f2); }

    /** The text of labels on dark surfaces. */
    static juce::Colour darkLabelText() noexcept   { return juce::Colour (0xffeff0f1); }
};
