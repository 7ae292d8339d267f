#pragma once

#include "support/ExternalTool.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>
#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

/** A written PDF report: qpdf finds no fault in it and pdftotext shows the texts. */
inline void expectReport (const juce::File& pdf, const juce::StringArray& texts)
{
    SCOPED_TRACE (pdf.getFileName());
    ASSERT_TRUE (pdf.existsAsFile());

    const auto check = runExternalTool ({ "qpdf", "--check", pdf.getFullPathName() });
    EXPECT_TRUE (check.succeeded()) << check.output;

    const auto text = runExternalTool ({ "pdftotext", "-layout", pdf.getFullPathName(), "-" });
    ASSERT_TRUE (text.succeeded()) << text.output;

    for (const auto& expected : texts)
        EXPECT_TRUE (text.output.contains (expected)) << expected;
}

/** One page of a PDF as pdftoppm renders it, at dotsPerInch; an invalid
    image when it could not be rendered. */
inline juce::Image renderPdfPage (const juce::File& pdf, int pageNumber, int dotsPerInch)
{
    const auto prefix = juce::File::createTempFile ({});
    const juce::File png (prefix.getFullPathName() + ".png");
    const auto page = juce::String (pageNumber);

    const auto result = runExternalTool ({ "pdftoppm", "-r", juce::String (dotsPerInch), "-f", page, "-l", page,
                                           "-singlefile", "-png", pdf.getFullPathName(), prefix.getFullPathName() });
    EXPECT_TRUE (result.succeeded()) << result.output;

    auto image = juce::ImageFileFormat::loadFrom (png);
    png.deleteFile();
    return image;
}

/** A word of a PDF page as pdftotext lays it out: its box in points from the
    top-left corner of the page. */
struct PdfWord
{
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    juce::String text;
};

/** Every word of every page of a PDF, in pdftotext's reading order. */
inline std::vector<PdfWord> pdfWords (const juce::File& pdf)
{
    const auto result = runExternalTool ({ "pdftotext", "-bbox", pdf.getFullPathName(), "-" });
    EXPECT_TRUE (result.succeeded()) << result.output;

    const auto html = result.output.toStdString();
    const std::regex pattern ("<page |<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>");
    std::vector<PdfWord> words;
    int page = 0;

    for (std::sregex_iterator it (html.begin(), html.end(), pattern), end; it != end; ++it)
    {
        const auto& m = *it;

        if (! m[1].matched)
        {
            ++page;
            continue;
        }

        PdfWord word;
        word.page = page;
        word.xMin = std::stod (m[1]);
        word.yMin = std::stod (m[2]);
        word.xMax = std::stod (m[3]);
        word.yMax = std::stod (m[4]);
        word.text = juce::String::fromUTF8 (m[5].str().c_str())
                        .replace ("&lt;", "<").replace ("&gt;", ">").replace ("&quot;", "\"").replace ("&amp;", "&");
        words.push_back (word);
    }

    return words;
}
