/*
 * Tests the PDF credit report by writing it into temporary folders and inspecting it in two ways:
 * as raw bytes, split into per-page content streams, and through the qpdf, pdfinfo, pdffonts and
 * pdftotext tools. The helpers build a recording with every field filled and known values, cut the
 * page streams out of the file, and produce the exact operator text the writer emits for a piece
 * of text or a horizontal rule, so tests can search for drawing at exact positions. The tests
 * cover page counts and footers, the placement of credit blocks, the printing of yes/no details,
 * how long e-mail lists run over pages, character encoding, characters the fonts cannot show,
 * failing and cancelled writes, values that shrink or are cut, embedded pictures, and a golden
 * copy of two whole pages.
 */
#include "reports/CreditReport.h"
#include "reports/PdfTestHelpers.h"
#include "support/ExternalTool.h"
#include "support/ReportChecks.h"

#include "support/TemporaryFolder.h"
#include "support/WaitBounds.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{
    // The number goes into both the name and the index. Apart from the first participant,
    // participants carry only a name, a role, an e-mail and an index, so their credit blocks print
    // labels with empty values.
    Participant makeParticipant (int number, const juce::String& email)
    {
        Participant p;
        p.name = "Participant " + juce::String (number);
        p.role = { "Production", "Producer" };
        p.email = email;
        p.index = number;
        return p;
    }

    // Every detail has a value that is distinct and easy to find. "true" and "Explicit" are the
    // RIN-file spellings that the report prints as "Yes". The public notes, the first
    // participant's notes and the first participant's additional role are filled in only so that
    // tests can check none of them is ever printed.
    Recording knownRecording (int participantCount)
    {
        Recording r;
        auto& d = r.details;
        d.artistName = "The Night Owls";
        d.title = "Harbour Lights";
        d.releaseTitle = "Coastline";
        d.recordLabel = "Tidewater Records";
        d.sourceFormat = "PCM(WAV)";
        d.sourceSampleRate = "96";
        d.sourceBitDepth = "24";
        d.mixFormat = "DSD";
        d.mixSampleRate = "5.6";
        d.mixBitDepth = "1";
        d.isrc = "USABC2400001";
        d.iswc = "T-123.456.789-0";
        d.grid = "A1-2425G-ABC1234002-M";
        d.trackNumber = "3";
        d.genre = "Folk";
        d.containsSamples = "true";
        d.upc = "012345678905";
        d.catalogId = "TW-0042";
        d.isExplicit = "Explicit";
        d.publicNotes = "never printed";

        for (int i = 1; i <= participantCount; ++i)
            r.participants.add (makeParticipant (i, "p" + juce::String (i) + "@example.com"));

        // With zero participants there is no first participant to fill in, which gives the
        // empty-credits cases.
        if (participantCount > 0)
        {
            auto& first = r.participants.getReference (0);
            first.name = "Ada Lindqvist";
            first.role = { "Engineer", "Mixing Engineer" };
            first.additionalRoles.add ({ "Voice", "Backing Vocals" });
            first.isni = "0000000121032683";
            first.address1 = "12 Quay Street";
            first.address2 = "Unit 4";
            first.city = "Bristol";
            first.state = "Avon";
            first.postCode = "BS1 4DJ";
            first.country = "United Kingdom";
            first.rightsOrganization = "PRS";
            first.participationDate = "2024-03-18";
            first.email = "ada@example.com";
            first.ipiCae = "00123456789";
            first.publisher = "Harbour Songs";
            first.manager = "Sam Reed";
            first.attorney = "J. Holt";
            first.birthDate = "1988-07-02";
            first.appleArtistId = "1234567";
            first.notes = "never printed either";
        }

        return r;
    }


    /** Writes the report of a record and returns the file's bytes. */
    std::string writeReport (const Recording& recording, const juce::File& file)
    {
        // A failed write fails the test through EXPECT_TRUE, but the file is still read, so the
        // caller gets whatever bytes are on disk.
        CreditReport report (recording);
        EXPECT_TRUE (report.write (file.getFullPathName().toRawUTF8()));
        return pdftest::readFile (file);
    }

    /** The content streams of the pages in page order (they are the only
        streams that start with the text operator). */
    std::vector<std::string> pageStreams (const std::string& pdf)
    {
        std::vector<std::string> streams;
        // Every page stream starts with "BT" right after the "stream" keyword. No other stream in
        // the file does, so this marker finds page streams only.
        const std::string open = "stream\nBT\n", close = "\nendstream\n";

        for (auto start = pdf.find (open); start != std::string::npos; start = pdf.find (open, start))
        {
            const auto end = pdf.find (close, start);
            // Skips the seven characters of "stream\n", so each slice runs from "BT" up to the
            // "ET" before "\nendstream". This is the form of the golden strings.
            streams.push_back (pdf.substr (start + 7, end - start - 7));
            start = end;
        }

        return streams;
    }

    // Counts overlapping matches, because each search resumes one character after the last hit.
    // For example, "aa" in "aaa" counts 2.
    int countOf (const std::string& text, const std::string& part)
    {
        int count = 0;

        for (auto at = text.find (part); at != std::string::npos; at = text.find (part, at + 1))
            ++count;

        return count;
    }

    // Builds a text matrix that places text at (x, y), followed by a show-string. The text is not
    // escaped, so callers must write parentheses as "\\(" and "\\)" themselves.
    std::string textAt (int x, int y, const std::string& text)
    {
        return "1 0 0 1 " + std::to_string (x) + " " + std::to_string (y) + " Tm\n(" + text + ") Tj\n";
    }

    // A stroked line between x 54 and x 558, which are the page margins used for every rule and
    // text column.
    std::string ruleAt (int y)
    {
        return "54 " + std::to_string (y) + " m\n558 " + std::to_string (y) + " l\nS\n";
    }

    /** The y of every text shown at x 54 in a page stream. */
    std::vector<int> leftTextPositions (const std::string& stream)
    {
        std::vector<int> ys;
        // A negative y is allowed so that a line pushed below the page would still be collected
        // and then fail the y check.
        const std::regex position ("1 0 0 1 54 (-?[0-9]+) Tm");

        for (std::sregex_iterator it (stream.begin(), stream.end(), position), end; it != end; ++it)
            ys.push_back (std::stoi ((*it)[1]));

        return ys;
    }

    // Output is returned even when pdfinfo fails, so a test can go on and report its own failure.
    juce::String pdfInfo (const juce::File& file)
    {
        const auto info = runExternalTool ({ "pdfinfo", file.getFullPathName() });
        EXPECT_TRUE (info.succeeded()) << info.output;
        return info.output;
    }

    /** The value of one "Name: value" line of pdfinfo. */
    juce::String infoField (const juce::String& info, const juce::String& name)
    {
        // Returns the trimmed value after the first colon of the first line that starts with
        // "name:". For example, "Pages:          3" gives "3". Returns an empty string when the
        // field is missing, which pageCountOf turns into 0.
        for (auto& line : juce::StringArray::fromLines (info))
            if (line.startsWith (name + ":"))
                return line.fromFirstOccurrenceOf (":", false, false).trim();

        return {};
    }

    int pageCountOf (const juce::File& file)
    {
        return infoField (pdfInfo (file), "Pages").getIntValue();
    }
}

