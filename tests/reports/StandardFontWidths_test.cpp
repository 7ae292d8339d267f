/*
 * Checks the per-font width tables that standardFontWidths and standardFontShownWidths return for
 * the fourteen standard PDF fonts, numbered from 1 and named by pdfStandardFontNames at index font
 * - 1. The first test pins sample widths at standard-encoding codes, zeros in the unused control
 * and upper ranges, and width 600 across printable ASCII for fonts 1 to 4. The second checks the
 * shown tables against the glyphs of WinAnsi. The third compares every code with the URW metric
 * files, read by readAfmWidths, when those files are installed.
 */
#include "reports/PdfDocument.h"
#include "reports/StandardFontWidths.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
    /** Widths by code of an AFM file's character metrics. */
    std::map<int, int> readAfmWidths (const juce::File& file)
    {
        // Maps each encoded character code to its advance width; a code that occurs twice keeps
        // the width from its last line.
        std::map<int, int> widths;
        bool inMetrics = false;

        // Only lines between StartCharMetrics and EndCharMetrics describe characters; everything
        // before and after is skipped.
        for (auto line : juce::StringArray::fromLines (file.loadFileAsString()))
        {
            line = line.trim();

            if (line.startsWith ("StartCharMetrics"))  { inMetrics = true; continue; }
            if (line.startsWith ("EndCharMetrics"))    { inMetrics = false; continue; }
            if (! inMetrics || line.isEmpty())
                continue;

            // A metrics line reads like "C 65 ; WX 667 ; N A ; ...". It is split on semicolons and
            // each part's first field names the key, so this line gives code 65 and width 667. A
            // line without WX keeps width 0.
            int code = -1, width = 0;

            for (const auto& part : juce::StringArray::fromTokens (line, ";", {}))
            {
                const auto fields = juce::StringArray::fromTokens (part.trim(), " ", {});

                if (fields.size() >= 2 && fields[0] == "C")  code = fields[1].getIntValue();
                if (fields.size() >= 2 && fields[0] == "WX") width = fields[1].getIntValue();
            }

            // Unencoded glyphs carry C -1 in AFM files and stay out through this range check, as
            // do codes beyond one byte.
            if (code >= 0 && code <= 255)
                widths[code] = width;
        }

        return widths;
    }
}

