#pragma once

#include "reports/StandardFontWidths.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

//==============================================================================
/** The base fonts of the fourteen standard Type1 fonts; font n (1 to 14) is
    resource /Fn and uses entry n - 1. */
inline constexpr const char* pdfStandardFontNames[14] =
{
    "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
    "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Symbol",
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
    "ZapfDingbats"
};

/** Width of a text in a standard font at an integer size: the sum of the
    widths of the glyphs a viewer shows for its bytes (WinAnsiEncoding, as the
    fonts are declared), plus 0.5, rounded half away from zero (so the empty
    text measures 1). Returns 0 for a font outside 1 to 14. */
int standardFontTextWidth (int font, int size, const std::string& text);

//==============================================================================
/** One pixel of an embedded image. */
struct PdfRgb
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

using PdfImageRows = std::vector<std::vector<PdfRgb>>;

/** An image's pixels as the file holds them: the red, green and blue bytes of
    every pixel, row after row from the top, compressed with zlib. */
struct PdfImagePixels
{
    int width = 0;
    int height = 0;
    std::string compressed;
};

/** A registered image: its compressed pixels and the XObject that will hold them. */
struct PdfImage
{
    std::string compressed;
    int objectNumber = 0;
    std::string name;
    int width = 0;
    int height = 0;
};

/** What a caller keeps of a registered image to place it. An objectNumber of 0
    marks an image that was not registered because it had no pixels. */
struct PdfImageRef
{
    int objectNumber = 0;
    std::string name;
    int width = 0;
    int height = 0;
};

//==============================================================================
/**
    A small writer of PDF files with the fourteen standard fonts, absolutely
    placed text, stroked lines and RGB images compressed with zlib.

    Pages are kept as content-stream text in memory and the whole file is built
    in one go. Coordinates are points from the bottom-left corner of the page.
*/
class PdfDocument
{
public:
    PdfDocument();

    //==============================================================================
    /** Selects font 1 to 14 at a size for the following text and measurements. */
    void setFont (int font, int size);

    /** Shows the bytes of a text with its baseline starting at (x, y). */
    void showText (const std::string& text, int x, int y);

    /** Strokes one path through the points, in order. */
    void drawPolyline (const std::vector<std::pair<int, int>>& points);

    void drawLine (int x1, int y1, int x2, int y2);

    //==============================================================================
    /** Width of a text in the current font and size; 0 when no font is set. */
    int textWidth (const std::string& text) const;

    /** Splits a text at white space into lines no wider than maxWidth in the
        current font. Words are never split; there is always at least one line. */
    std::vector<std::string> wrapText (const std::string& text, int maxWidth) const;

    //==============================================================================
    /** Registers an image given as rows of pixels from the top row down. An image
        without pixels is not registered and the returned reference draws nothing. */
    PdfImageRef addImage (const PdfImageRows& rows);

    /** Registers an image whose pixels were compressed before, so that a
        picture shown in many documents is compressed only once. */
    PdfImageRef addCompressedImage (const PdfImagePixels& pixels);

    /** The pixels as an image object holds them; no pixels (width and height
        0) for rows without any. */
    static PdfImagePixels compressPixels (const PdfImageRows& rows);

    /** Places a registered image with its bottom-left corner at (x, y). */
    void drawImage (const PdfImageRef& image, int x, int y, double scaleX, double scaleY);
    void drawImage (const PdfImageRef& image, int x, int y, double scale);

    /** Registers and places a copy of a JUCE image; its alpha is dropped. */
    void drawJuceImage (const juce::Image& image, int x, int y, double scale);

    /** The pixels of a JUCE image as addImage takes them, without its alpha;
        no rows for an invalid or empty image. */
    static PdfImageRows rowsOfJuceImage (const juce::Image& image);

    //==============================================================================
    /** Finishes the current page, even an empty one, and starts a new one
        without a font. */
    void newPage();

    /** The whole file. */
    std::string toPdfText() const;

    /** Writes the file whole through WholeFileWriter, replacing any file at
        the path only when the new one is complete. Returns false with the
        reason in error (FileWriteError) when it cannot be written. */
    bool writeToFile (const std::string& path, std::string& error) const;

    //==============================================================================
    int getPageWidth() const noexcept   { return pageWidth; }
    int getPageHeight() const noexcept  { return pageHeight; }
    int getCurrentFont() const noexcept { return currentFont; }
    int getCurrentFontSize() const noexcept { return currentFontSize; }

private:
    //==============================================================================
    std::vector<const std::string*> pagesToWrite() const;

    int pageWidth = 612;
    int pageHeight = 792;
    std::vector<std::string> pages;
    std::string currentPage;
    std::vector<PdfImage> images;
    int currentFont = 0;
    int currentFontSize = 0;

    JUCE_LEAK_DETECTOR (PdfDocument)
};