//==============================================================================
TEST (CreditReport, KnownRecordPassesTheToolsAndShowsItsLabelsAndValues)
{
    TemporaryFolder temp;
    const auto file = temp.getFolder().getChildFile ("report.pdf");
    // Five participants need two credits pages at four blocks each, so the report has three pages.
    const auto pdf = writeReport (knownRecording (5), file);
    pdftest::expectConsistentFileStructure (pdf);

    const auto check = runExternalTool ({ "qpdf", "--check", file.getFullPathName() });
    ASSERT_TRUE (check.started) << "qpdf is missing";
    EXPECT_TRUE (check.succeeded()) << check.output;
    // qpdf --check can succeed and still print warnings, so the output is also required to contain
    // none.
    EXPECT_FALSE (check.output.containsIgnoreCase ("warning")) << check.output;

    const auto info = pdfInfo (file);
    // The report is written as PDF 1.2 on US letter pages, 612 by 792 points.
    EXPECT_EQ (infoField (info, "PDF version"), "1.2") << info;
    EXPECT_EQ (infoField (info, "Page size"), "612 x 792 pts (letter)") << info;

    const auto fonts = runExternalTool ({ "pdffonts", file.getFullPathName() });
    ASSERT_TRUE (fonts.succeeded()) << fonts.output;
    // Each font name must be followed by a space, so one name cannot pass as the start of a longer
    // name.
    for (auto* name : pdfStandardFontNames)
        EXPECT_TRUE (fonts.output.contains (juce::String (name) + " ")) << name;
    // After trimming, pdffonts prints two heading lines and then one line per font, so this allows
    // exactly fourteen fonts.
    EXPECT_EQ (juce::StringArray::fromLines (fonts.output.trim()).size(), 2 + 14) << fonts.output;

    const auto text = runExternalTool ({ "pdftotext", "-layout", file.getFullPathName(), "-" });
    ASSERT_TRUE (text.succeeded()) << text.output;

    // Label and value on one line, in that order.
    const char* expectedPairs[][2] =
    {
        { "ARTIST:", "The Night Owls" },          { "SONG/TITLE:", "Harbour Lights" },
        { "Release:", "Coastline" },              { "Record Label:", "Tidewater Records" },
        { "Original Source:", "PCM(WAV) 24/96" }, { "Final Mix:", "DSD 1/5.6" },
        { "ISRC:", "USABC2400001" },              { "Contains Samples?", "Yes" },
        { "ISWC:", "T-123.456.789-0" },           { "UPC:", "012345678905" },
        { "GRid:", "A1-2425G-ABC1234002-M" },     { "Catalog Number:", "TW-0042" },
        { "Sequence:", "3" },                     { "Explicit:", "Yes" },
        { "Genre:", "Folk" },
        { "Name:", "Ada Lindqvist" },             { "Email:", "ada@example.com" },
        { "Role:", "Mixing Engineer" },           { "IPI/CAE:", "00123456789" },
        { "ISNI:", "0000000121032683" },          { "Publisher:", "Harbour Songs" },
        { "Address 1:", "12 Quay Street" },       { "Manager:", "Sam Reed" },
        { "Address 2:", "Unit 4" },               { "Attorney:", "J. Holt" },
        { "City", "Bristol" },                    { "Birth Date:", "1988-07-02" },
        { "State:", "Avon" },                     { "Apple Artist ID:", "1234567" },
        { "Post Code:", "BS1 4DJ" },              { "Country:", "United Kingdom" },
        { "PRO:", "PRS" },                        { "Date:", "2024-03-18" },
    };

    const auto lines = juce::StringArray::fromLines (text.output);

    // Applies the same same-line, label-then-value rule as the round-trip test. "City" has no
    // colon because the report draws that label without one.
    for (auto& pair : expectedPairs)
    {
        SCOPED_TRACE (std::string (pair[0]) + " " + pair[1]);
        bool found = false;

        for (auto& line : lines)
            if (line.contains (pair[0]) && line.fromFirstOccurrenceOf (pair[0], false, false).contains (pair[1]))
                found = true;

        EXPECT_TRUE (found) << text.output;
    }

    // The e-mail list joins the participants' addresses with ", " in participant order, so the
    // first participant's overwritten address comes first.
    for (auto* heading : { "RECORDING DETAILS", "EMAIL ADDRESSES", "CREDITS", "Page 1 of 3", "Page 2 of 3", "Page 3 of 3",
                           "ada@example.com, p2@example.com, p3@example.com, p4@example.com, p5@example.com" })
        EXPECT_TRUE (text.output.contains (heading)) << heading;

    // Notes and additional roles are held by the record but are never printed, whatever their
    // content.
    for (auto* hidden : { "never printed", "Backing Vocals", "Voice" })
        EXPECT_FALSE (text.output.contains (hidden)) << hidden;
}

