/*
 * Tests the PDF writer: measuring and wrapping text in the standard fonts, the exact objects and
 * content streams it emits, embedding images, and writing files. Many tests pick objects out by
 * number, which depends on the numbering order: fourteen font objects, then one object per image,
 * then resources, catalog, page tree, the pages, and one content stream per page. Some tests give
 * the written file to outside readers (a word extractor, a page renderer, qpdf and pdftotext) to
 * confirm that a reader sees what the writer meant.
 */
#include "reports/PdfDocument.h"
#include "reports/PdfTestHelpers.h"
#include "support/ExternalTool.h"
#include "support/ReportChecks.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
    // Font numbers as setFont and standardFontTextWidth take them; the resources name each font /F
    // plus its number, so helvetica appears as /F5.
    constexpr int courier = 1;
    constexpr int helvetica = 5;
    constexpr int helveticaBold = 6;

    // Builds height rows of width pixels, all of one colour.
    PdfImageRows solidRows (int width, int height, PdfRgb colour)
    {
        return PdfImageRows ((std::size_t) height, std::vector<PdfRgb> ((std::size_t) width, colour));
    }

    // Returns the bytes between the first "stream\n" (7 characters) and the last "\nendstream" of
    // the given object, so whole content streams can be compared.
    std::string contentStreamOf (const std::string& pdf, int objectNumber)
    {
        const auto object = pdftest::objectText (pdf, objectNumber);
        const auto start = object.find ("stream\n") + 7;
        const auto end = object.rfind ("\nendstream");
        return object.substr (start, end - start);
    }

}

//==============================================================================
TEST (PdfMeasuring, StandardFontTextWidthAddsOneHalfBeforeRounding)
{
    struct Case { const char* name; int font; int size; std::string text; int expected; };

    // The expected values are the summed glyph widths plus one half, then rounded. Courier "AB" at
    // size 10 is exactly 12, so 12.5 rounds to 13, and empty text gives 0.5, which rounds to 1.
    // Fonts 0 and 15 lie outside the fourteen standard fonts and measure 0.
    const Case cases[] =
    {
        { "empty text measures one",               helvetica,     12, "",          1 },
        { "exact width gains a whole point",       courier,       10, "AB",        13 },
        { "fraction rounds up past the half",      helvetica,     10, "A",         7 },
        { "several glyphs summed before rounding", helvetica,     11, "Hello",     26 },
        { "bold widths differ",                    helveticaBold, 12, "A",         9 },
        { "code 39 is the quote shown",            helvetica,     10, "'",         2 },
        { "code 96 is the grave accent shown",     helvetica,     10, "`",         4 },
        { "codes below space are empty",           helvetica,     10, "\x01\x1f",  1 },
        { "e acute at its WinAnsi code",           helvetica,     10, "\xe9",      6 },
        { "u diaeresis at its WinAnsi code",       helvetica,     10, "\xfc",      6 },
        { "em dash and euro",                      helvetica,     10, "\x97\x80",  16 },
        { "font zero measures nothing",            0,             12, "Hello",     0 },
        { "font fifteen measures nothing",         15,            12, "Hello",     0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (standardFontTextWidth (c.font, c.size, c.text), c.expected);
    }
}

// A reader lays each text out as wide as the writer measured it: accented
// letters, quotes and dashes included.
TEST (PdfMeasuring, MeasuredWidthsAreTheWidthsAReaderLaysOut)
{
    // No text contains a space, so a reader reports each one as a single word and the words line
    // up one to one with the texts shown.
    const std::string texts[] = {
        "Plain",
        "Beyonc\xe9",
        "M\xfcller\xf6\xe0\xe5\xf1",
        "it's`quoted`",
        "\x93" "dash\x94\x97\x96\x85\x80",
        "\xc0\xc9\xce\xd5\xdc\xdf\xe6\xf8",
    };

    PdfDocument pdf;
    int y = 740;

    for (auto font : { helvetica, helveticaBold })
    {
        pdf.setFont (font, 20);

        for (const auto& text : texts)
        {
            pdf.showText (text, 72, y);
            y -= 30;
        }
    }

    TemporaryFolder temp;
    const auto file = temp.getFolder().getChildFile ("widths.pdf");
    std::string error;
    ASSERT_TRUE (pdf.writeToFile (file.getFullPathName().toStdString(), error)) << error;

    const auto words = pdfWords (file);
    // The Helvetica lines come first, then the same texts in Helvetica Bold; the loop below relies
    // on this order to work out the font and text from the index.
    ASSERT_EQ (words.size(), 2 * std::size (texts));

    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const auto font = i < std::size (texts) ? helvetica : helveticaBold;
        const auto& text = texts[i % std::size (texts)];
        SCOPED_TRACE (words[i].text);

        // The measure adds up to one point for rounding.
        const auto measured = standardFontTextWidth (font, 20, text);
        EXPECT_NEAR (words[i].xMin, 72.0, 0.01);
        // The laid-out width may not exceed the measure, and may fall short of it by no more than
        // the one rounding point plus a small tolerance.
        EXPECT_LE (words[i].xMax - 72.0, measured);
        EXPECT_GT (words[i].xMax - 72.0, measured - 1.01);
    }
}

