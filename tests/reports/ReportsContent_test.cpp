#include "reports/ReportsContainer.h"

#include "documents/RinWriter.h"
#include "reports/PdfTestHelpers.h"
#include "support/ComponentSearch.h"
#include "support/ReportChecks.h"
#include "support/MessageLoop.h"
#include "support/ProgressWindows.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace
{
    juce::File writeRin (const juce::File& folder, const juce::String& name,
                         const juce::String& artist, const juce::String& title,
                         const juce::String& release = "Coastline")
    {
        Recording r;
        r.details.artistName = artist;
        r.details.title = title;
        r.details.releaseTitle = release;

        Participant p;
        p.name = "Ada Lindqvist";
        p.role = { "Engineer", "Mixing Engineer" };
        p.email = "ada@example.com";
        r.participants.add (p);

        const auto file = folder.getChildFile (name);
        EXPECT_TRUE (RinWriter (r).writeToFile (file));
        return file;
    }

    /** The page with the scripted dialogs, in a fresh home folder. */
    struct Page
    {
        Page()
        {
            container.setSize (1000, 600);
        }

        ReportsContent& content() { return container.getContent(); }

        juce::Button& button (const juce::String& id) { return requireComponent<juce::Button> (container, id); }

        void select (const juce::Array<juce::File>& files)
        {
            dialogs->answerOpenChooser (files);
            click (button ("SELECT RINS"));
        }

        /** Waits for the outcome of a run and for its window to close. */
        ScriptedDialogs::Message waitForOutcome()
        {
            EXPECT_TRUE (pumpUntil ([&] { return dialogs->messages().size() > seenMessages; }));
            pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; });
            seenMessages = dialogs->messages().size();
            return dialogs->messages().back();
        }

        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        ReportsContainer container;
        size_t seenMessages = 0;
    };

    const ScriptedDialogs::Message success { Dialogs::Icon::NoIcon, "Success!", "Your PDF was written successfully" };
    const ScriptedDialogs::Message failure { Dialogs::Icon::WarningIcon, "An error occurred",
                                             "An error occurred trying to write the PDF file.  Please make sure the file isn't open in any other programs" };

    /** The message about reports not written, each "name: reason". */
    ScriptedDialogs::Message notWritten (const juce::StringArray& lines)
    {
        return { Dialogs::Icon::WarningIcon, "An error occurred",
                 juce::String ("An error occurred trying to write the PDF ") + (lines.size() == 1 ? "file." : "files.")
                     + "\n\nNot written:\n\n" + lines.joinIntoString ("\n") };
    }
}

TEST (ReportsContent, ChosenFilesReplaceTheRowsShadedInTurnAndTheContainerGrows)
{
    Page page;
    juce::Array<juce::File> files;

    for (int i = 1; i <= 12; ++i)
        files.add (page.home.folder().getChildFile ("song " + juce::String (i) + ".rin"));

    page.select ({ files[0], files[1] });
    page.select (files);

    auto& content = page.content();
    ASSERT_EQ (content.getNumRows(), 12);
    EXPECT_EQ (content.getHeight(), 750);
    EXPECT_GE (page.container.getHeight(), 850);

    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE (i);
        auto* row = content.getRow (i);
        EXPECT_EQ (row->getComponentID(), files[i].getFullPathName());
        EXPECT_EQ (row->isShaded(), i % 2 == 0);
        EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (50, 115 + 50 * i, 800, 50));
    }

    auto* first = content.getRow (0);
    EXPECT_EQ (first->getExportButton().getBounds(), juce::Rectangle<int> (660, 10, 130, 30));
    EXPECT_EQ (first->getChildComponent (first->getNumChildComponents() - 1)->getBounds(),
               juce::Rectangle<int> (100, 0, 550, 50));

    // A dismissed chooser keeps the rows.
    page.select ({});
    EXPECT_EQ (content.getNumRows(), 12);
}

TEST (ReportsContent, OneRowIsWrittenIntoTheChosenFile)
{
    Page page;
    const auto rin = writeRin (page.home.folder(), "night.rin", "Ada Lane", "Night Drive");
    page.select ({ rin });

    const auto target = page.home.folder().getChildFile ("my report.pdf");
    page.dialogs->answerSaveChooser (target);
    click (page.content().getRow (0)->getExportButton());

    EXPECT_EQ (page.waitForOutcome(), success);
    expectReport (target, { "Ada Lane", "Night Drive", "Ada Lindqvist", "ada@example.com" });
}