TEST (CreditReport, PageCountFollowsTheParticipants)
{
    struct Case { int participants; int expectedPages; std::vector<std::string> footers; };

    // Page 1 plus one credits page for every four participants, rounded up. For example, 40
    // participants need 10 credits pages, for 11 pages in all. With no participants, a
    // heading-only credits page is still written, but it has no footer, so the footer reads "1 of
    // 1" while the file has two pages.
    const Case cases[] =
    {
        { 0,  2,  { "Page 1 of 1" } },
        { 4,  2,  { "Page 1 of 2", "Page 2 of 2" } },
        { 5,  3,  { "Page 1 of 3", "Page 2 of 3", "Page 3 of 3" } },
        { 8,  3,  { "Page 1 of 3", "Page 2 of 3", "Page 3 of 3" } },
        { 40, 11, { "Page 1 of 11", "Page 2 of 11", "Page 6 of 11", "Page 11 of 11" } },
    };

    TemporaryFolder temp;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.participants) + " participants");
        const auto file = temp.getFolder().getChildFile ("report-" + juce::String (c.participants) + ".pdf");
        const auto pdf = writeReport (knownRecording (c.participants), file);

        // The page count is checked twice, once as pdfinfo reads it and once as content streams in
        // the bytes, and both must agree.
        EXPECT_EQ (pageCountOf (file), c.expectedPages);
        EXPECT_EQ ((int) pageStreams (pdf).size(), c.expectedPages);

        // Footers are searched for across the whole file as exact show-string operators.
        for (const auto& footer : c.footers)
            EXPECT_NE (pdf.find ("(" + footer + ") Tj"), std::string::npos) << footer;
    }
}

TEST (CreditReport, CreditsPagesHoldFourBlocksEachWithTheirOwnFooter)
{
    TemporaryFolder temp;
    const auto pdf = writeReport (knownRecording (5), temp.getFolder().getChildFile ("five.pdf"));
    const auto pages = pageStreams (pdf);
    ASSERT_EQ (pages.size(), 3u);

    const auto& second = pages[1];
    // The credits heading sits at y 708 with a rule at 692 below it. The footer is centred near x
    // 280 at y 54 in the 10-point regular font.
    EXPECT_NE (second.find ("/F6 12 Tf\n" + textAt (54, 708, "CREDITS")), std::string::npos);
    EXPECT_NE (second.find (ruleAt (692)), std::string::npos);
    EXPECT_NE (second.find ("/F5 10 Tf\n" + textAt (280, 54, "Page 2 of 3")), std::string::npos);

    // The four blocks start 140 points apart: 652, 512, 372 and 232.
    for (auto y : { 652, 512, 372, 232 })
        EXPECT_NE (second.find ("1 0 0 1 54 " + std::to_string (y) + " Tm\n(Name:  "), std::string::npos) << y;

    const auto& third = pages[2];
    // Only the first credits page has the "CREDITS" heading. Later credits pages keep the rule and
    // the footer.
    EXPECT_EQ (third.find ("(CREDITS)"), std::string::npos);
    EXPECT_NE (third.find (ruleAt (692)), std::string::npos);
    EXPECT_NE (third.find (textAt (280, 54, "Page 3 of 3")), std::string::npos);
    // The fifth participant starts the third page at the top block position, and no second block
    // follows it.
    EXPECT_NE (third.find (textAt (54, 652, "Name:  Participant 5")), std::string::npos);
    EXPECT_EQ (third.find ("1 0 0 1 54 512 Tm"), std::string::npos);

    // Credits picture, footer picture; the header picture is on page 1 only.
    EXPECT_EQ (countOf (pages[0], " Do Q\n"), 2);
    // Each credits page draws two pictures: the credits picture and the footer picture.
    EXPECT_EQ (countOf (second, " Do Q\n"), 2);
    EXPECT_EQ (countOf (third, " Do Q\n"), 2);
}

TEST (CreditReport, EmptyRecordPrintsLabelsAnEmptyAddressLineAndAHeadingOnlyCreditsPage)
{
    TemporaryFolder temp;
    const auto file = temp.getFolder().getChildFile ("empty.pdf");
    // A default Recording has no details and no participants.
    const auto pdf = writeReport (Recording(), file);
    const auto pages = pageStreams (pdf);
    ASSERT_EQ (pages.size(), 2u);

    const auto& first = pages[0];
    EXPECT_NE (first.find (textAt (54, 585, "ARTIST:")), std::string::npos);
    // Labels are still drawn, each with an empty value string at the value column, x 175.
    EXPECT_NE (first.find (textAt (175, 585, "")), std::string::npos);
    // A missing "Contains Samples?" at (427, 439) or "Explicit:" at (427, 385) prints "No".
    EXPECT_NE (first.find (textAt (427, 439, "No")), std::string::npos);
    EXPECT_NE (first.find (textAt (427, 385, "No")), std::string::npos);
    EXPECT_NE (first.find (textAt (280, 54, "Page 1 of 1")), std::string::npos);
    // The empty e-mail list still gets one line at y 263, and the rule follows it 18 points lower.
    EXPECT_NE (first.find (textAt (54, 263, "") + ruleAt (245)), std::string::npos);

    const auto& second = pages[1];
    EXPECT_NE (second.find (textAt (54, 708, "CREDITS")), std::string::npos);
    // The heading-only credits page has no footer, which matches the "Page 1 of 1" total.
    EXPECT_EQ (second.find ("(Page"), std::string::npos);

    const auto check = runExternalTool ({ "qpdf", "--check", file.getFullPathName() });
    EXPECT_TRUE (check.succeeded()) << check.output;
}

TEST (CreditReport, YesNoDetailsFollowTheWordsOfARinFile)
{
    struct Case { const char* name; juce::String containsSamples; juce::String isExplicit; const char* samples; const char* explicitContent; };

    // Only the exact spellings "true" and "Explicit" print "Yes". The case matters, and
    // "NotExplicit", a missing value or any other text prints "No".
    const Case cases[] =
    {
        { "true and Explicit",              "true",  "Explicit",    "Yes", "Yes" },
        { "false and NotExplicit",          "false", "NotExplicit", "No",  "No" },
        { "missing",                        {},      {},            "No",  "No" },
        { "other spellings are not taken",  "True",  "explicit",    "No",  "No" },
    };

    TemporaryFolder temp;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto recording = knownRecording (1);
        recording.details.containsSamples = c.containsSamples;
        recording.details.isExplicit = c.isExplicit;

        const auto pages = pageStreams (writeReport (recording, temp.getFolder().getChildFile ("yesno.pdf")));
        ASSERT_FALSE (pages.empty());
        EXPECT_NE (pages[0].find (textAt (427, 439, c.samples)), std::string::npos);
        EXPECT_NE (pages[0].find (textAt (427, 385, c.explicitContent)), std::string::npos);
    }
}

