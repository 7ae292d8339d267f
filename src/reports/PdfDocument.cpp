/*
 * Builds a PDF file as text in memory. Drawing calls append content-stream operators to the
 * current page, and newPage() moves that page to the finished list. Images are registered as
 * XObjects numbered from 15, after the fourteen font objects. toPdfText() writes the objects in
 * ascending number order: fonts, images, the shared resources, the catalog, the page tree, the
 * page objects and then their content streams. FileBuilder records each object's byte offset on
 * the way, which is what the cross-reference table needs. Text widths come from the standard-font
 * glyph width tables.
 */
#include "reports/PdfDocument.h"
#include "documents/WholeFileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
    // Content-stream operators, each followed by what the writer puts after it.
    constexpr const char* beginTextOperator = "BT";
    constexpr const char* endTextOperator = "ET";
    constexpr const char* fontOperator = "Tf";
    constexpr const char* textMatrixOperator = "Tm";
    constexpr const char* showTextOperator = "Tj";
    constexpr const char* moveToOperator = "m";
    constexpr const char* lineToOperator = "l";
    constexpr const char* strokeOperator = "S";
    constexpr const char* saveStateOperator = "q";
    constexpr const char* concatMatrixOperator = "cm";
    constexpr const char* drawObjectOperator = "Do";
    constexpr const char* restoreStateOperator = "Q";

    // Objects 1 to 14 are the standard fonts, so the first image is object 15.
    constexpr int firstImageObject = 15;

    /** Rounds the way every measured or scaled size is rounded: add one half,
        then round halves away from zero. */
    int roundUpHalf (double value)
    {
        // Example: 10.2 gives lround(10.7) = 11, and a whole 10.0 gives lround(10.5) = 11, so
        // exact sizes also grow by one.
        return (int) std::lround (value + 0.5);
    }

    bool isWhiteSpace (char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    // Runs of white space count as one separator. Leading or trailing space yields no empty word,
    // and empty or all-space text yields no words.
    std::vector<std::string> splitWords (const std::string& text)
    {
        std::vector<std::string> words;
        std::string word;

        for (auto c : text)
        {
            if (isWhiteSpace (c))
            {
                if (! word.empty())
                    words.push_back (std::move (word));

                // Clearing after the move gives a known empty string, since a moved-from string's
                // contents are unspecified.
                word.clear();
            }
            else
            {
                word += c;
            }
        }

        if (! word.empty())
            words.push_back (std::move (word));

        return words;
    }

    std::string num (int value)
    {
        return std::to_string (value);
    }

    /** Collects the file and the byte offset of every object as it goes. */
    struct FileBuilder
    {
        std::string text;
        std::vector<std::size_t> offsets;

        void beginObject (int number)
        {
            // The offset is taken before the "n 0 obj" header, so the cross-reference entry points
            // at the object's first byte.
            offsets.push_back (text.size());
            line (num (number) + " 0 obj");
        }

        void line (const std::string& s)
        {
            text += s;
            text += '\n';
        }

        void endObject()
        {
            line ("endobj");
            line ("");
        }
    };
}

//==============================================================================
int standardFontTextWidth (int font, int size, const std::string& text)
{
    // Measured with the glyphs that are drawn, so that text measured to fit
    // a place fits it on the page, accents and quotes included.
    auto* widths = standardFontShownWidths (font);

    if (widths == nullptr)
        return 0;

    double sum = 0.0;

    // The cast keeps bytes above 127 indexing entries 128 to 255 instead of going negative.
    // Example: a glyph width of 500 at size 12 adds 6 points.
    for (auto c : text)
        sum += (*widths)[(unsigned char) c] / 1000.0 * size;

    return roundUpHalf (sum);
}

//==============================================================================
PdfDocument::PdfDocument() = default;

void PdfDocument::setFont (int font, int size)
{
    // Example: font 5 at size 12 writes "/F5 12 Tf". The font and size are remembered so textWidth
    // measures in what is shown.
    currentPage += "/F" + num (font) + " " + num (size) + " " + fontOperator + "\n";
    currentFont = font;
    currentFontSize = size;
}

void PdfDocument::showText (const std::string& text, int x, int y)
{
    std::string operand;
    operand.reserve (text.size() + 8);

    for (auto c : text)
    {
        // Parentheses and backslashes are escaped so that the text cannot close the literal string
        // early.
        if (c == '(' || c == ')' || c == '\\')
            operand += '\\';

        operand += c;
    }

    // An identity text matrix with a translation places each text absolutely, independent of
    // earlier text.
    currentPage += "1 0 0 1 " + num (x) + " " + num (y) + " " + textMatrixOperator + "\n";
    currentPage += "(" + operand + ") " + showTextOperator + "\n";
}

