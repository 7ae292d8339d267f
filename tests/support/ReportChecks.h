#pragma once

#include "support/ExternalTool.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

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
