#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Bounds what the window lays out of a text. JUCE lays out a label's or an
    editor's whole text, a single line at glyph positions beyond what its
    renderer can hold and an unbroken word in time that grows with the square
    of its length; a value from a damaged or hostile file, or from the
    service, can be megabytes long. What is shown is cut; the value itself
    is kept whole by whoever owns it. */
namespace DisplayText
{
    /** More than any field, label or notice of the program needs, and short
        enough that even one unbroken word of it lays out at once. */
    constexpr int maxShownLength = 5000;

    /** True when the text has more than maxShownLength characters; it reads
        no further than that. */
    bool isTooLongToShow (const juce::String& text);

    /** The text itself when it is short enough, else its first
        maxShownLength characters followed by "…". */
    juce::String bounded (const juce::String& text);

    /** A label as JUCE draws it, but with its text bounded: the themes draw
        every label through it, so a long value in a label or a combo box
        (a role or country from a file) is laid out cut. */
    void drawLabel (juce::LookAndFeel_V2& look, juce::Graphics& g, juce::Label& label);
}