void PdfDocument::drawPolyline (const std::vector<std::pair<int, int>>& points)
{
    // The first point moves and every later one draws a line. One point strokes nothing visible,
    // and no points leaves a bare stroke.
    for (std::size_t i = 0; i < points.size(); ++i)
        currentPage += num (points[i].first) + " " + num (points[i].second) + " "
                     + (i == 0 ? moveToOperator : lineToOperator) + "\n";

    currentPage += std::string (strokeOperator) + "\n";
}

void PdfDocument::drawLine (int x1, int y1, int x2, int y2)
{
    drawPolyline ({ { x1, y1 }, { x2, y2 } });
}

//==============================================================================
int PdfDocument::textWidth (const std::string& text) const
{
    // The font is 0 from construction and after every newPage() until setFont() is called.
    if (currentFont == 0)
        return 0;

    return standardFontTextWidth (currentFont, currentFontSize, text);
}

std::vector<std::string> PdfDocument::wrapText (const std::string& text, int maxWidth) const
{
    std::vector<std::string> lines;
    std::string current;

    for (const auto& word : splitWords (text))
    {
        auto candidate = current;

        if (! candidate.empty())
        {
            const auto last = candidate.back();
            // Sentence-ending punctuation is followed by two spaces. "Go." then "on" measures as
            // "Go.  on".
            candidate += (last == '.' || last == '!' || last == '?') ? "  " : " ";
        }

        candidate += word;

        // A word that overflows starts a new line. A word wider than maxWidth still stands unsplit
        // on its own line.
        if (maxWidth < textWidth (candidate))
        {
            lines.push_back (current);
            current = word;
        }
        else
        {
            current = std::move (candidate);
        }
    }

    // The last line is always added, so empty text gives one empty line.
    lines.push_back (current);
    return lines;
}

//==============================================================================
PdfImageRef PdfDocument::addImage (const PdfImageRows& rows)
{
    return addCompressedImage (compressPixels (rows));
}

PdfImageRef PdfDocument::addCompressedImage (const PdfImagePixels& pixels)
{
    // An image without pixels would be written with a zero size, which no
    // reader accepts, so it is left out of the file altogether.
    if (pixels.width <= 0 || pixels.height <= 0)
        return {};

    PdfImage image;
    image.compressed = pixels.compressed;
    // Numbers follow registration order: the first image is 15 and the second 16. This keeps
    // objects consecutive for the cross-reference table.
    image.objectNumber = firstImageObject + (int) images.size();
    image.name = "/Img" + num (image.objectNumber);
    image.width = pixels.width;
    image.height = pixels.height;

    images.push_back (std::move (image));
    const auto& added = images.back();
    return { added.objectNumber, added.name, added.width, added.height };
}

void PdfDocument::drawImage (const PdfImageRef& image, int x, int y, double scaleX, double scaleY)
{
    // An unregistered reference, number 0, draws nothing.
    if (image.objectNumber == 0)
        return;

    // Example: width 200 at scale 0.5 gives roundUpHalf(100) = 101 points.
    const auto w = roundUpHalf (image.width * scaleX);
    const auto h = roundUpHalf (image.height * scaleY);

    // The save and restore keep the image's matrix from affecting whatever is drawn after it.
    currentPage += std::string (saveStateOperator) + " " + num (w) + " 0 0 " + num (h) + " "
                 + num (x) + " " + num (y) + " " + concatMatrixOperator + " "
                 + image.name + " " + drawObjectOperator + " " + restoreStateOperator + "\n";
}

void PdfDocument::drawImage (const PdfImageRef& image, int x, int y, double scale)
{
    drawImage (image, x, y, scale, scale);
}

void PdfDocument::drawJuceImage (const juce::Image& image, int x, int y, double scale)
{
    // Every call registers a new image object, even for a picture drawn before.
    drawImage (addImage (rowsOfJuceImage (image)), x, y, scale);
}