TEST (ReportsContent, AllReportsGoIntoTheFolderUnderCleanedNamesAndAnyFailureIsReported)
{
    Page page;
    auto& home = page.home.folder();
    const auto garbage = home.getChildFile ("broken.rin");
    ASSERT_TRUE (garbage.replaceWithText ("this is no RIN document"));

    page.select ({ writeRin (home, "a.rin", "Ada Lane", "Night Drive"),
                   writeRin (home, "b.rin", "Ada Lane", "AC/DC\\Live"),
                   writeRin (home, "c.rin", "", "Untitled") });

    const auto out = home.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    page.dialogs->answerDirectoryChooser (out);
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), success);

    const auto names = [&]
    {
        juce::StringArray list;
        for (const auto& f : out.findChildFiles (juce::File::findFilesAndDirectories, false))
            list.add (f.getFileName());
        list.sort (false);
        return list;
    }();
    EXPECT_EQ (names, juce::StringArray ({ "Ada Lane - AC_DC_Live.pdf", "Ada Lane - Night Drive.pdf", "Untitled.pdf" }));
    expectReport (out.getChildFile ("Ada Lane - Night Drive.pdf"), { "Ada Lane", "Night Drive" });
    expectReport (out.getChildFile ("Ada Lane - AC_DC_Live.pdf"), { "AC/DC\\Live" });
    expectReport (out.getChildFile ("Untitled.pdf"), { "Untitled" });

    // A file that cannot be read gives no report and fails the run, although
    // every other report was written.
    page.select ({ writeRin (home, "a.rin", "Ada Lane", "Night Drive"), garbage });
    const auto second = home.getChildFile ("second");
    ASSERT_TRUE (second.createDirectory());
    page.dialogs->answerDirectoryChooser (second);
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), notWritten ({ "broken.rin: The file could not be read. It is not a well-formed XML document." }));
    EXPECT_EQ (second.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    expectReport (second.getChildFile ("Ada Lane - Night Drive.pdf"), { "Night Drive" });
}

TEST (ReportsContent, RecordsOfTheSameNameInOneExportGetNumberedReportsInsteadOfReplacingEachOther)
{
    Page page;
    auto& home = page.home.folder();

    // The same artist and title twice, two titles that clean to one name, and
    // one name that differs only in case.
    page.select ({ writeRin (home, "1.rin", "Ada Lane", "Night Drive", "First Take"),
                   writeRin (home, "2.rin", "Ada Lane", "Night Drive", "Second Take"),
                   writeRin (home, "3.rin", "Ada Lane", "AC/DC", "Slash"),
                   writeRin (home, "4.rin", "Ada Lane", "AC\\DC", "Backslash"),
                   writeRin (home, "5.rin", "ADA LANE", "night drive", "Shouted") });

    const auto out = home.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    const struct { const char* name; const char* release; } expected[] = {
        { "Ada Lane - Night Drive.pdf", "First Take" },
        { "Ada Lane - Night Drive (2).pdf", "Second Take" },
        { "Ada Lane - AC_DC.pdf", "Slash" },
        { "Ada Lane - AC_DC (2).pdf", "Backslash" },
        { "ADA LANE - night drive (3).pdf", "Shouted" },
    };

    page.dialogs->answerDirectoryChooser (out);
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), success);
    EXPECT_TRUE (page.dialogs->questions().empty());
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 5);

    for (const auto& e : expected)
        expectReport (out.getChildFile (e.name), { e.release });

    // Exported again into the same folder, the run names the same five files,
    // which the user is asked about once; no "(4)" appears.
    page.dialogs->answerDirectoryChooser (out);
    page.dialogs->answerQuestion (true);
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), success);
    ASSERT_EQ (page.dialogs->questions().size(), 1u);
    EXPECT_TRUE (page.dialogs->questions()[0].text.startsWith ("5 reports already exist")) << page.dialogs->questions()[0].text;
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 5);

    for (const auto& e : expected)
        expectReport (out.getChildFile (e.name), { e.release });
}