TEST (CreditReport, SourceTextNeedsFormatRateAndDepth)
{
    struct Case { juce::String format, rate, depth; std::string expected; };

    // The text is format, a space, then depth "/" rate, so "PCM(WAV)", 96, 24 gives "PCM(WAV)
    // 24/96". If any one of the three parts is empty, the whole text is empty.
    const Case cases[] =
    {
        { "PCM(WAV)", "96", "24", "PCM(WAV) 24/96" },
        { "DSD", "5.6", "1", "DSD 1/5.6" },
        { "", "96", "24", "" },
        { "PCM(WAV)", "", "24", "" },
        { "PCM(WAV)", "96", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        EXPECT_EQ (CreditReport::formatSourceText (c.format, c.rate, c.depth), c.expected);
    }
}

TEST (CreditReport, LongEmailListsContinueOverAsManyPagesAsTheyNeed)
{
    // Each address is wider than half the line, so every one takes a line of its own.
    auto recordWithAddressLines = [] (int lines)
    {
        // Starts with no participants, so only the long addresses added below fill the e-mail
        // list.
        Recording r = knownRecording (0);

        // The number is padded to four digits, so each address has the same width and pdftotext
        // can find it by its "participant.number." start.
        for (int i = 1; i <= lines; ++i)
            r.participants.add (makeParticipant (i, "participant.number." + juce::String (i).paddedLeft ('0', 4)
                                                        + ".with.a.long.address@studio.example.com"));
        return r;
    };

    struct Case
    {
        int lines;
        int expectedPages;
        int firstCreditsPage;
        bool ruleUnderPageOneList;
    };

    // Page 1 holds 11 address lines and each continuation page holds 33. For example, 45 lines are
    // 11 on page 1 plus 34 that need 2 continuation pages, and 45 participants need 12 credits
    // pages, so 15 pages in all. Only the 10-line case leaves room for the rule below the list on
    // page 1.
    const Case cases[] =
    {
        { 10,  1 + 0 + 3,  2, true },
        { 11,  1 + 0 + 3,  2, false },
        { 12,  1 + 1 + 3,  3, false },
        { 44,  1 + 1 + 11, 3, false },
        { 45,  1 + 2 + 12, 4, false },
        { 100, 1 + 3 + 25, 5, false },
    };

    TemporaryFolder temp;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.lines) + " lines");
        const auto file = temp.getFolder().getChildFile ("emails-" + juce::String (c.lines) + ".pdf");
        const auto pdf = writeReport (recordWithAddressLines (c.lines), file);
        const auto pages = pageStreams (pdf);

        ASSERT_EQ ((int) pages.size(), c.expectedPages);
        EXPECT_EQ (pageCountOf (file), c.expectedPages);

        const auto total = std::to_string (c.expectedPages);

        for (int page = 1; page <= c.expectedPages; ++page)
            EXPECT_NE (pages[(std::size_t) page - 1].find ("(Page " + std::to_string (page) + " of " + total + ")"),
                       std::string::npos) << "footer of page " << page;

        // The first address is at y 263, each next address is 18 lower, and the rule is 18 below
        // the last address, so the rule is at 245 - 18 × (lines - 1). With 10 lines this is 83.
        EXPECT_EQ (pages[0].find (ruleAt (245 - 18 * (c.lines - 1))) != std::string::npos, c.ruleUnderPageOneList);
        // The credits section starts on the page right after the last page of e-mail addresses.
        EXPECT_NE (pages[(std::size_t) c.firstCreditsPage - 1].find ("(CREDITS)"), std::string::npos);

        // Every address appears once, and no line runs into the footer or off the page.
        int addressesShown = 0;

        for (int page = 0; page < c.firstCreditsPage - 1; ++page)
        {
            SCOPED_TRACE ("page " + std::to_string (page + 1));
            const auto& stream = pages[(std::size_t) page];

            // No line of the list may go below 83, which keeps it clear of the footer at y 54.
            for (auto y : leftTextPositions (stream))
                EXPECT_GE (y, 83);

            // Together with the final count, each address must be printed exactly once across all
            // e-mail pages.
            addressesShown += countOf (stream, "(participant.number.");

            if (page > 0)
            {
                // Continuation pages open with their own heading, its parentheses escaped,
                // followed directly by the rule at 692.
                EXPECT_NE (stream.find (textAt (54, 708, "EMAIL ADDRESSES \\(Continued\\)") + ruleAt (692)), std::string::npos);
            }
        }

        EXPECT_EQ (addressesShown, c.lines);

        if (c.lines > 11)
        {
            // The zero-based position of the last address among the continuation lines. It picks
            // the page (33 lines per page) and the row (starting at 670 and stepping down 18). For
            // example, 100 lines give 88, which is row 22 at y 274 on the fourth page.
            const auto onContinuation = c.lines - 12;
            const auto lastY = 670 - 18 * (onContinuation % 33);
            const auto& lastPage = pages[(std::size_t) (1 + onContinuation / 33)];
            EXPECT_NE (lastPage.find ("1 0 0 1 54 " + std::to_string (lastY) + " Tm\n(participant.number."), std::string::npos);
            // On a continuation page the list also ends with a rule 18 points below its last line.
            EXPECT_NE (lastPage.find (ruleAt (lastY - 18)), std::string::npos);
        }

        const auto check = runExternalTool ({ "qpdf", "--check", file.getFullPathName() });
        EXPECT_TRUE (check.succeeded()) << check.output;
    }
}

TEST (CreditReport, TextsAreWrittenInTheFontsEncoding)
{
    auto recording = knownRecording (1);
    // é has a single-byte code in the font's encoding, while the parentheses must be escaped in
    // the PDF string.
    recording.details.artistName = juce::CharPointer_UTF8 ("Beyonc\xc3\xa9 (live)");

    TemporaryFolder temp;
    const auto file = temp.getFolder().getChildFile ("accents.pdf");
    const auto pages = pageStreams (writeReport (recording, file));
    ASSERT_FALSE (pages.empty());
    // The two UTF-8 bytes of é must appear in the stream as the one byte 0xE9, and the parentheses
    // as "\\(" and "\\)".
    EXPECT_NE (pages[0].find (textAt (175, 585, "Beyonc\xe9 \\(live\\)")), std::string::npos);

    // pdftotext maps the byte back to é, which shows that the byte matches the font's encoding.
    const auto text = runExternalTool ({ "pdftotext", file.getFullPathName(), "-" });
    EXPECT_TRUE (text.output.contains (juce::CharPointer_UTF8 ("Beyonc\xc3\xa9 (live)"))) << text.output;
}