PdfImagePixels PdfDocument::compressPixels (const PdfImageRows& rows)
{
    // No rows, or an empty first row, gives width and height 0, which addCompressedImage refuses.
    if (rows.empty() || rows.front().empty())
        return {};

    PdfImagePixels pixels;
    pixels.width = (int) rows.front().size();
    pixels.height = (int) rows.size();

    juce::MemoryOutputStream compressed;

    {
        // JUCE's compressor writes the zlib format that /FlateDecode reads
        // unless it is given the window of a gzip file.
        juce::GZIPCompressorOutputStream zlib (compressed, 9);
        // Three bytes per pixel, one buffer reused for every row.
        std::vector<std::uint8_t> bytes ((std::size_t) pixels.width * 3);

        for (const auto& row : rows)
        {
            // Every row is as wide as the first, as the image's width says.
            std::fill (bytes.begin(), bytes.end(), (std::uint8_t) 0);

            for (std::size_t i = 0; i < row.size() && i < (std::size_t) pixels.width; ++i)
            {
                bytes[3 * i] = row[i].red;
                bytes[3 * i + 1] = row[i].green;
                bytes[3 * i + 2] = row[i].blue;
            }

            zlib.write (bytes.data(), bytes.size());
        }

        zlib.flush();
    }

    // The data is read only after the compressor's scope has ended, so the compressor has finished
    // writing into the memory stream.
    pixels.compressed.assign ((const char*) compressed.getData(), compressed.getDataSize());
    return pixels;
}

PdfImageRows PdfDocument::rowsOfJuceImage (const juce::Image& image)
{
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return {};

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    PdfImageRows rows ((std::size_t) pixels.height);

    for (int py = 0; py < pixels.height; ++py)
    {
        auto& row = rows[(std::size_t) py];
        row.reserve ((std::size_t) pixels.width);

        for (int px = 0; px < pixels.width; ++px)
        {
            const auto colour = pixels.getPixelColour (px, py);
            row.push_back ({ colour.getRed(), colour.getGreen(), colour.getBlue() });
        }
    }

    return rows;
}

//==============================================================================
void PdfDocument::newPage()
{
    // The page is kept even when empty. Only the unfinished current page is ever dropped.
    pages.push_back (std::move (currentPage));
    currentPage.clear();
    // Each page's content stream starts with no font, so text and measurement need a new
    // setFont().
    currentFont = 0;
    currentFontSize = 0;
}

std::vector<const std::string*> PdfDocument::pagesToWrite() const
{
    std::vector<const std::string*> list;

    for (const auto& page : pages)
        list.push_back (&page);

    // An empty unfinished page is left out, so a document with nothing drawn has zero pages.
    if (! currentPage.empty())
        list.push_back (&currentPage);

    return list;
}

