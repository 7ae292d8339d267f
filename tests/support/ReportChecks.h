#pragma once

#include "support/ExternalTool.h"

#include <gtest/gtest.h>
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
