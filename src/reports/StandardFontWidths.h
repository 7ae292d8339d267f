#pragma once

#include <array>

/** Advance widths of one standard font, in thousandths of the font size, for
    every byte value at its code in the font's built-in encoding (Adobe
    StandardEncoding for Courier, Helvetica and Times, the fonts' own encodings
    for Symbol and ZapfDingbats). A code without a glyph has width 0. */
using StandardFontWidthTable = std::array<int, 256>;

/** The width table of font 1 to 14 (in the order of pdfStandardFontNames), or
    nullptr for any other number. */
const StandardFontWidthTable* standardFontWidths (int font);

/** The widths of the glyphs that a viewer shows for each byte of font 1 to 14
    as the writer declares its fonts: at the codes of WinAnsiEncoding for
    Courier, Helvetica and Times, at the built-in codes for Symbol and
    ZapfDingbats. nullptr for any other number. */
const StandardFontWidthTable* standardFontShownWidths (int font);