TEST (CreditReport, CharactersTheFontsCannotShowPrintAsQuestionMarksAndAreNamedWithTheirFields)
{
    auto recording = knownRecording (2);
    auto& d = recording.details;
    // Each character the fonts cannot show is listed once per field, however often it appears in
    // that field. So "ō" twice in the artist name gives one entry.
    d.artistName = juce::String::fromUTF8 ("K\xc5\x8dji \xc5\x8dno");                          // o with macron, twice
    d.title = juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e Night");           // three CJK characters
    d.releaseTitle = juce::String::fromUTF8 ("Caf\xc3\xa9 \xe2\x80\x94 Live \xe2\x82\xac" "5");      // all in the fonts
    d.genre = "Folk?";
    d.sourceFormat = juce::String::fromUTF8 ("PCM\xe2\x84\xa2");                                // a trade mark sign is printable
    d.mixFormat = juce::String::fromUTF8 ("DSD\xe2\x82\x82");                                   // a subscript two is not

    auto& second = recording.participants.getReference (1);
    second.name = juce::String::fromUTF8 ("Ada \xf0\x9f\x8e\xb5\xf0\x9f\x8e\xb5");                 // one emoji, twice
    second.city = juce::String::fromUTF8 ("\xc5\x8csaka");

    TemporaryFolder temp;
    const auto file = temp.getFolder().getChildFile ("characters.pdf");
    CreditReport report (recording);
    ASSERT_TRUE (report.write (file.getFullPathName().toRawUTF8()));

    struct Expected { const char* field; juce::String characters; };
    const Expected expected[] = {
        { "Artist",              juce::String::fromUTF8 ("\xc5\x8d") },
        { "Song/Title",          juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e") },
        { "Final Mix",           juce::String::fromUTF8 ("\xe2\x82\x82") },
        { "Participant 2, Name", juce::String::fromUTF8 ("\xf0\x9f\x8e\xb5") },
        { "Participant 2, City", juce::String::fromUTF8 ("\xc5\x8c") },
    };

    // Entries come in the order the fields are drawn: detail fields first, then participants.
    // Fields whose characters all print are not listed, so the list has exactly five entries.
    const auto& unprinted = report.getUnprintedCharacters();
    ASSERT_EQ (unprinted.size(), std::size (expected));

    for (std::size_t i = 0; i < unprinted.size(); ++i)
    {
        SCOPED_TRACE (expected[i].field);
        EXPECT_EQ (unprinted[i].field, expected[i].field);
        EXPECT_EQ (unprinted[i].characters, expected[i].characters);
    }

    // The report is written all the same, each such character a "?".
    const auto text = runExternalTool ({ "pdftotext", "-layout", file.getFullPathName(), "-" }).output;

    // A "?" that is really in the text, as in "Folk?", prints as it is and is not reported.
    for (auto* shown : { "K?ji ?no", "??? Night", "Caf\xc3\xa9 \xe2\x80\x94 Live \xe2\x82\xac" "5", "Folk?", "PCM\xe2\x84\xa2 24/96",
                         "DSD? 1/5.6", "Name: Ada ??", "City ?saka" })
        EXPECT_TRUE (text.contains (juce::String::fromUTF8 (shown))) << shown << "\n" << text;
}

TEST (CreditReport, WriteReportsFailure)
{
    TemporaryFolder temp;

    // /dev/full fails when data is written to it, and a file in a folder that does not exist
    // cannot be opened. write must return false in both cases.
    for (auto path : { std::string ("/dev/full"),
                       temp.getFolder().getChildFile ("missing").getChildFile ("report.pdf").getFullPathName().toStdString() })
    {
        SCOPED_TRACE (path);
        CreditReport report (knownRecording (8));
        EXPECT_FALSE (report.write (path.c_str()));
    }
}

TEST (CreditReport, AWriterAskedToStopLeavesTheReportUnwritten)
{
    // Participants come from the file, thousands of them in a large one: the
    // layout notices a quitting program instead of finishing every page.
    struct Writer final : public juce::Thread
    {
        Writer (juce::File target, bool stop) : juce::Thread ("Report Writer"), file (target), askedToStop (stop) {}

        // Runs on its own thread so that the exit flag checked by the report's layout belongs to
        // this thread.
        void run() override
        {
            // The exit flag is raised before writing starts, so the layout of 2000 participants
            // (500 credits pages) sees it and stops.
            if (askedToStop)
                signalThreadShouldExit();

            CreditReport report (knownRecording (2000));
            // The error text is passed in so the test can check it is filled exactly when the
            // write stops.
            written = report.write (file.getFullPathName().toRawUTF8(), &error);
        }

        const juce::File file;
        const bool askedToStop;
        // written and error are read by the test thread only after waitForThreadToExit has
        // returned.
        bool written = false;
        std::string error;
    };

    TemporaryFolder temp;

    for (const auto stop : { false, true })
    {
        SCOPED_TRACE (stop ? "asked to stop" : "left to write");
        Writer writer (temp.getFolder().getChildFile (stop ? "stopped.pdf" : "written.pdf"), stop);
        writer.startThread();
        ASSERT_TRUE (writer.waitForThreadToExit (WaitBounds::scaled (60000)));

        // A stopped write returns false, leaves no file behind and gives an error message. A write
        // left to run returns true with no error.
        EXPECT_EQ (writer.written, ! stop);
        EXPECT_EQ (writer.file.existsAsFile(), ! stop);
        EXPECT_EQ (writer.error.empty(), ! stop);
    }
}

// The whole drawing of page 1 and of the first credits page of a known
// record: every text with its font, size and place, every rule, and where and
// how large each picture is drawn. Any change to the layout shows up here.
TEST (CreditReport, FirstPageAndFirstCreditsPageDrawExactlyTheKnownLayout)
{
    // Values sit at x 175 in the left column and x 427 in the right, with rows 18 points apart
    // from y 475. The GRid is drawn at 10 points because it does not fit at 11. The footer and its
    // picture are drawn before the e-mail line.
    const std::string firstPage = R"golden(BT
q 277 0 0 70 54 662 cm /Img15 Do Q
54 620 m
558 620 l
S
/F6 12 Tf
1 0 0 1 54 585 Tm
(ARTIST:) Tj
1 0 0 1 54 565 Tm
(SONG/TITLE:) Tj
/F5 12 Tf
1 0 0 1 175 585 Tm
(The Night Owls) Tj
1 0 0 1 175 565 Tm
(Harbour Lights) Tj
54 540 m
558 540 l
S
/F6 12 Tf
1 0 0 1 54 510 Tm
(RECORDING DETAILS) Tj
/F6 11 Tf
1 0 0 1 54 475 Tm
(Release:) Tj
1 0 0 1 54 457 Tm
(Original Source:) Tj
1 0 0 1 54 439 Tm
(ISRC:) Tj
1 0 0 1 54 421 Tm
(ISWC:) Tj
1 0 0 1 54 403 Tm
(GRid:) Tj
1 0 0 1 54 385 Tm
(Sequence:) Tj
1 0 0 1 54 367 Tm
(Genre:) Tj
1 0 0 1 306 475 Tm
(Record Label:) Tj
1 0 0 1 306 457 Tm
(Final Mix:) Tj
1 0 0 1 306 439 Tm
(Contains Samples?) Tj
1 0 0 1 306 421 Tm
(UPC:) Tj
1 0 0 1 306 403 Tm
(Catalog Number:) Tj
1 0 0 1 306 385 Tm
(Explicit:) Tj
/F5 11 Tf
1 0 0 1 175 475 Tm
(Coastline) Tj
1 0 0 1 175 457 Tm
(PCM\(WAV\) 24/96) Tj
1 0 0 1 175 439 Tm
(USABC2400001) Tj
1 0 0 1 175 421 Tm
(T-123.456.789-0) Tj
/F5 10 Tf
1 0 0 1 175 403 Tm
(A1-2425G-ABC1234002-M) Tj
/F5 11 Tf
1 0 0 1 175 385 Tm
(3) Tj
1 0 0 1 175 367 Tm
(Folk) Tj
1 0 0 1 427 475 Tm
(Tidewater Records) Tj
1 0 0 1 427 457 Tm
(DSD 1/5.6) Tj
1 0 0 1 427 439 Tm
(Yes) Tj
1 0 0 1 427 421 Tm
(012345678905) Tj
1 0 0 1 427 403 Tm
(TW-0042) Tj
1 0 0 1 427 385 Tm
(Yes) Tj
54 323 m
558 323 l
S
/F6 12 Tf
1 0 0 1 54 293 Tm
(EMAIL ADDRESSES) Tj
/F5 11 Tf
/F5 10 Tf
1 0 0 1 280 54 Tm
(Page 1 of 3) Tj
q 149 0 0 23 410 44 cm /Img17 Do Q
1 0 0 1 54 263 Tm
(ada@example.com, p2@example.com, p3@example.com, p4@example.com, p5@example.com) Tj
54 245 m
558 245 l
S
ET)golden";

    // Each credit block has 11 lines in the left column and 7 in the right, 10 points apart in the
    // 9-point regular font. A label is separated from its value by two spaces, and an empty value
    // still draws its label.
    const std::string firstCreditsPage = R"golden(BT
/F6 12 Tf
1 0 0 1 54 708 Tm
(CREDITS) Tj
q 217 0 0 35 342 708 cm /Img16 Do Q
54 692 m
558 692 l
S
/F5 11 Tf
/F5 10 Tf
1 0 0 1 280 54 Tm
(Page 2 of 3) Tj
q 149 0 0 23 410 44 cm /Img17 Do Q
/F5 9 Tf
1 0 0 1 54 652 Tm
(Name:  Ada Lindqvist) Tj
1 0 0 1 54 642 Tm
(Role:  Mixing Engineer) Tj
1 0 0 1 54 632 Tm
(ISNI:  0000000121032683) Tj
1 0 0 1 54 622 Tm
(Address 1:  12 Quay Street) Tj
1 0 0 1 54 612 Tm
(Address 2:  Unit 4) Tj
1 0 0 1 54 602 Tm
(City  Bristol) Tj
1 0 0 1 54 592 Tm
(State:  Avon) Tj
1 0 0 1 54 582 Tm
(Post Code:  BS1 4DJ) Tj
1 0 0 1 54 572 Tm
(Country:  United Kingdom) Tj
1 0 0 1 54 562 Tm
(PRO:  PRS) Tj
1 0 0 1 54 552 Tm
(Date:  2024-03-18) Tj
1 0 0 1 306 652 Tm
(Email:  ada@example.com) Tj
1 0 0 1 306 642 Tm
(IPI/CAE:  00123456789) Tj
1 0 0 1 306 632 Tm
(Publisher:  Harbour Songs) Tj
1 0 0 1 306 622 Tm
(Manager:  Sam Reed) Tj
1 0 0 1 306 612 Tm
(Attorney:  J. Holt) Tj
1 0 0 1 306 602 Tm
(Birth Date:  1988-07-02) Tj
1 0 0 1 306 592 Tm
(Apple Artist ID:  1234567) Tj
/F5 9 Tf
1 0 0 1 54 512 Tm
(Name:  Participant 2) Tj
1 0 0 1 54 502 Tm
(Role:  Producer) Tj
1 0 0 1 54 492 Tm
(ISNI:  ) Tj
1 0 0 1 54 482 Tm
(Address 1:  ) Tj
1 0 0 1 54 472 Tm
(Address 2:  ) Tj
1 0 0 1 54 462 Tm
(City  ) Tj
1 0 0 1 54 452 Tm
(State:  ) Tj
1 0 0 1 54 442 Tm
(Post Code:  ) Tj
1 0 0 1 54 432 Tm
(Country:  ) Tj
1 0 0 1 54 422 Tm
(PRO:  ) Tj
1 0 0 1 54 412 Tm
(Date:  ) Tj
1 0 0 1 306 512 Tm
(Email:  p2@example.com) Tj
1 0 0 1 306 502 Tm
(IPI/CAE:  ) Tj
1 0 0 1 306 492 Tm
(Publisher:  ) Tj
1 0 0 1 306 482 Tm
(Manager:  ) Tj
1 0 0 1 306 472 Tm
(Attorney:  ) Tj
1 0 0 1 306 462 Tm
(Birth Date:  ) Tj
1 0 0 1 306 452 Tm
(Apple Artist ID:  ) Tj
/F5 9 Tf
1 0 0 1 54 372 Tm
(Name:  Participant 3) Tj
1 0 0 1 54 362 Tm
(Role:  Producer) Tj
1 0 0 1 54 352 Tm
(ISNI:  ) Tj
1 0 0 1 54 342 Tm
(Address 1:  ) Tj
1 0 0 1 54 332 Tm
(Address 2:  ) Tj
1 0 0 1 54 322 Tm
(City  ) Tj
1 0 0 1 54 312 Tm
(State:  ) Tj
1 0 0 1 54 302 Tm
(Post Code:  ) Tj
1 0 0 1 54 292 Tm
(Country:  ) Tj
1 0 0 1 54 282 Tm
(PRO:  ) Tj
1 0 0 1 54 272 Tm
(Date:  ) Tj
1 0 0 1 306 372 Tm
(Email:  p3@example.com) Tj
1 0 0 1 306 362 Tm
(IPI/CAE:  ) Tj
1 0 0 1 306 352 Tm
(Publisher:  ) Tj
1 0 0 1 306 342 Tm
(Manager:  ) Tj
1 0 0 1 306 332 Tm
(Attorney:  ) Tj
1 0 0 1 306 322 Tm
(Birth Date:  ) Tj
1 0 0 1 306 312 Tm
(Apple Artist ID:  ) Tj
/F5 9 Tf
1 0 0 1 54 232 Tm
(Name:  Participant 4) Tj
1 0 0 1 54 222 Tm
(Role:  Producer) Tj
1 0 0 1 54 212 Tm
(ISNI:  ) Tj
1 0 0 1 54 202 Tm
(Address 1:  ) Tj
1 0 0 1 54 192 Tm
(Address 2:  ) Tj
1 0 0 1 54 182 Tm
(City  ) Tj
1 0 0 1 54 172 Tm
(State:  ) Tj
1 0 0 1 54 162 Tm
(Post Code:  ) Tj
1 0 0 1 54 152 Tm
(Country:  ) Tj
1 0 0 1 54 142 Tm
(PRO:  ) Tj
1 0 0 1 54 132 Tm
(Date:  ) Tj
1 0 0 1 306 232 Tm
(Email:  p4@example.com) Tj
1 0 0 1 306 222 Tm
(IPI/CAE:  ) Tj
1 0 0 1 306 212 Tm
(Publisher:  ) Tj
1 0 0 1 306 202 Tm
(Manager:  ) Tj
1 0 0 1 306 192 Tm
(Attorney:  ) Tj
1 0 0 1 306 182 Tm
(Birth Date:  ) Tj
1 0 0 1 306 172 Tm
(Apple Artist ID:  ) Tj
ET)golden";

    TemporaryFolder folder;
    // Built from knownRecording(5), so the pages hold the first participant's full block and the
    // sparse blocks of participants 2 to 4.
    const auto streams = pageStreams (writeReport (knownRecording (5), folder.getFolder().getChildFile ("known.pdf")));
    ASSERT_EQ (streams.size(), 3u);
    EXPECT_EQ (streams[0], firstPage);
    EXPECT_EQ (streams[1], firstCreditsPage);
}

