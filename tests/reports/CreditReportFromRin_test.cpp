/*
 * Carries one recording through the whole path from editor to printed report: the recording is
 * written as a RIN file, read back with readRinFile, and printed as a PDF credit report. The PDF
 * is then passed to qpdf to check its structure and to pdftotext to get its text. The test passes
 * when each detail label is followed, on its own line, by the value the recording holds, and when
 * every participant read back from the file is printed after a "Name:" label.
 */
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "reports/CreditReport.h"
#include "support/ExternalTool.h"
#include "support/RinFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

// A file's road from the editor into a report: written as a RIN file, read
// back, and printed. The report must show what the file holds, in the file's
// own words for the yes/no details.
TEST (CreditReportFromRin, ReportOfAFileReadBackShowsItsDetailsAndParticipants)
{
    // Kept alive for the whole test so that, after reading, the test can check that the reader put
    // up no dialog messages.
    ScriptedDialogs::Installation dialogs;
    TemporaryHome home;

    auto original = RinFixtures::typicalRecording();
    // Both yes/no details are set, so after the round trip each one has something for the report
    // to print as "Yes".
    original.details.containsSamples = "Yes";
    original.details.isExplicit = "Yes";

    const auto rinFile = home.folder().getChildFile ("Night Drive.rin");
    ASSERT_TRUE (RinWriter (original).writeToFile (rinFile));

    const auto recording = readRinFile (rinFile);
    ASSERT_EQ (recording.albums.size(), 1);
    EXPECT_TRUE (dialogs->messages().empty());

    const auto pdfFile = home.folder().getChildFile ("Ada Lane - Night Drive.pdf");
    ASSERT_TRUE (CreditReport (recording).write (pdfFile.getFullPathName().toRawUTF8()));

    const auto check = runExternalTool ({ "qpdf", "--check", pdfFile.getFullPathName() });
    ASSERT_TRUE (check.started) << "qpdf is missing";
    EXPECT_TRUE (check.succeeded()) << check.output;

    const auto text = runExternalTool ({ "pdftotext", "-layout", pdfFile.getFullPathName(), "-" });
    ASSERT_TRUE (text.succeeded()) << text.output;

    const auto lines = juce::StringArray::fromLines (text.output);
    // A value counts only if it appears after the first occurrence of its label on the same line,
    // so the same text printed elsewhere on the page does not pass.
    const auto hasLine = [&lines] (const juce::String& label, const juce::String& value)
    {
        for (auto& line : lines)
            if (line.contains (label) && line.fromFirstOccurrenceOf (label, false, false).contains (value))
                return true;

        return false;
    };

    struct Case { const char* label; juce::String value; };
    const Case cases[] = {
        { "ARTIST:", original.details.artistName },
        { "SONG/TITLE:", original.details.title },
        { "ISRC:", original.details.isrc },
        { "Release:", original.details.releaseTitle },
        { "Record Label:", original.details.recordLabel },
        { "Contains Samples?", "Yes" },
        { "Explicit:", "Yes" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        EXPECT_TRUE (hasLine (c.label, c.value)) << text.output;
    }

    // Uses the participants of the recording that was read back, so each name checked is one that
    // survived the round trip through the file.
    for (const auto& participant : recording.participants)
    {
        SCOPED_TRACE (participant.name);
        EXPECT_TRUE (hasLine ("Name:", participant.name)) << text.output;
    }
}