TEST (StandardFontWidths, TablesHoldTheAdobeCoreWidthsAtStandardEncodingCodes)
{
    struct Case { const char* name; int font; int code; int expected; };

    const Case cases[] =
    {
        { "Helvetica space",                    5, 32,  278 },
        { "Helvetica A",                        5, 65,  667 },
        { "Helvetica quoteright at 39",         5, 39,  222 },
        { "Helvetica quoteleft at 96",          5, 96,  222 },
        { "Helvetica quotesingle at 169",       5, 169, 191 },
        { "Helvetica questiondown at 191",           5, 191, 611 },
        { "Helvetica-Bold space",               6, 32,  278 },
        { "Helvetica-Bold A",                   6, 65,  722 },
        { "Times-Roman A",                      10, 65, 722 },
        { "Symbol alpha",                       9, 97,  631 },
        { "ZapfDingbats a1",                    14, 33, 974 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // ASSERT ends this case before a null table is dereferenced; the next check then indexes
        // the table by character code.
        ASSERT_NE (standardFontWidths (c.font), nullptr);
        EXPECT_EQ ((*standardFontWidths (c.font))[(std::size_t) c.code], c.expected);
    }

    // In the standard encoding, codes 0 to 31 and 127 to 160 carry no glyph in these eight text
    // fonts, so their width is 0. Fonts 1 to 4 and the two symbol fonts, 9 and 14, are checked
    // elsewhere.
    for (int font : { 5, 6, 7, 8, 10, 11, 12, 13 })
    {
        SCOPED_TRACE (pdfStandardFontNames[font - 1]);
        const auto& table = *standardFontWidths (font);

        for (int code = 0; code <= 31; ++code)
            EXPECT_EQ (table[(std::size_t) code], 0) << code;

        for (int code = 127; code <= 160; ++code)
            EXPECT_EQ (table[(std::size_t) code], 0) << code;
    }

    // Fonts 1 to 4 are checked as fixed-pitch: every printable ASCII code from 32 to 126 has width
    // 600.
    for (int font = 1; font <= 4; ++font)
        for (int code = 32; code <= 126; ++code)
            EXPECT_EQ ((*standardFontWidths (font))[(std::size_t) code], 600) << font << " " << code;

    // Numbers outside 1 to 14 give a null pointer rather than a table.
    EXPECT_EQ (standardFontWidths (0), nullptr);
    EXPECT_EQ (standardFontWidths (15), nullptr);
}

TEST (StandardFontWidths, ShownTablesHoldTheWidthsOfTheGlyphsOfWinAnsiEncoding)
{
    struct Case { const char* name; int font; int code; int expected; };

    const Case cases[] =
    {
        { "Helvetica space",                    5, 32,  278 },
        { "Helvetica quotesingle at 39",        5, 39,  191 },
        { "Helvetica grave at 96",              5, 96,  333 },
        { "Helvetica Euro at 128",              5, 128, 556 },
        { "Helvetica emdash at 151",            5, 151, 1000 },
        { "Helvetica space at 160",             5, 160, 278 },
        { "Helvetica hyphen at 173",            5, 173, 333 },
        { "Helvetica Adieresis at 196",         5, 196, 667 },
        { "Helvetica eacute at 233",            5, 233, 556 },
        { "Helvetica-Bold eacute at 233",       6, 233, 556 },
        { "Helvetica-Bold AE at 198",           6, 198, 1000 },
        { "Times-Roman ydieresis at 255",       10, 255, 500 },
        { "Symbol keeps its own alpha",         9, 97,  631 },
        { "ZapfDingbats keeps its own a1",      14, 33, 974 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NE (standardFontShownWidths (c.font), nullptr);
        EXPECT_EQ ((*standardFontShownWidths (c.font))[(std::size_t) c.code], c.expected);
    }

    // Every code that a text can carry shows a glyph with a width; only the
    // control codes below space show nothing.
    for (int font : { 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13 })
    {
        SCOPED_TRACE (pdfStandardFontNames[font - 1]);
        // Unlike the zero-range check above, this loop also covers fonts 1 to 4. Each shown table
        // must be positive exactly from code 32 up: code 65 passes only with a width above 0, and
        // code 10 only with width 0.
        const auto& shown = *standardFontShownWidths (font);

        for (int code = 0; code <= 255; ++code)
            EXPECT_EQ (shown[(std::size_t) code] > 0, code >= 32) << code;

        // ASCII letters and digits sit at the same codes in both encodings.
        for (int code = 48; code <= 122; ++code)
        {
            if (juce::CharacterFunctions::isLetterOrDigit ((juce::juce_wchar) code))
            {
                EXPECT_EQ (shown[(std::size_t) code], (*standardFontWidths (font))[(std::size_t) code]) << code;
            }
        }
    }

    EXPECT_EQ (standardFontShownWidths (0), nullptr);
    EXPECT_EQ (standardFontShownWidths (15), nullptr);
}

TEST (StandardFontWidths, AgreeWithTheUrwBase35MetricsWhereTheyAreInstalled)
{
    const auto folder = juce::File ("/usr/share/fonts/type1/urw-base35");

    // Without the URW fonts the test is skipped rather than failed; only NimbusSans-Regular.afm is
    // looked for to decide.
    if (! folder.getChildFile ("NimbusSans-Regular.afm").existsAsFile())
        GTEST_SKIP() << "fonts-urw-base35 is not installed";

    struct Case { const char* urwName; std::set<int> expectedDifferences; };

    // The metric-compatible clones differ only in the width of "fraction" in the
    // sans fonts and in an extra glyph that the symbol font carries at 128.
    const Case cases[14] =
    {
        { "NimbusMonoPS-Regular", {} },
        { "NimbusMonoPS-Bold", {} },
        { "NimbusMonoPS-Italic", {} },
        { "NimbusMonoPS-BoldItalic", {} },
        { "NimbusSans-Regular", { 164 } },
        { "NimbusSans-Bold", { 164 } },
        { "NimbusSans-Italic", { 164 } },
        { "NimbusSans-BoldItalic", { 164 } },
        { "StandardSymbolsPS", { 128 } },
        { "NimbusRoman-Regular", {} },
        { "NimbusRoman-Bold", {} },
        { "NimbusRoman-Italic", {} },
        { "NimbusRoman-BoldItalic", {} },
        { "D050000L", {} },
    };

    for (int font = 1; font <= 14; ++font)
    {
        const auto& c = cases[font - 1];
        SCOPED_TRACE (std::string (pdfStandardFontNames[font - 1]) + " against " + c.urwName);

        const auto urw = readAfmWidths (folder.getChildFile (juce::String (c.urwName) + ".afm"));
        // An empty map means the AFM file was missing or had no metrics section, which would turn
        // every nonzero table entry into a difference.
        ASSERT_FALSE (urw.empty());

        std::set<int> differences;
        const auto& table = *standardFontWidths (font);

        for (int code = 0; code <= 255; ++code)
        {
            const auto found = urw.find (code);
            // A code that the AFM file does not encode counts as width 0, the same value the
            // tables hold for empty codes, so only real mismatches are collected.
            const auto urwWidth = found == urw.end() ? 0 : found->second;

            if (table[(std::size_t) code] != urwWidth)
                differences.insert (code);
        }

        // Comparing the whole set rather than a count names the exact codes that differ when this
        // fails.
        EXPECT_EQ (differences, c.expectedDifferences);
    }
}