namespace
{
    /** No word of any page is drawn over another word of its line, and every
        word stays between the margins. */
    void expectNoWordOverprintsAnotherOrLeavesTheMargins (const juce::File& file)
    {
        // Gives every word with its page and bounding box, measured on the page.
        const auto words = pdfWords (file);
        ASSERT_FALSE (words.empty());

        // The middle of a word's box: words whose middles meet share a line,
        // whatever their sizes; the boxes of lines 10 points apart may touch.
        auto middleOf = [] (const PdfWord& w)
        {
            const auto h = w.yMax - w.yMin;
            return std::make_pair (w.yMin + 0.3 * h, w.yMax - 0.3 * h);
        };

        for (std::size_t i = 0; i < words.size(); ++i)
        {
            const auto& a = words[i];
            // Each word must stay within the 54 and 558 point margins, with a 0.01 point tolerance
            // for rounding.
            EXPECT_GE (a.xMin, 54.0 - 0.01) << a.text << " on page " << a.page;
            EXPECT_LE (a.xMax, 558.0 + 0.01) << a.text << " on page " << a.page;

            for (auto j = i + 1; j < words.size(); ++j)
            {
                const auto& b = words[j];
                const auto ma = middleOf (a), mb = middleOf (b);
                // Every pair of words is compared. Words on different pages, or whose middle bands
                // do not overlap, are not on the same line.
                const auto sameLine = a.page == b.page && ma.first < mb.second && mb.first < ma.second;

                if (sameLine)
                {
                    // Words that only touch at their edges, within 0.01 points, do not count as
                    // overprinting.
                    EXPECT_FALSE (a.xMin < b.xMax - 0.01 && b.xMin < a.xMax - 0.01)
                        << "\"" << a.text << "\" overprints \"" << b.text << "\" on page " << a.page;
                }
            }
        }
    }
}

