#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The four typefaces compiled into the program. Each getter makes its
    typeface once for the whole process, on first use and safely when several
    threads ask at once, and returns a copy of one font on it at the default
    height of 14; callers set the height they need with withHeight. */

/** Montserrat Regular: body text, labels and menus. */
juce::Font getMontserratRegularFont();

/** Montserrat SemiBold: free-standing labels and titles. */
juce::Font getMontserratSemiBoldFont();

/** Montserrat Bold: toggle captions and headings. */
juce::Font getMontserratBoldFont();

/** The DIN-style face of the coloured buttons (OSP-DIN). */
juce::Font getAlteDinFont();

/** The embedded typeface that a font names, or nullptr when it names none.

    FreeType does not register fonts made from memory with the system's font
    list, so a font that only names a family ("Montserrat" with the style
    "Bold", say) would otherwise fall back to a system face. A look and feel
    returns this from getTypefaceForFont when it is not null. The family
    "Montserrat" is chosen among its three weights by the font's style; the
    framework's default sans-serif name stands for defaultSansSerifName. */
juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font,
                                          const juce::String& defaultSansSerifName = "Montserrat");

/** Loads fontconfig's configuration (FcInit) for the whole process; false when
    it cannot. Call it before anything else uses fontconfig (the fallback faces
    here, the browser's toolkit in its child): fontconfig keeps two small
    blocks of its configuration parse unreachable, once per process, and in a
    build with LeakSanitizer exactly those allocations are left out of its
    report, so that any other leak still fails the sanitizer run. */
bool loadFontconfig();