TEST (PdfMeasuring, TextWidthUsesTheCurrentFontOnlyWhileOneIsSet)
{
    PdfDocument pdf;
    // With no font set, textWidth gives 0 even for empty text, unlike the 1 it gives once a font
    // is set.
    EXPECT_EQ (pdf.textWidth (""), 0);
    EXPECT_EQ (pdf.textWidth ("Hello"), 0);

    pdf.setFont (helvetica, 11);
    EXPECT_EQ (pdf.textWidth (""), 1);
    EXPECT_EQ (pdf.textWidth ("Hello"), 26);

    // A new page drops the current font, so widths are 0 again until setFont is called.
    pdf.newPage();
    EXPECT_EQ (pdf.textWidth ("Hello"), 0);
}

//==============================================================================
TEST (PdfWrapping, SplitsAtWhiteSpaceIntoLinesThatFit)
{
    // In Courier 10 every glyph is 6 points, so n bytes measure 6n + 1.
    struct Case { const char* name; std::string text; int maxWidth; std::vector<std::string> expected; };

    // "aaa bbb" is 7 bytes, which is 43 points, so a limit of 43 keeps it and 42 splits it. After
    // a full stop, "!" or "?" the words are joined with two spaces, so "end.  next" is 10 bytes,
    // or 61 points. A word wider than the line gets a line of its own, and when it is the first
    // word an empty line comes before it.
    const Case cases[] =
    {
        { "line exactly as wide as allowed is kept", "aaa bbb", 43, { "aaa bbb" } },
        { "one point less breaks it",                "aaa bbb", 42, { "aaa", "bbb" } },
        { "two spaces after a full stop",            "end. next", 61, { "end.  next" } },
        { "no space carried over a break",           "end. next", 60, { "end.", "next" } },
        { "two spaces after ! and ?",                "wow! yes? ok", 1000, { "wow!  yes?  ok" } },
        { "first word wider than the line",          "abcdefghij x", 30, { "", "abcdefghij", "x" } },
        { "later word wider than the line",          "a verylongword b", 30, { "a", "verylongword", "b" } },
        { "empty text gives one empty line",         "", 100, { "" } },
        { "blank text gives one empty line",         " \t\n\r\v\f ", 100, { "" } },
        { "runs of white space become one space",    " a\tb\n\nc  ", 1000, { "a b c" } },
        { "high bytes are not white space",          "a\xa0" "b \x85z", 1000, { "a\xa0" "b \x85z" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PdfDocument pdf;
        pdf.setFont (courier, 10);
        EXPECT_EQ (pdf.wrapText (c.text, c.maxWidth), c.expected);
    }
}

TEST (PdfWrapping, WithoutFontNothingWraps)
{
    PdfDocument pdf;
    // Without a font every width is 0, so even a 1-point limit keeps everything on one line, still
    // with two spaces after the full stop.
    EXPECT_EQ (pdf.wrapText ("one two. three four", 1), std::vector<std::string> { "one two.  three four" });
}

//==============================================================================
TEST (PdfContent, TinyPageHasTheOperatorsInsideOneTextObject)
{
    PdfDocument pdf;
    pdf.setFont (helvetica, 12);
    // The brackets and the backslash must come out escaped inside the string operand, while the
    // high byte passes through unchanged.
    pdf.showText ("Hi (there) \\ \xe9", 10, 20);
    pdf.drawLine (1, 2, 3, 4);
    pdf.drawPolyline ({ { -5, 10 }, { 0, 0 }, { 7, -3 } });

    const auto text = pdf.toPdfText();
    pdftest::expectConsistentFileStructure (text);

    // Text, lines and polylines all go inside one BT ... ET block. The text position is set with a
    // Tm matrix, and each line or polyline is a moveto, then linetos, then a stroke.
    const std::string expectedStream = "BT\n"
                                       "/F5 12 Tf\n"
                                       "1 0 0 1 10 20 Tm\n"
                                       "(Hi \\(there\\) \\\\ \xe9) Tj\n"
                                       "1 2 m\n"
                                       "3 4 l\n"
                                       "S\n"
                                       "-5 10 m\n"
                                       "0 0 l\n"
                                       "7 -3 l\n"
                                       "S\n"
                                       "ET";

    // Fonts 1-14, resources 15, catalog 16, tree 17, page 18, contents 19.
    EXPECT_EQ (pdftest::objectText (text, 19),
               "19 0 obj\n<<\n   /Length " + std::to_string (expectedStream.size()) + "\n>>\nstream\n"
                   + expectedStream + "\nendstream\nendobj\n");
    // The page refers to its own content stream and to the shared resources object.
    EXPECT_EQ (pdftest::objectText (text, 18),
               "18 0 obj\n<<\n   /Type /Page\n   /Parent 17 0 R\n   /Contents 19 0 R\n   /Resources 15 0 R\n>>\nendobj\n");
    EXPECT_EQ (pdftest::objectText (text, 17),
               "17 0 obj\n<<\n   /Type /Pages\n   /MediaBox [ 0 0 612 792 ]\n   /Count 1\n   /Kids [ 18 0 R ]\n>>\nendobj\n");
    EXPECT_EQ (pdftest::objectText (text, 16), "16 0 obj\n<<\n   /Type /Catalog\n   /Pages 17 0 R\n>>\nendobj\n");
}

TEST (PdfContent, EmptyDocumentHasNoPagesAndEighteenEntries)
{
    const auto text = PdfDocument().toPdfText();
    pdftest::expectConsistentFileStructure (text);

    // "%PDF-1.2\n\n" is 10 bytes, so the first object starts at offset 10, which its
    // cross-reference entry must record.
    EXPECT_EQ (text.find ("1 0 obj"), 10u);
    EXPECT_NE (text.find ("\n0000000010 00000 n \n"), std::string::npos);
    EXPECT_NE (text.find ("   /Count 0\n   /Kids [ ]\n"), std::string::npos);
    // Seventeen objects (fourteen fonts, resources, catalog and page tree) plus the free entry
    // give a size of 18.
    EXPECT_NE (text.find ("   /Size 18\n   /Root 16 0 R\n"), std::string::npos);
    EXPECT_EQ (text.find ("/Type /Page\n"), std::string::npos);
    EXPECT_EQ (text.find ("/XObject"), std::string::npos);
    EXPECT_EQ (text.find ("/Info"), std::string::npos);

    EXPECT_EQ (pdftest::objectText (text, 1),
               "1 0 obj\n<<\n   /Type     /Font\n   /Subtype  /Type1\n   /BaseFont /Courier\n"
               "   /Encoding /WinAnsiEncoding\n>>\nendobj\n");
    EXPECT_NE (pdftest::objectText (text, 14).find ("   /BaseFont /ZapfDingbats\n"), std::string::npos);

    const auto resources = pdftest::objectText (text, 15);
    EXPECT_NE (resources.find ("   /Font <<\n      /F1 1 0 R\n"), std::string::npos);
    EXPECT_NE (resources.find ("      /F14 14 0 R\n   >>\n>>\n"), std::string::npos);
}

TEST (PdfContent, NewPageKeepsEmptyFinishedPagesButNotAnEmptyLastOne)
{
    struct Case { const char* name; int newPages; bool drawAfter; int expectedCount; };

    // A break with nothing drawn after it adds no page, yet a page closed by a second break is
    // kept even though it is empty.
    const Case cases[] =
    {
        { "one finished page",                  1, false, 1 },
        { "two new pages give an empty page",   2, false, 2 },
        { "drawing after the break adds a page", 1, true, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PdfDocument pdf;
        pdf.setFont (helvetica, 10);

        for (int i = 0; i < c.newPages; ++i)
            pdf.newPage();

        if (c.drawAfter)
            pdf.drawLine (0, 0, 1, 1);

        const auto text = pdf.toPdfText();
        pdftest::expectConsistentFileStructure (text);
        EXPECT_NE (text.find ("   /Count " + std::to_string (c.expectedCount) + "\n"), std::string::npos);
    }

    PdfDocument pdf;
    pdf.setFont (helvetica, 10);
    pdf.newPage();
    pdf.newPage();
    // With two pages, objects 18 and 19 are the pages and 20 and 21 their contents. The second
    // stream is empty and has no font operator, because newPage drops the font.
    EXPECT_EQ (contentStreamOf (pdf.toPdfText(), 21), "BT\nET");
}

//==============================================================================
TEST (PdfImages, ImageObjectHoldsTheRgbRowsCompressedWithZlib)
{
    PdfDocument pdf;
    // Two rows of two pixels. The first image takes object 15, right after the fonts, and its name
    // is built from that number.
    const auto ref = pdf.addImage ({ { { 255, 0, 0 }, { 0, 15, 128 } },
                                     { { 1, 2, 3 }, { 4, 5, 6 } } });

    EXPECT_EQ (ref.objectNumber, 15);
    EXPECT_EQ (ref.name, "/Img15");
    EXPECT_EQ (ref.width, 2);
    EXPECT_EQ (ref.height, 2);

    const auto text = pdf.toPdfText();
    pdftest::expectConsistentFileStructure (text);

    const auto object = pdftest::objectText (text, 15);
    const auto data = pdftest::streamDataOf (object);
    EXPECT_EQ (object.substr (0, object.find ("stream\n")),
               "15 0 obj\n<<\n"
               "   /Type              /XObject\n"
               "   /Subtype           /Image\n"
               "   /Width             2\n"
               "   /Height            2\n"
               "   /BitsPerComponent  8\n"
               "   /ColorSpace        /DeviceRGB\n"
               "   /Filter            /FlateDecode\n"
               "   /Length            " + std::to_string (data.size()) + "\n"
               ">>\n");
    // The inflated data holds the rows top first, three bytes per pixel, so 2 by 2 pixels give 12
    // bytes.
    EXPECT_EQ (pdftest::inflate (data), std::string ("\xff\x00\x00\x00\x0f\x80\x01\x02\x03\x04\x05\x06", 12));
    // With one image present, the resources move to object 16 and list the image under /XObject.
    EXPECT_NE (pdftest::objectText (text, 16).find ("   /XObject <<\n      /Img15 15 0 R\n   >>\n"), std::string::npos);
}

TEST (PdfImages, PixelsCompressedOnceServeManyDocuments)
{
    // Compressing once lets several documents take the same bytes without compressing again; a
    // solid 300 by 200 picture shrinks to under 2000 bytes.
    const auto pixels = PdfDocument::compressPixels (solidRows (300, 200, { 1, 2, 3 }));
    EXPECT_EQ (pixels.width, 300);
    EXPECT_EQ (pixels.height, 200);
    EXPECT_LT (pixels.compressed.size(), 2000u);
    EXPECT_EQ (pdftest::inflate (pixels.compressed), juce::String::repeatedString ("\x01\x02\x03", 300 * 200).toStdString());

    for (int document = 0; document < 2; ++document)
    {
        PdfDocument pdf;
        const auto ref = pdf.addCompressedImage (pixels);
        EXPECT_EQ (ref.objectNumber, 15);
        EXPECT_EQ (pdftest::streamDataOf (pdftest::objectText (pdf.toPdfText(), 15)), pixels.compressed);
    }

    PdfDocument pdf;
    // Compressing empty rows gives no image, so the reference carries object number 0.
    EXPECT_EQ (pdf.addCompressedImage (PdfDocument::compressPixels ({})).objectNumber, 0);
}

// The pixels come out of a real reader as they went in: a picture of four
// coloured quarters drawn at one point per pixel, rendered at 72 dots per inch.
TEST (PdfImages, CompressedPixelsRenderAsGiven)
{
    const PdfRgb colours[4] = { { 230, 20, 20 }, { 20, 200, 40 }, { 30, 60, 220 }, { 250, 200, 0 } };
    // 40 rows of 60 pixels. The top 20 rows hold colours 0 and 1 and the lower rows hold 2 and 3,
    // with the left half first in each pair.
    PdfImageRows rows (40, std::vector<PdfRgb> (60));

    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            rows[(std::size_t) y][(std::size_t) x] = colours[(y < 20 ? 0 : 2) + (x < 30 ? 0 : 1)];

    PdfDocument pdf;
    const auto ref = pdf.addImage (rows);
    // At scale 1.0 the drawn size is the pixel size plus one, here 61 by 41 points, with the lower
    // left corner at (100, 500).
    pdf.drawImage (ref, 100, 500, 1.0);

    TemporaryFolder temp;
    const auto file = temp.getFolder().getChildFile ("quarters.pdf");
    std::string error;
    ASSERT_TRUE (pdf.writeToFile (file.getFullPathName().toStdString(), error)) << error;

    // At 72 dots per inch one rendered pixel is one point, and pixel rows count down from the top
    // of the 792-point page.
    const auto page = renderPdfPage (file, 1, 72);
    ASSERT_TRUE (page.isValid());

    // The image's top edge is at 500 + 41 points from the bottom of the page.
    const int top = 792 - 541;
    struct Sample { int x; int y; PdfRgb expected; };
    // The samples sit 10 points inside each quarter; the last one lies left of the image, which
    // starts at x 100, and must show the white page.
    const Sample samples[] = {
        { 110, top + 10, colours[0] }, { 150, top + 10, colours[1] },
        { 110, top + 30, colours[2] }, { 150, top + 30, colours[3] },
        { 90, top + 10, { 255, 255, 255 } },
    };

    for (const auto& s : samples)
    {
        SCOPED_TRACE (juce::String (s.x) + ", " + juce::String (s.y));
        const auto c = page.getPixelAt (s.x, s.y);
        EXPECT_NEAR (c.getRed(), s.expected.red, 2);
        EXPECT_NEAR (c.getGreen(), s.expected.green, 2);
        EXPECT_NEAR (c.getBlue(), s.expected.blue, 2);
    }
}

TEST (PdfImages, ObjectsAreNumberedImagesResourcesCatalogTreePagesContents)
{
    PdfDocument pdf;
    // The three 1 by 1 images take objects 15 to 17. Image b is never drawn but is still numbered
    // and written.
    const auto a = pdf.addImage (solidRows (1, 1, {}));
    const auto b = pdf.addImage (solidRows (1, 1, {}));
    const auto c = pdf.addImage (solidRows (1, 1, {}));
    pdf.drawImage (a, 0, 0, 1.0);
    pdf.newPage();
    pdf.drawImage (c, 0, 0, 1.0);

    EXPECT_EQ (b.objectNumber, 16);
    EXPECT_EQ (c.name, "/Img17");

    const auto text = pdf.toPdfText();
    pdftest::expectConsistentFileStructure (text);
    EXPECT_NE (pdftest::objectText (text, 18).find ("      /Img17 17 0 R\n"), std::string::npos);
    EXPECT_NE (pdftest::objectText (text, 19).find ("/Type /Catalog"), std::string::npos);
    EXPECT_NE (pdftest::objectText (text, 20).find ("   /Kids [ 21 0 R 22 0 R ]\n"), std::string::npos);
    EXPECT_NE (pdftest::objectText (text, 22).find ("   /Contents 24 0 R\n   /Resources 18 0 R\n"), std::string::npos);
    // Image c at scale 1.0 is drawn 2 points wide, since 1 + 0.5 rounds to 2. Each image is drawn
    // inside q ... Q, with a cm matrix that scales it and moves it into place.
    EXPECT_EQ (contentStreamOf (text, 24), "BT\nq 2 0 0 2 0 0 cm /Img17 Do Q\nET");
    // Fourteen fonts, three images, resources, catalog, tree, two pages and two contents make 24
    // objects; adding the free entry gives 25.
    EXPECT_NE (text.find ("   /Size 25\n"), std::string::npos);
}

TEST (PdfImages, DrawnSizeAddsOneHalfBeforeRounding)
{
    struct Case { const char* name; int width; int height; double scaleX; double scaleY; std::string expected; };

    // Drawn sizes are the pixel count times the scale plus one half, rounded: 580 x 0.2 = 116
    // gives 117, 101 x 0.2 = 20.2 gives 21, and 10 x 0.5 = 5 gives 6.
    const Case cases[] =
    {
        { "wide picture at a fifth", 580, 101, 0.2, 0.2, "q 117 0 0 21 30 40 cm /Img15 Do Q\n" },
        { "separate scales",         10,  10,  1.0, 0.5, "q 11 0 0 6 30 40 cm /Img15 Do Q\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PdfDocument pdf;
        const auto ref = pdf.addImage (solidRows (c.width, c.height, {}));
        pdf.drawImage (ref, 30, 40, c.scaleX, c.scaleY);
        // With one image, the single page's content stream is object 20.
        EXPECT_EQ (contentStreamOf (pdf.toPdfText(), 20), "BT\n" + c.expected + "ET");
    }
}

TEST (PdfImages, JuceImageRowsRunFromTheTopWithAlphaDropped)
{
    juce::Image image (juce::Image::ARGB, 2, 2, true);
    image.setPixelAt (0, 0, juce::Colour (0xffff0000));
    image.setPixelAt (1, 0, juce::Colour (0xff00ff00));
    image.setPixelAt (0, 1, juce::Colour (0xff0000ff));
    image.setPixelAt (1, 1, juce::Colours::transparentWhite);

    PdfDocument pdf;
    // 2 pixels at scale 0.5 give 1, and adding one half rounds that to 2 points.
    pdf.drawJuceImage (image, 5, 6, 0.5);

    const auto text = pdf.toPdfText();
    // Rows run from the top of the image, and each pixel keeps only its red, green and blue bytes.
    EXPECT_EQ (pdftest::inflate (pdftest::streamDataOf (pdftest::objectText (text, 15))),
               std::string ("\xff\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00", 12));
    EXPECT_EQ (contentStreamOf (text, 20), "BT\nq 2 0 0 2 5 6 cm /Img15 Do Q\nET");
}

TEST (PdfImages, ImageWithoutPixelsIsLeftOut)
{
    PdfDocument pdf;

    const auto noRows = pdf.addImage ({});
    // Neither an empty row list nor rows without pixels makes an image. Both give object number 0
    // and use up no number, so the next real image still gets 15.
    const auto emptyRows = pdf.addImage ({ {}, {} });
    EXPECT_EQ (noRows.objectNumber, 0);
    EXPECT_EQ (emptyRows.objectNumber, 0);

    pdf.setFont (helvetica, 10);
    // Drawing an empty reference or a null juce::Image writes nothing, which leaves only the font
    // operator in the page's stream.
    pdf.drawImage (noRows, 0, 0, 1.0);
    pdf.drawImage (emptyRows, 0, 0, 1.0);
    pdf.drawJuceImage (juce::Image(), 0, 0, 1.0);

    const auto real = pdf.addImage (solidRows (1, 1, {}));
    EXPECT_EQ (real.objectNumber, 15);

    const auto text = pdf.toPdfText();
    pdftest::expectConsistentFileStructure (text);
    EXPECT_EQ (text.find ("Do"), std::string::npos);
    EXPECT_EQ (text.find ("/Length            -"), std::string::npos);
    EXPECT_EQ (text.find ("/Width             0"), std::string::npos);
    EXPECT_EQ (contentStreamOf (text, 20), "BT\n/F5 10 Tf\nET");
}

//==============================================================================
TEST (PdfWriting, WritesTheFileTextUnchangedAndReplacesAnOldFile)
{
    TemporaryFolder temp;
    const auto file = temp.getFolder().getChildFile ("out.pdf");
    // A larger file already at the path must be replaced entirely, not partly overwritten.
    file.replaceWithText (std::string (100000, 'x'));

    PdfDocument pdf;
    pdf.setFont (helvetica, 10);
    // The carriage return and line feed inside the text must reach the file byte for byte.
    pdf.showText ("line\r\nend", 10, 10);
    const auto before = pdf.toPdfText();

    std::string error;
    EXPECT_TRUE (pdf.writeToFile (file.getFullPathName().toStdString(), error));
    EXPECT_TRUE (error.empty());
    EXPECT_EQ (pdftest::readFile (file), before);
    // Writing the file does not change what toPdfText produces.
    EXPECT_EQ (pdf.toPdfText(), before);
}

TEST (PdfWriting, ReportsEveryFailureWithTheSystemsReason)
{
    TemporaryFolder temp;
    // Here the file cannot be opened at all, and the reason given names the missing folder.
    const auto missingFolder = temp.getFolder().getChildFile ("missing").getChildFile ("out.pdf").getFullPathName().toStdString();
    const auto missingFolderReason = "The folder \"" + temp.getFolder().getChildFile ("missing").getFullPathName().toStdString()
                                     + "\" does not exist";

    PdfDocument small;

    // Large enough to take many writes of the system.
    PdfDocument large;
    // The 1000 by 1000 image makes the file span many system writes, so its case below checks that
    // a failure is reported even past the first write.
    large.drawImage (large.addImage (solidRows (1000, 1000, { 9, 9, 9 })), 0, 0, 0.1);

    // Holding each document by reference lets the same two documents serve several cases.
    struct Case { const char* name; const PdfDocument& pdf; std::string path; std::string expectedError; };

    const Case cases[] =
    {
        { "folder does not exist",          small, missingFolder, missingFolderReason },
        { "full disk, small document",      small, "/dev/full",   "No space left on device" },
        { "full disk, large document",      large, "/dev/full",   "No space left on device" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::string error;
        EXPECT_FALSE (c.pdf.writeToFile (c.path, error));
        EXPECT_EQ (error, c.expectedError);
    }
}

TEST (PdfWriting, QpdfFindsNothingWrongWithTextLinesAndImages)
{
    TemporaryFolder temp;
    const auto file = temp.getFolder().getChildFile ("check.pdf");

    PdfDocument pdf;
    const auto picture = pdf.addImage (solidRows (40, 20, { 41, 171, 226 }));
    pdf.setFont (helvetica, 12);
    pdf.showText ("Page one (with brackets) \\ and a backslash", 72, 700);
    pdf.drawLine (72, 690, 540, 690);
    pdf.drawImage (picture, 72, 600, 2.0);
    pdf.newPage();
    // Page two uses font 10, so the file uses different fonts on different pages.
    pdf.setFont (10, 14);
    pdf.showText ("Page two", 72, 700);
    pdf.drawImage (picture, 72, 600, 1.0, 3.0);

    std::string error;
    ASSERT_TRUE (pdf.writeToFile (file.getFullPathName().toStdString(), error)) << error;

    // qpdf must start, succeed, and print no warning.
    const auto check = runExternalTool ({ "qpdf", "--check", file.getFullPathName() });
    ASSERT_TRUE (check.started) << "qpdf is missing";
    EXPECT_TRUE (check.succeeded()) << check.output;
    EXPECT_FALSE (check.output.containsIgnoreCase ("warning")) << check.output;

    const auto words = runExternalTool ({ "pdftotext", file.getFullPathName(), "-" });
    ASSERT_TRUE (words.succeeded()) << words.output;
    // pdftotext gives back the brackets and backslash unescaped, which shows the escaping was read
    // as meant.
    EXPECT_TRUE (words.output.contains ("Page one (with brackets) \\ and a backslash")) << words.output;
    EXPECT_TRUE (words.output.contains ("Page two")) << words.output;
}