// A value too wide for its place is drawn smaller, down to the smallest size,
// and cut with "..." below that: never over the next label or off the page.
TEST (CreditReport, LongValuesShrinkToTheirPlaceThenAreCutAndNeverOverprintOrLeaveThePage)
{
    const auto longText = [] (const juce::String& start)
    {
        // " and more" repeated 22 times makes the value far wider than any value place, even at
        // the smallest size.
        return start + juce::String::repeatedString (" and more", 22);
    };

    auto recording = knownRecording (5);
    auto& d = recording.details;
    d.title = longText ("Title");
    d.artistName = longText ("Artist");
    d.releaseTitle = "Songs From The Harbour Sessions";
    d.recordLabel = longText ("Label");
    d.genre = longText ("Genre");
    // This value is only a little too wide for its place, so shrinking alone is expected to make
    // it fit.
    d.catalogId = "TW-0042-LONG-CATALOGUE-NUMBER-2024";

    auto& first = recording.participants.getReference (0);
    first.address1 = longText ("Street");
    first.publisher = longText ("Publisher");
    // A 132-character address fills the e-mail field of the credit block, and the same address
    // also appears in the page-wide e-mail list.
    first.email = juce::String::repeatedString ("x", 120) + "@example.com";

    TemporaryFolder temp;
    const auto file = temp.getFolder().getChildFile ("long.pdf");
    const auto pages = pageStreams (writeReport (recording, file));
    ASSERT_EQ (pages.size(), 3u);

    expectNoWordOverprintsAnotherOrLeavesTheMargins (file);

    struct Case { const char* name; std::string drawn; };
    // After a shrunk value, the font goes back to 11 points for the next value. A value that is
    // cut is drawn at 6 points, the smallest size.
    const Case cases[] = {
        { "a GRid at one point less",         "/F5 10 Tf\n" + textAt (175, 403, "A1-2425G-ABC1234002-M") + "/F5 11 Tf\n" },
        { "a release title four points less", "/F5 7 Tf\n" + textAt (175, 475, "Songs From The Harbour Sessions") + "/F5 11 Tf\n" },
        { "a long title cut at the smallest", "/F5 6 Tf\n1 0 0 1 175 565 Tm\n(Title and more" },
        { "a long label cut at the smallest", "/F5 6 Tf\n1 0 0 1 427 475 Tm\n(Label and more" },
        { "a catalog number shrunk",          "1 0 0 1 427 403 Tm\n(TW-0042-LONG-CATALOGUE-NUMBER-2024) Tj\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_NE (pages[0].find (c.drawn), std::string::npos) << pages[0];
    }

    // Cut values end in "..." and keep what fits of their start; the label of
    // a participant's line keeps its size.
    const auto text = runExternalTool ({ "pdftotext", "-layout", file.getFullPathName(), "-" }).output;

    for (auto* start : { "Title and more", "Artist and more", "Label and more", "Genre and more",
                         "Street and more", "Publisher and more", "Email: xxxxxxxxxx" })
    {
        SCOPED_TRACE (start);
        const auto at = text.indexOf (start);
        ASSERT_GE (at, 0) << text;
        // The value is taken up to the end of its line, then up to the first gap of three spaces,
        // which is where pdftotext puts the next column.
        const auto value = text.substring (at).upToFirstOccurrenceOf ("\n", false, false)
                               .upToFirstOccurrenceOf ("   ", false, false);
        EXPECT_TRUE (value.endsWith ("...")) << value;
    }

    // The label is drawn on its own at its usual size, and the value follows as a separate text in
    // the 6-point font, so shrinking never reaches the label.
    EXPECT_NE (pages[1].find ("1 0 0 1 54 622 Tm\n(Address 1:  ) Tj\n/F5 6 Tf\n"), std::string::npos) << pages[1];
    EXPECT_TRUE (text.contains ("Ada Lindqvist"));

    // The e-mail list has the width of the page: the long address is only shrunk.
    EXPECT_TRUE (text.contains (first.email + ",")) << text;

    // Each cut value is named once, in the order drawn; the shrunk ones are not.
    CreditReport report (recording);
    // A fresh report is written so its cut-field list can be read.
    ASSERT_TRUE (report.write (file.getFullPathName().toRawUTF8()));
    // Fields are listed in drawing order: the artist and title rows, then the left detail column
    // (Genre), then the right column (Record Label), then the participant's left and right
    // columns. The release title and catalog number are only shrunk, so they are not listed.
    EXPECT_EQ (report.getCutFields(), juce::StringArray ({ "Artist", "Song/Title", "Genre", "Record Label", "Participant 1, Address 1",
                                                           "Participant 1, Email", "Participant 1, Publisher" }));
    EXPECT_TRUE (report.getUnprintedCharacters().empty());
    EXPECT_TRUE (report.getCharactersPrintedAsSpaces().empty());
}

// However many pages show them, the three pictures are each embedded once,
// compressed, so that a report of twelve pages stays small.
TEST (CreditReport, EachPictureIsEmbeddedOnceAndDrawnOnEveryPageThatShowsIt)
{
    TemporaryFolder folder;
    const auto file = folder.getFolder().getChildFile ("forty.pdf");
    const auto pdf = writeReport (knownRecording (40), file);
    const auto streams = pageStreams (pdf);
    ASSERT_EQ (streams.size(), 11u);

    // The spacing inside these keys matches the writer's dictionary output exactly. Each image
    // dictionary appears once, however many pages draw it, and each picture is compressed.
    EXPECT_EQ (countOf (pdf, "/Subtype           /Image"), 3);
    EXPECT_EQ (countOf (pdf, "/Filter            /FlateDecode"), 3);
    EXPECT_LT (file.getSize(), 300 * 1024);

    int headers = 0, credits = 0, footers = 0;

    // Each picture is counted by its exact position and size on the page, so a picture drawn
    // somewhere else would not be counted.
    for (const auto& stream : streams)
    {
        headers += countOf (stream, " 54 662 cm /Img15 Do Q");
        credits += countOf (stream, " 342 708 cm /Img16 Do Q");
        footers += countOf (stream, " 410 44 cm /Img17 Do Q");
    }

    EXPECT_EQ (headers, 1);
    // With 40 participants, 10 credits pages each draw the credits picture, and all 11 pages draw
    // the footer picture.
    EXPECT_EQ (credits, 10);
    EXPECT_EQ (footers, 11);
}

TEST (CreditReport, PartialDatesAndTextsOfOtherToolsArePrintedAsTheRecordHoldsThem)
{
    struct Case { const char* birthDate; const char* participationDate; };
    // Partial, free-text and empty dates must come out exactly as stored, with no reformatting.
    const Case cases[] = { { "1975", "2019-03" }, { "circa 1970", "05/07/2018" }, { "2018-5-7", "" } };

    TemporaryFolder temp;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.birthDate);
        auto recording = knownRecording (1);
        recording.participants.getReference (0).birthDate = c.birthDate;
        recording.participants.getReference (0).participationDate = c.participationDate;

        const auto file = temp.getFolder().getChildFile ("dates.pdf");
        writeReport (recording, file);
        const auto text = runExternalTool ({ "pdftotext", "-layout", file.getFullPathName(), "-" });
        ASSERT_TRUE (text.succeeded()) << text.output;

        const auto lines = juce::StringArray::fromLines (text.output);

        // The value after a label, up to the gap before the next column.
        auto valueAfter = [&lines] (const juce::String& label, bool startsLine)
        {
            // The first matching line wins. A label that is missing gives a "<no ...>" text, so
            // the comparison fails with a readable message.
            for (const auto& line : lines)
            {
                const auto trimmed = line.trimStart();

                // "Birth Date:" contains "Date:", so the participation date is matched only where
                // "Date:" starts the trimmed line, as the left column does. The birth date, in the
                // right column, is matched anywhere in its line.
                if (startsLine ? trimmed.startsWith (label) : trimmed.contains (label))
                    return trimmed.fromFirstOccurrenceOf (label, false, false).trim().upToFirstOccurrenceOf ("  ", false, false);
            }

            return "<no " + label + ">";
        };

        EXPECT_EQ (valueAfter ("Birth Date:", false), c.birthDate) << text.output;
        // An empty participation date leaves nothing after its label, so the result is an empty
        // string, which matches the empty expected value.
        EXPECT_EQ (valueAfter ("Date:", true), c.participationDate) << text.output;
    }
}