TEST (ReportsContent, ExistingReportsAreReplacedOnlyWithConsentAndATargetThatCannotBeWrittenFails)
{
    Page page;
    auto& home = page.home.folder();
    page.select ({ writeRin (home, "a.rin", "Ada Lane", "Night Drive"),
                   writeRin (home, "b.rin", "Ada Lane", "Morning") });

    const auto out = home.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    ASSERT_TRUE (out.getChildFile ("Ada Lane - Morning.pdf").replaceWithText ("old"));
    ASSERT_TRUE (out.getChildFile ("Ada Lane - Night Drive.pdf").createDirectory());

    page.dialogs->answerDirectoryChooser (out);
    page.dialogs->answerQuestion (false);
    click (page.button ("EXPORT ALL REPORTS"));
    pumpUntil ([] { return false; }, 200);
    EXPECT_EQ (out.getChildFile ("Ada Lane - Morning.pdf").loadFileAsString(), "old");
    EXPECT_TRUE (page.dialogs->messages().empty());

    page.dialogs->answerDirectoryChooser (out);
    page.dialogs->answerQuestion (true);
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), notWritten ({ "Ada Lane - Night Drive.pdf: Is a directory." }));
    ASSERT_EQ (page.dialogs->questions().size(), 2u);
    EXPECT_EQ (page.dialogs->questions()[1].title, "Replace Reports?");
    expectReport (out.getChildFile ("Ada Lane - Morning.pdf"), { "Morning" });
}

TEST (ReportsContent, CharactersThatCouldNotBePrintedAreNamedInTheResultAndTheReportIsStillWritten)
{
    Page page;
    auto& home = page.home.folder();

    Recording r;
    r.details.artistName = juce::String::fromUTF8 ("K\xc5\x8dji");
    r.details.title = juce::String::fromUTF8 ("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e Night");
    r.details.releaseTitle = juce::String::fromUTF8 ("Caf\xc3\xa9");

    for (int i = 1; i <= 14; ++i)
    {
        Participant p;
        p.name = juce::String::fromUTF8 ("Ada \xf0\x9f\x8e\xb5 ") + juce::String (i);
        r.participants.add (p);
    }

    const auto rin = home.getChildFile ("japan.rin");
    ASSERT_TRUE (RinWriter (r).writeToFile (rin));
    page.select ({ rin, writeRin (home, "plain.rin", "Ada Lane", "Night Drive") });

    const auto target = home.getChildFile ("my report.pdf");
    page.dialogs->answerSaveChooser (target);
    click (page.content().getRow (0)->getExportButton());

    const auto message = page.waitForOutcome();
    EXPECT_EQ (message.icon, Dialogs::Icon::WarningIcon);
    EXPECT_EQ (message.title, "Some Characters Not Printed");
    EXPECT_EQ (message.text,
               juce::String::fromUTF8 ("Your PDF was written, but its fonts cannot print these characters, which show as \"?\":\n\n"
                                       "my report.pdf, Artist: \xc5\x8d (U+014D)\n"
                                       "my report.pdf, Song/Title: \xe6\x97\xa5 (U+65E5), \xe6\x9c\xac (U+672C), \xe8\xaa\x9e (U+8A9E)\n"
                                       "my report.pdf, Participant 1, Name: \xf0\x9f\x8e\xb5 (U+1F3B5)\n")
                   + "my report.pdf, Participant 2, Name: " + juce::String::fromUTF8 ("\xf0\x9f\x8e\xb5 (U+1F3B5)\n")
                   + [&]
                     {
                         juce::StringArray more;
                         for (int i = 3; i <= 10; ++i)
                             more.add ("my report.pdf, Participant " + juce::String (i) + ", Name: " + juce::String::fromUTF8 ("\xf0\x9f\x8e\xb5 (U+1F3B5)"));
                         return more.joinIntoString ("\n");
                     }()
                   + "\n... and 4 more fields");
    expectReport (target, { "K?ji", "??? Night", juce::String::fromUTF8 ("Caf\xc3\xa9"), "Ada ? 14" });

    // The next run tells only of its own reports.
    const auto out = home.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    page.dialogs->answerDirectoryChooser (out);
    click (page.button ("EXPORT ALL REPORTS"));
    const auto both = page.waitForOutcome();
    EXPECT_EQ (both.title, "Some Characters Not Printed");
    EXPECT_TRUE (both.text.contains (juce::String::fromUTF8 ("\n\nK\xc5\x8dji - \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e Night.pdf, Artist: ")))
        << both.text;
    EXPECT_FALSE (both.text.contains ("Ada Lane")) << both.text;

    page.select ({ writeRin (home, "plain.rin", "Ada Lane", "Night Drive") });
    page.dialogs->answerDirectoryChooser (out);
    page.dialogs->answerQuestion (true);
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), success);
}