std::string PdfDocument::toPdfText() const
{
    FileBuilder out;

    // These sizes only estimate the reservation, adding 300 bytes per object for its dictionary;
    // the output does not depend on them.
    std::size_t imageBytes = 0;
    for (const auto& image : images)
        imageBytes += image.compressed.size() + 300;

    std::size_t pageBytes = 0;
    for (const auto& page : pages)
        pageBytes += page.size() + 300;

    out.text.reserve (4096 + imageBytes + pageBytes + currentPage.size());

    // Version 1.2 is the first that knows /FlateDecode.
    out.line ("%PDF-1.2");
    out.line ("");

    for (int font = 1; font <= 14; ++font)
    {
        out.beginObject (font);
        out.line ("<<");
        out.line ("   /Type     /Font");
        out.line ("   /Subtype  /Type1");
        // Resource /Fn refers to object n, which names entry n - 1.
        out.line (std::string ("   /BaseFont /") + pdfStandardFontNames[font - 1]);
        out.line ("   /Encoding /WinAnsiEncoding");
        out.line (">>");
        out.endObject();
    }

    for (const auto& image : images)
    {
        out.beginObject (image.objectNumber);
        out.line ("<<");
        out.line ("   /Type              /XObject");
        out.line ("   /Subtype           /Image");
        out.line ("   /Width             " + num (image.width));
        out.line ("   /Height            " + num (image.height));
        out.line ("   /BitsPerComponent  8");
        out.line ("   /ColorSpace        /DeviceRGB");
        out.line ("   /Filter            /FlateDecode");
        out.line ("   /Length            " + std::to_string (image.compressed.size()));
        out.line (">>");
        out.line ("stream");
        out.text += image.compressed;
        // This newline separates the data from "endstream" and is not counted in /Length.
        out.line ("");
        out.line ("endstream");
        out.endObject();
    }

    // The resources follow the last image, so they are object 15 when there are no images.
    const int resources = firstImageObject + (int) images.size();

    out.beginObject (resources);
    out.line ("<<");
    out.line ("   /Font <<");

    for (int font = 1; font <= 14; ++font)
        out.line ("      /F" + num (font) + " " + num (font) + " 0 R");

    out.line ("   >>");

    if (! images.empty())
    {
        out.line ("   /XObject <<");

        for (const auto& image : images)
            out.line ("      " + image.name + " " + num (image.objectNumber) + " 0 R");

        out.line ("   >>");
    }

    out.line (">>");
    out.endObject();

    const auto pageList = pagesToWrite();
    const int pageCount = (int) pageList.size();
    // Example: with 2 images and 3 pages, the resources are 17, the catalog 18 and the tree 19.
    // The pages are 20 to 22 and their contents 23 to 25.
    const int catalog = resources + 1;
    const int pageTree = resources + 2;
    const int firstPage = resources + 3;
    const int firstContents = firstPage + pageCount;

    out.beginObject (catalog);
    out.line ("<<");
    out.line ("   /Type /Catalog");
    out.line ("   /Pages " + num (pageTree) + " 0 R");
    out.line (">>");
    out.endObject();

    std::string kids;
    for (int k = 0; k < pageCount; ++k)
        kids += " " + num (firstPage + k) + " 0 R";

    out.beginObject (pageTree);
    out.line ("<<");
    out.line ("   /Type /Pages");
    // One MediaBox on the tree is inherited by every page.
    out.line ("   /MediaBox [ 0 0 " + num (pageWidth) + " " + num (pageHeight) + " ]");
    out.line ("   /Count " + num (pageCount));
    out.line ("   /Kids [" + kids + " ]");
    out.line (">>");
    out.endObject();

    for (int k = 0; k < pageCount; ++k)
    {
        out.beginObject (firstPage + k);
        out.line ("<<");
        out.line ("   /Type /Page");
        out.line ("   /Parent " + num (pageTree) + " 0 R");
        out.line ("   /Contents " + num (firstContents + k) + " 0 R");
        // Every page shares the single resource dictionary.
        out.line ("   /Resources " + num (resources) + " 0 R");
        out.line (">>");
        out.endObject();
    }

    for (int k = 0; k < pageCount; ++k)
    {
        const auto& operators = *pageList[(std::size_t) k];
        // The length counts "BT", its newline, the operators, which end in their own newlines, and
        // "ET". The newline after "ET" belongs before "endstream".
        const auto length = std::string (beginTextOperator).size() + 1 + operators.size()
                          + std::string (endTextOperator).size();

        out.beginObject (firstContents + k);
        out.line ("<<");
        out.line ("   /Length " + std::to_string (length));
        out.line (">>");
        out.line ("stream");
        out.line (beginTextOperator);
        out.text += operators;
        out.line (endTextOperator);
        out.line ("endstream");
        out.endObject();
    }

    // startxref must give the byte offset of the "xref" keyword.
    const auto crossReference = out.text.size();
    // The offsets are listed in recording order, so objects must have been begun as 1, 2, 3 and so
    // on, without gaps. One more entry is added for object 0.
    const auto size = out.offsets.size() + 1;

    out.line ("xref");
    out.line ("0 " + std::to_string (size));
    // Object 0 heads the free list. Every entry is 20 bytes, including the trailing space and
    // newline.
    out.line ("0000000000 65535 f ");

    for (auto offset : out.offsets)
    {
        char entry[32];
        // Offsets are written as ten digits, zero-padded.
        std::snprintf (entry, sizeof (entry), "%010zu 00000 n ", offset);
        out.line (entry);
    }

    out.line ("trailer");
    out.line ("<<");
    out.line ("   /Size " + std::to_string (size));
    out.line ("   /Root " + num (catalog) + " 0 R");
    out.line (">>");
    out.line ("startxref");
    out.line (std::to_string (crossReference));
    out.line ("%%EOF");

    return std::move (out.text);
}

bool PdfDocument::writeToFile (const std::string& path, std::string& error) const
{
    // Written as the bytes stand, so the recorded offsets stay exact; a
    // failure keeps the old report and the system's own reason.
    const auto text = toPdfText();
    // A relative path is resolved against the current working directory.
    const auto outcome = WholeFileWriter::write (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (path.c_str())),
                                                 text.data(), text.size());

    // The error string is overwritten on every call, success included.
    error = outcome.getErrorMessage().toStdString();
    return outcome.wasOk();
}
