/*
 * Checks how PdfWriterThread::reportFileIn names a recording's PDF inside a given folder. The
 * first test pins the rules case by case: artist and title joined by " - ", the title alone when
 * there is no artist, a fixed name when both are empty, underscores for slashes, backslashes and
 * control characters, and decomposed text composed. The second test pins how an overlong name is
 * cut to the file-system limit with ".pdf" kept.
 */
#include "reports/PdfWriterThread.h"

#include <gtest/gtest.h>

TEST (PdfWriterThread, ReportNamesComeFromArtistAndTitleAndStayInTheFolder)
{
    const juce::File folder ("/tmp/reports");

    struct Case { const char* artist; const char* title; const char* name; };
    // Each row is artist, title, expected name. An empty title keeps the separator ("Ada Lane -
    // .pdf"), but an empty artist drops it. A name of exactly ".." and a leading ".." both turn
    // into "__", while inner dots survive once their slashes become underscores. Either way the
    // file's parent stays the given folder.
    const Case cases[] = {
        { "Ada Lane", "Night Drive", "Ada Lane - Night Drive.pdf" },
        { "Ada Lane", "", "Ada Lane - .pdf" },
        { "", "Night Drive", "Night Drive.pdf" },
        { "", "", "Credit Report.pdf" },
        { "AC/DC", "Live\\Take", "AC_DC - Live_Take.pdf" },
        { "..", "/../../etc/passwd", "__ - _.._.._etc_passwd.pdf" },
        { ".._.._etc", "Other", "___.._etc - Other.pdf" },
        { "Ada\nLane", "Night\tDrive\r", "Ada_Lane - Night_Drive_.pdf" },
        { "~Ria", "Dawn", "~Ria - Dawn.pdf" },
        { "~", "", "~ - .pdf" },
        { "Ada Lane", "Cafe\xcc\x81", "Ada Lane - Caf\xc3\xa9.pdf" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingDetails details;
        details.artistName = juce::String::fromUTF8 (c.artist);
        details.title = juce::String::fromUTF8 (c.title);

        const auto file = PdfWriterThread::reportFileIn (folder, details);
        EXPECT_EQ (file.getFileName(), juce::String::fromUTF8 (c.name));
        EXPECT_EQ (file.getParentDirectory(), folder);
    }
}

TEST (PdfWriterThread, AReportNameTooLongForAFileSystemIsCutWithItsEndingKept)
{
    const juce::File folder ("/tmp/reports");
    RecordingDetails details;
    details.artistName = "Ada Lane";
    // Each repetition is six UTF-8 bytes, one letter taking two of them. 100000 repetitions are
    // far beyond 255 bytes, so the cut must happen and must not split that letter.
    details.title = juce::String::repeatedString (juce::String::fromUTF8 ("Caf\xc3\xa9 "), 100000);

    const auto name = PdfWriterThread::reportFileIn (folder, details).getFileName();
    EXPECT_LE (name.getNumBytesAsUTF8(), 255u);
    EXPECT_GE (name.getNumBytesAsUTF8(), 253u);   // cut at most within the last two-byte letter
    EXPECT_TRUE (name.startsWith (juce::String::fromUTF8 ("Ada Lane - Caf\xc3\xa9 Caf\xc3\xa9"))) << name;
    EXPECT_TRUE (name.endsWith (".pdf")) << name;
}