TEST (ReportsContent, ReportsThatCannotBeWrittenAreNamedWithTheSystemsReason)
{
    Page page;
    auto& home = page.home.folder();
    const auto night = writeRin (home, "a.rin", "Ada Lane", "Night Drive");
    page.select ({ night, writeRin (home, "b.rin", "Ada Lane", "Morning") });

    // A folder that may not be written: no report, each one named. The
    // writer's thread starts inside and keeps the restriction.
    const auto readOnly = home.getChildFile ("read-only");
    ASSERT_TRUE (readOnly.createDirectory());
    {
        ScopedReadOnlyFolder protect (readOnly);
        page.dialogs->answerDirectoryChooser (readOnly);
        click (page.button ("EXPORT ALL REPORTS"));
        EXPECT_EQ (page.waitForOutcome(), notWritten ({ "Ada Lane - Night Drive.pdf: Permission denied.",
                                                        "Ada Lane - Morning.pdf: Permission denied." }));
    }
    EXPECT_EQ (childFileNames (readOnly), juce::StringArray());

    // A device with no room left, chosen as the file of one report.
    page.select ({ night });
    page.dialogs->answerSaveChooser (juce::File ("/dev/full"));
    click (page.content().getRow (0)->getExportButton());
    EXPECT_EQ (page.waitForOutcome(), notWritten ({ "full: No space left on device." }));
}

TEST (ReportsContent, ExportWithoutRowsWritesNothingAndWarns)
{
    Page page;
    page.dialogs->answerDirectoryChooser (page.home.folder());
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), failure);

    // A dismissed chooser starts nothing.
    page.dialogs->answerDirectoryChooser ({});
    click (page.button ("EXPORT ALL REPORTS"));
    pumpUntil ([] { return false; }, 200);
    EXPECT_EQ (page.dialogs->messages().size(), 1u);
}

TEST (ReportsContent, ACancelledExportIsSaidAndLeavesOnlyWholeReports)
{
    Page page;
    auto& home = page.home.folder();
    juce::Array<juce::File> files;

    // Reports of many pages, enough that the export is still writing when
    // Cancel is pressed.
    Recording big;
    big.details.artistName = "Ada Lane";
    big.details.releaseTitle = "Coastline";

    for (int i = 0; i < 1500; ++i)
    {
        Participant p;
        p.name = "Player " + juce::String (i);
        p.role = { "Engineer", "Mixing Engineer" };
        p.email = "player" + juce::String (i) + "@example.com";
        big.participants.add (p);
    }

    for (int i = 0; i < 20; ++i)
    {
        big.details.title = "Song " + juce::String (i);
        files.add (home.getChildFile ("song" + juce::String (i) + ".rin"));
        ASSERT_TRUE (RinWriter (big).writeToFile (files.getLast()));
    }

    page.select (files);
    const auto out = home.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    page.dialogs->answerDirectoryChooser (out);
    click (page.button ("EXPORT ALL REPORTS"));
    ASSERT_TRUE (cancelProgressWindow());

    EXPECT_EQ (page.waitForOutcome(),
               (ScriptedDialogs::Message { Dialogs::Icon::NoIcon, "Cancelled",
                                           "The PDF export was cancelled. Reports written before it stay where they are." }));

    const auto written = out.findChildFiles (juce::File::findFiles, false);
    EXPECT_LT (written.size(), files.size());

    for (const auto& report : written)
        expectReport (report, { "Ada Lane" });
}
