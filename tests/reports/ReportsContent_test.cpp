/*
 * Drives the reports page through its real buttons, with scripted file, folder and question
 * dialogs in a fresh home folder, and checks the PDFs written and the exact message each run ends
 * with. Page holds the home, the dialog scripts and the container. A test queues its answers on
 * the dialogs before clicking, then waitForOutcome pumps the message loop until a newer message
 * arrives and no modal window is left. writeRin makes readable RIN inputs, and files overwritten
 * with junk stand for unreadable ones. The cases cover single-row exports, export-all, name
 * cleaning and numbering, replacement consent, file-system errors, cancelling and the lists of
 * values not printed as written.
 */
#include "reports/ReportsContainer.h"

#include "documents/RinFormat.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "reports/PdfTestHelpers.h"
#include "support/ComponentSearch.h"
#include "support/ReportChecks.h"
#include "support/MessageLoop.h"
#include "support/ProgressWindows.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Writes a RIN with one participant whose name and email later appear in the reports. The
    // write is checked with EXPECT, so a failed write is reported but the file is still returned
    // to the caller.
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
            // The fixed size fixes the row geometry checked below: rows 800 wide starting at x 50.
            container.setSize (1000, 600);
        }

        ReportsContent& content() { return container.getContent(); }

        juce::Button& button (const juce::String& id) { return requireComponent<juce::Button> (container, id); }

        void select (const juce::Array<juce::File>& files)
        {
            // The answer must be queued before the click, because the click opens the chooser. An
            // empty array stands for a dismissed chooser.
            dialogs->answerOpenChooser (files);
            click (button ("SELECT RINS"));
        }

        /** Waits for the outcome of a run and for its window to close. */
        ScriptedDialogs::Message waitForOutcome()
        {
            // seenMessages counts the messages already handed out, so each call waits for one
            // newer than the last. Earlier warnings from the same run, such as read warnings, are
            // passed over, because back() returns only the last message.
            EXPECT_TRUE (pumpUntil ([&] { return dialogs->messages().size() > seenMessages; }));
            // The outcome can be shown while a progress or message window is still up. Waiting for
            // no modal component keeps the next click from landing on that window.
            EXPECT_TRUE (pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
            seenMessages = dialogs->messages().size();
            return dialogs->messages().back();
        }

        // Members are built in order and destroyed in reverse, so the container is made after, and
        // destroyed before, the home folder and the dialog installation.
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        ReportsContainer container;
        // The number of dialog messages that waitForOutcome has already consumed.
        size_t seenMessages = 0;
    };

    // Messages name paths in full and inside double quotes, so the expected texts are built the
    // same way.
    juce::String quoted (const juce::File& file)  { return "\"" + file.getFullPathName() + "\""; }

    /** The success of an export into a folder. */
    ScriptedDialogs::Message wroteAll (int count, const juce::File& folder)
    {
        // The wording depends on the count: 1 gives "1 report was", 3 gives "3 reports were".
        return { Dialogs::Icon::NoIcon, "Success!",
                 juce::String (count) + (count == 1 ? " report was" : " reports were") + " written to the folder " + quoted (folder) + "." };
    }

    /** The success of one report written into a file. */
    ScriptedDialogs::Message wroteFile (const juce::File& file)
    {
        return { Dialogs::Icon::NoIcon, "Success!", "The report was written to " + quoted (file) + "." };
    }

    /** A list of the message: its heading, a blank line and its lines. */
    juce::String listed (const char* heading, const juce::StringArray& lines)
    {
        return juce::String (heading) + "\n\n" + lines.joinIntoString ("\n");
    }

    // Headings shared by several tests. Each heading is followed by a blank line and one line per
    // file.
    const char* const unreadableHeading = "These RIN files could not be read, so they have no report:";
    const char* const notWrittenHeading = "These reports could not be written:";

    /** The folder that the page names as missing. */
    ScriptedDialogs::Message missingFolder (const juce::File& folder)
    {
        // The same text serves the single-file export and export-all whenever the chosen folder
        // has gone. It always ends by saying that nothing was written.
        return { Dialogs::Icon::WarningIcon, "An error occurred",
                 "The folder " + quoted (folder) + " is missing: it may have been moved, renamed or deleted since it was chosen."
                 "\n\nNo report was written." };
    }
}

TEST (ReportsContent, ChosenFilesReplaceTheRowsShadedInTurnAndTheContainerGrows)
{
    Page page;
    juce::Array<juce::File> files;

    // These files are never created; choosing their paths is enough to make rows.
    for (int i = 1; i <= 12; ++i)
        files.add (page.home.folder().getChildFile ("song " + juce::String (i) + ".rin"));

    page.select ({ files[0], files[1] });
    // The second choice replaces the first two rows instead of adding to them, so 12 rows remain,
    // not 14.
    page.select (files);

    auto& content = page.content();
    ASSERT_EQ (content.getNumRows(), 12);
    // 750 is 12 rows of 50 plus 150. The container must grow past its set height of 600 to at
    // least 850 to hold it.
    EXPECT_EQ (content.getHeight(), 750);
    EXPECT_GE (page.container.getHeight(), 850);

    for (int i = 0; i < 12; ++i)
    {
        SCOPED_TRACE (i);
        auto* row = content.getRow (i);
        EXPECT_EQ (row->getComponentID(), files[i].getFullPathName());
        // Even indexes are shaded: row 0 is shaded, row 1 is not.
        EXPECT_EQ (row->isShaded(), i % 2 == 0);
        // Row i starts at y 115 + 50·i, so row 11 spans 665 to 715.
        EXPECT_EQ (row->getBounds(), juce::Rectangle<int> (50, 115 + 50 * i, 800, 50));
    }

    auto* first = content.getRow (0);
    EXPECT_EQ (first->getExportButton().getBounds(), juce::Rectangle<int> (660, 10, 130, 30));
    // The last child spans x 100 to 650, ending just left of the export button at 660.
    EXPECT_EQ (first->getChildComponent (first->getNumChildComponents() - 1)->getBounds(),
               juce::Rectangle<int> (100, 0, 550, 50));

    // A dismissed chooser keeps the rows.
    page.select ({});
    EXPECT_EQ (content.getNumRows(), 12);
}

TEST (ReportsContent, ExportReportWritesOnePdfAndSaysWhereOrWhyNot)
{
    struct Case
    {
        const char* name;
        const char* typed;              // the name given to the save chooser, in "out"
        bool existingPdf;               // "out/my report.pdf" is there before
        bool removeFolder;              // "out" is gone by the time the report is written
        // When false, the RIN is overwritten with a truncated tag, so the read fails as malformed
        // XML.
        bool readable;
        const char* written;            // the report file, or nullptr
    };

    const Case cases[] = {
        { "a name with its ending",          "my report.pdf", false, false, true,  "my report.pdf" },
        { "a name typed without the ending", "my report",     false, false, true,  "my report.pdf" },
        { "the ending added names a file",   "my report",     true,  false, true,  "my report.pdf" },
        { "a folder deleted after choosing", "my report.pdf", false, true,  true,  nullptr },
        { "a RIN file that cannot be read",  "my report.pdf", false, false, false, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Page page;
        auto& home = page.home.folder();
        auto rin = writeRin (home, "night.rin", "Ada Lane", "Night Drive");

        if (! c.readable)
        {
            ASSERT_TRUE (rin.replaceWithText ("<rin:"));
        }

        page.select ({ rin });

        const auto out = home.getChildFile ("out");
        ASSERT_TRUE (out.createDirectory());
        const auto target = out.getChildFile ("my report.pdf");

        // The answer is queued first; the file and folder are then changed, so the path the
        // chooser returns no longer matches what was there when it was queued.
        page.dialogs->answerSaveChooser (out.getChildFile (c.typed));

        // "my report" gets ".pdf" added, and the name that results already exists. The page asks
        // once, and the test agrees to replace.
        if (c.existingPdf)
        {
            ASSERT_TRUE (target.replaceWithText ("old"));
            page.dialogs->answerQuestion (true);
        }

        if (c.removeFolder)
        {
            // Deleting the folder after it was chosen means the page writes into a folder that no
            // longer exists.
            ASSERT_TRUE (out.deleteRecursively());
        }

        click (page.content().getRow (0)->getExportButton());
        const auto message = page.waitForOutcome();

        if (c.written != nullptr)
        {
            EXPECT_EQ (message, wroteFile (out.getChildFile (c.written)));
            expectReport (out.getChildFile (c.written), { "Ada Lane", "Night Drive", "Ada Lindqvist", "ada@example.com" });
            // Only the report is left: no extra or temporary file remains, and an old file is
            // replaced rather than kept beside the new one.
            EXPECT_EQ (childFileNames (out), juce::StringArray (c.written));
        }
        else if (c.removeFolder)
        {
            EXPECT_EQ (message, missingFolder (out));
            EXPECT_FALSE (out.exists());
        }
        else
        {
            // For an unreadable RIN, the message names the intended target and then lists the RIN
            // with its reason.
            EXPECT_EQ (message, (ScriptedDialogs::Message { Dialogs::Icon::WarningIcon, "An error occurred",
                                                            "No report was written to " + quoted (target) + ".\n\n"
                                                                + listed (unreadableHeading, { "night.rin: It is not a well-formed XML document." }) }));
            EXPECT_EQ (childFileNames (out), juce::StringArray());
        }

        if (c.existingPdf)
        {
            // Only the case that lands on an existing name asks a question, titled "File already
            // exists". A name typed without ".pdf" raises no question by itself.
            ASSERT_EQ (page.dialogs->questions().size(), 1u);
            EXPECT_EQ (page.dialogs->questions()[0].title, "File already exists");
        }
    }
}

TEST (ReportsContent, AllReportsGoIntoTheFolderUnderCleanedNamesAndAnyFailureIsReported)
{
    Page page;
    auto& home = page.home.folder();
    const auto garbage = home.getChildFile ("broken.rin");
    // This file is made now but chosen only in the second run.
    ASSERT_TRUE (garbage.replaceWithText ("this is no RIN document"));

    // The second title holds both a slash and a backslash, and both become underscores in the file
    // name, while the report prints the title unchanged. The empty artist gives a name of the
    // title alone.
    page.select ({ writeRin (home, "a.rin", "Ada Lane", "Night Drive"),
                   writeRin (home, "b.rin", "Ada Lane", "AC/DC\\Live"),
                   writeRin (home, "c.rin", "", "Untitled") });

    const auto out = home.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    page.dialogs->answerDirectoryChooser (out);
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), wroteAll (3, out));

    const auto names = [&]
    {
        juce::StringArray list;
        for (const auto& f : out.findChildFiles (juce::File::findFilesAndDirectories, false))
            list.add (f.getFileName());
        // Sorted so the comparison does not depend on the order in which the folder lists its
        // files.
        list.sort (false);
        return list;
    }();
    EXPECT_EQ (names, juce::StringArray ({ "Ada Lane - AC_DC_Live.pdf", "Ada Lane - Night Drive.pdf", "Untitled.pdf" }));
    expectReport (out.getChildFile ("Ada Lane - Night Drive.pdf"), { "Ada Lane", "Night Drive" });
    expectReport (out.getChildFile ("Ada Lane - AC_DC_Live.pdf"), { "AC/DC\\Live" });
    expectReport (out.getChildFile ("Untitled.pdf"), { "Untitled" });

    // A file that cannot be read gives no report; the others are written,
    // and the message says so before naming it.
    page.select ({ writeRin (home, "a.rin", "Ada Lane", "Night Drive"), garbage });
    const auto second = home.getChildFile ("second");
    ASSERT_TRUE (second.createDirectory());
    page.dialogs->answerDirectoryChooser (second);
    click (page.button ("EXPORT ALL REPORTS"));
    // A partial success uses the warning icon and the form "1 of 2 reports was", singular after
    // the written count.
    EXPECT_EQ (page.waitForOutcome(),
               (ScriptedDialogs::Message { Dialogs::Icon::WarningIcon, "Some Reports Not Written",
                                           "1 of 2 reports was written to the folder " + quoted (second) + ".\n\n"
                                               + listed (unreadableHeading, { "broken.rin: It is not a well-formed XML document." }) }));
    EXPECT_EQ (second.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    expectReport (second.getChildFile ("Ada Lane - Night Drive.pdf"), { "Night Drive" });
}

TEST (ReportsContent, AFiveMillionCharacterTitleIsExportedUnderAShortenedNameThatTheMessageNamesWhileTheWindowAnswers)
{
    Page page;
    auto& home = page.home.folder();
    // 5000000 / 12 + 1 = 416667 repetitions of the 12-character phrase give 5000004 characters,
    // which are cut to exactly 5000000.
    const auto title = juce::String::repeatedString ("Night Drive ", 5000000 / 12 + 1).substring (0, 5000000);
    page.select ({ writeRin (home, "long.rin", "Ada Lane", title) });

    const auto out = home.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    page.dialogs->answerDirectoryChooser (out);

    // The file is read and the report named and written on the writer's
    // thread: the message right behind the click is handled while the
    // export is still under way, its window up.
    std::atomic<int> answeredWithWindowUp { -1 };
    // triggerClick posts the click instead of handling it at once. The callAsync queued next
    // therefore runs after the export has begun, and it records whether a modal window was up at
    // that moment.
    page.button ("EXPORT ALL REPORTS").triggerClick();
    juce::MessageManager::callAsync ([&]
    {
        // -1 means the callback never ran. 1 means a window was up while the message loop still
        // handled messages, so the export did not block it.
        answeredWithWindowUp = juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0 ? 1 : 0;
    });

    const auto message = page.waitForOutcome();
    EXPECT_EQ (answeredWithWindowUp.load(), 1);

    const auto written = out.findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (written.size(), 1) << message.text;
    const auto name = written[0].getFileName();
    // The name is all ASCII, so the cut lands on exactly 255 bytes with no multibyte letter to
    // shorten it.
    EXPECT_EQ ((int) name.getNumBytesAsUTF8(), 255);
    EXPECT_TRUE (name.startsWith ("Ada Lane - Night Drive Night Drive")) << name;
    EXPECT_TRUE (name.endsWith (".pdf")) << name;
    expectReport (written[0], { "Ada Lane" });

    // startsWith is used because more text may follow the list of shortened names.
    EXPECT_TRUE (message.text.startsWith ("1 report was written to the folder " + quoted (out) + ".\n\n"
                                          + listed ("A file name holds at most 255 bytes, so these reports were written under shortened names:",
                                                    { name })))
        << message.text;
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
    // Numbering follows the order of selection. The second clash gets "(2)" and the name that
    // differs only in case gets "(3)", so clashes are found regardless of case, while each file
    // keeps its own spelling. The releases tell the reports apart.
    const struct { const char* name; const char* release; } expected[] = {
        { "Ada Lane - Night Drive.pdf", "First Take" },
        { "Ada Lane - Night Drive (2).pdf", "Second Take" },
        { "Ada Lane - AC_DC.pdf", "Slash" },
        { "Ada Lane - AC_DC (2).pdf", "Backslash" },
        { "ADA LANE - night drive (3).pdf", "Shouted" },
    };

    page.dialogs->answerDirectoryChooser (out);
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), wroteAll (5, out));
    // Clashes within one run are numbered, never asked about.
    EXPECT_TRUE (page.dialogs->questions().empty());
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 5);

    for (const auto& e : expected)
        expectReport (out.getChildFile (e.name), { e.release });

    // Exported again into the same folder, the run names the same five files,
    // which the user is asked about once; no "(4)" appears.
    page.dialogs->answerDirectoryChooser (out);
    // A single yes covers the whole run: five existing files give one question.
    page.dialogs->answerQuestion (true);
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), wroteAll (5, out));
    ASSERT_EQ (page.dialogs->questions().size(), 1u);
    EXPECT_TRUE (page.dialogs->questions()[0].text.startsWith ("5 reports already exist")) << page.dialogs->questions()[0].text;
    // The second run reuses the same five names instead of numbering past them, so the folder
    // still holds five files.
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 5);

    for (const auto& e : expected)
        expectReport (out.getChildFile (e.name), { e.release });
}

TEST (ReportsContent, WhatTheReadsFoundIsToldBeforeTheOutcome)
{
    Page page;
    auto& home = page.home.folder();
    const auto foreign = writeRin (home, "f.rin", "Ada Lane", "Night Drive");
    // Putting another ID in place of originPartyId leaves the file readable but with an origin the
    // reader does not know, so the reader raises its own warning.
    ASSERT_TRUE (foreign.replaceWithText (foreign.loadFileAsString().replace (originPartyId, "PADPIDA0000000000X")));
    page.select ({ writeRin (home, "a.rin", "Ada Lane", "Morning"), foreign });

    const auto out = home.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    page.dialogs->answerDirectoryChooser (out);
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), wroteAll (2, out));

    // All messages of the run are checked in order: the read warning first, then the outcome.
    // waitForOutcome had returned only the last.
    EXPECT_EQ (page.dialogs->messages(),
               (std::vector<ScriptedDialogs::Message> { { Dialogs::Icon::WarningIcon, RinReader::originUnknownTitle, RinReader::originUnknownText },
                                                         wroteAll (2, out) }));
}

TEST (ReportsContent, ExistingReportsAreReplacedOnlyWithConsentAndATargetThatCannotBeWrittenFails)
{
    Page page;
    auto& home = page.home.folder();
    page.select ({ writeRin (home, "a.rin", "Ada Lane", "Night Drive"),
                   writeRin (home, "b.rin", "Ada Lane", "Morning") });

    const auto out = home.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    // An old Morning report waits to be replaced. A directory stands where the Night Drive report
    // would go, so that write must fail once consent is given.
    ASSERT_TRUE (out.getChildFile ("Ada Lane - Morning.pdf").replaceWithText ("old"));
    ASSERT_TRUE (out.getChildFile ("Ada Lane - Night Drive.pdf").createDirectory());

    page.dialogs->answerDirectoryChooser (out);
    // The first run refuses replacement.
    page.dialogs->answerQuestion (false);
    click (page.button ("EXPORT ALL REPORTS"));

    // The files are read and named on the writer's thread; the question
    // comes once its window has closed.
    ASSERT_TRUE (pumpUntil ([&] { return page.dialogs->questions().size() == 1; }));
    ASSERT_TRUE (waitUntilNoProgressWindow());
    ASSERT_TRUE (pumpUntilIdle (noModalWindow));
    // A refusal ends the run with no outcome message and leaves the old report untouched.
    EXPECT_EQ (out.getChildFile ("Ada Lane - Morning.pdf").loadFileAsString(), "old");
    EXPECT_TRUE (page.dialogs->messages().empty());

    page.dialogs->answerDirectoryChooser (out);
    page.dialogs->answerQuestion (true);
    click (page.button ("EXPORT ALL REPORTS"));
    // With consent, Morning is replaced, and the directory in Night Drive's place fails with the
    // system's reason under the not-written heading.
    EXPECT_EQ (page.waitForOutcome(),
               (ScriptedDialogs::Message { Dialogs::Icon::WarningIcon, "Some Reports Not Written",
                                           "1 of 2 reports was written to the folder " + quoted (out) + ".\n\n"
                                               + listed (notWrittenHeading, { "Ada Lane - Night Drive.pdf: Is a directory." }) }));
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

    // Fourteen participants each hold a character outside the fonts. The list stops after 12 lines
    // (artist, title and participants 1 to 10) and counts the remaining four as "... and 4 more".
    for (int i = 1; i <= 14; ++i)
    {
        Participant p;
        p.name = juce::String::fromUTF8 ("Ada \xf0\x9f\x8e\xb5 ") + juce::String (i);
        r.participants.add (p);
    }

    const auto rin = home.getChildFile ("japan.rin");
    ASSERT_TRUE (RinWriter (r).writeToFile (rin));
    // The plain second file is selected too, but exporting row 0 writes only the first record's
    // report.
    page.select ({ rin, writeRin (home, "plain.rin", "Ada Lane", "Night Drive") });

    const auto target = home.getChildFile ("my report.pdf");
    page.dialogs->answerSaveChooser (target);
    click (page.content().getRow (0)->getExportButton());

    const auto message = page.waitForOutcome();
    EXPECT_EQ (message.icon, Dialogs::Icon::WarningIcon);
    EXPECT_EQ (message.title, "Some Values Not Printed as Written");
    EXPECT_EQ (message.text,
               "The report was written to " + quoted (target) + ".\n\n"
               + juce::String::fromUTF8 ("These characters cannot be printed in the report's fonts and show as \"?\":\n\n"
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
                   + "\n... and 4 more");
    expectReport (target, { "K?ji", "??? Night", juce::String::fromUTF8 ("Caf\xc3\xa9"), "Ada ? 14" });

    // The next run tells only of its own reports.
    const auto out = home.getChildFile ("out");
    ASSERT_TRUE (out.createDirectory());
    page.dialogs->answerDirectoryChooser (out);
    click (page.button ("EXPORT ALL REPORTS"));
    // Export-all labels its lines with each report's own file name instead of a typed name.
    const auto both = page.waitForOutcome();
    EXPECT_EQ (both.title, "Some Values Not Printed as Written");
    EXPECT_TRUE (both.text.startsWith ("2 reports were written to the folder " + quoted (out) + ".\n\n")) << both.text;
    EXPECT_TRUE (both.text.contains (juce::String::fromUTF8 ("\n\nK\xc5\x8dji - \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e Night.pdf, Artist: ")))
        << both.text;
    // The plain report had nothing to name, so it appears nowhere in the list.
    EXPECT_FALSE (both.text.contains ("Ada Lane")) << both.text;

    // Only the plain file is chosen now, and it must end in a plain success, so nothing from the
    // earlier lists carries over. The yes answers the question about its existing report in out.
    page.select ({ writeRin (home, "plain.rin", "Ada Lane", "Night Drive") });
    page.dialogs->answerDirectoryChooser (out);
    page.dialogs->answerQuestion (true);
    click (page.button ("EXPORT ALL REPORTS"));
    EXPECT_EQ (page.waitForOutcome(), wroteAll (1, out));
}

TEST (ReportsContent, AReplacedReportKeepsWhatProtectsItAndAFailedOneLeavesNothing)
{
    // Permission bits of a path, following links, or -1 when nothing exists there.
    auto modeOf = [] (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    };

    struct Case
    {
        const char* name;
        int mode;               // of the old report; 0 when there is none
        bool throughLink;       // the old report's name is a link to a report elsewhere
        bool fullDisk;
        const char* reason;     // nullptr when the report is written
    };

    // A replaced report keeps its old mode (0600 stays 0600). A read-only one is refused. A link
    // still points at the same file, which gets the new content. Under a 100-byte size limit the
    // write fails, leaving either the old content or no file at all.
    const Case cases[] = {
        { "private report",        0600, false, false, nullptr },
        { "read-only report",      0444, false, false, "is read-only" },
        { "linked report",         0640, true,  false, nullptr },
        { "full disk, old report", 0644, false, true,  "File too large" },
        { "full disk, new report", 0,    false, true,  "File too large" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Page page;
        auto& home = page.home.folder();
        page.select ({ writeRin (home, "a.rin", "Ada Lane", "Night Drive") });

        const auto out = home.getChildFile ("out");
        const auto elsewhere = home.getChildFile ("elsewhere");
        ASSERT_TRUE (out.createDirectory());
        ASSERT_TRUE (elsewhere.createDirectory());
        const auto target = out.getChildFile ("Ada Lane - Night Drive.pdf");
        const auto real = c.throughLink ? elsewhere.getChildFile ("kept.pdf") : target;

        if (c.mode != 0)
        {
            ASSERT_TRUE (real.replaceWithText ("old"));
            ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), (mode_t) c.mode), 0);
        }

        if (c.throughLink)
        {
            ASSERT_EQ (::symlink (real.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()), 0);
        }

        // The folder listing must be the same afterwards: a success adds no name beside the
        // target, and a failure leaves no partial or temporary file.
        const auto before = childFileNames (out);
        page.dialogs->answerDirectoryChooser (out);

        if (c.mode != 0)
            page.dialogs->answerQuestion (true);  // "Replace Reports?"

        ScriptedDialogs::Message message {};
        {
            // The limit covers only the click and the wait, so the setup writes and the later
            // checks are not held to 100 bytes.
            std::optional<ScopedFileSizeLimit> limit;
            if (c.fullDisk)
                limit.emplace (100);

            click (page.button ("EXPORT ALL REPORTS"));
            message = page.waitForOutcome();
        }

        EXPECT_EQ (childFileNames (out), before);

        if (c.reason == nullptr)
        {
            EXPECT_EQ (message, wroteAll (1, out));
            expectReport (real, { "Ada Lane", "Night Drive" });
            // The new content takes over the old file's permission bits rather than the ones a
            // fresh file would get.
            EXPECT_EQ (modeOf (real), c.mode);
        }
        else
        {
            EXPECT_EQ (message.title, "An error occurred");
            EXPECT_TRUE (message.text.contains (c.reason)) << message.text;
            // When there was no old report, the failed write leaves no file, so the mode is -1.
            EXPECT_EQ (modeOf (real), c.mode != 0 ? c.mode : -1);

            if (c.mode != 0)
            {
                EXPECT_EQ (real.loadFileAsString(), "old");
            }
        }

        if (c.throughLink)
        {
            // The link stays a link instead of being replaced by a plain file.
            EXPECT_TRUE (target.isSymbolicLink());
        }
    }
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
        EXPECT_EQ (page.waitForOutcome(),
                   (ScriptedDialogs::Message { Dialogs::Icon::WarningIcon, "An error occurred",
                                               "No report was written to the folder " + quoted (readOnly) + ".\n\n"
                                                   + listed (notWrittenHeading, { "Ada Lane - Night Drive.pdf: Permission denied.",
                                                                                  "Ada Lane - Morning.pdf: Permission denied." }) }));

        // The same folder chosen for the one report of a row.
        const auto target = readOnly.getChildFile ("night.pdf");
        page.dialogs->answerSaveChooser (target);
        click (page.content().getRow (0)->getExportButton());
        EXPECT_EQ (page.waitForOutcome(),
                   (ScriptedDialogs::Message { Dialogs::Icon::WarningIcon, "An error occurred",
                                               "No report was written to " + quoted (target) + ".\n\n"
                                                   + listed (notWrittenHeading, { "night.pdf: Permission denied." }) }));
    }
    // Once the restriction is lifted, the folder is still empty: neither export left a file
    // behind.
    EXPECT_EQ (childFileNames (readOnly), juce::StringArray());
}

TEST (ReportsContent, ExportAllReportsSaysHowManyWereWrittenWhereAndWhichWereNotAndWhy)
{
    struct Case
    {
        const char* name;
        juce::StringArray rins;         // "good:" and "bad:" files, in the order they are chosen
        int folderState;                // 0 there, 1 never there, 2 deleted while the replace question is open
        const char* title;              // nullptr: no run, the page says no file is selected
        std::function<juce::String (const juce::File& out)> text;
        juce::StringArray reports;      // the files in the folder afterwards
    };

    // Prefix that marks a case entry as a readable RIN.
    const auto good = juce::String ("good:");
    const Case cases[] = {
        { "no file selected", {}, 0, nullptr,
          [] (const juce::File&) { return juce::String ("No RIN file is selected. Choose the RIN files with \"SELECT RINS\" first, then export their reports."); },
          {} },
        { "one report", { "good:Night Drive" }, 0, "Success!",
          [] (const juce::File& out) { return "1 report was written to the folder " + quoted (out) + "."; },
          { "Ada Lane - Night Drive.pdf" } },
        { "three reports", { "good:Night Drive", "good:Morning", "good:Noon" }, 0, "Success!",
          [] (const juce::File& out) { return "3 reports were written to the folder " + quoted (out) + "."; },
          { "Ada Lane - Morning.pdf", "Ada Lane - Night Drive.pdf", "Ada Lane - Noon.pdf" } },
        { "two of four, two unreadable", { "good:Night Drive", "bad:broken", "good:Morning", "bad:torn" }, 0, "Some Reports Not Written",
          [] (const juce::File& out)
          {
              return "2 of 4 reports were written to the folder " + quoted (out) + ".\n\n"
                     + listed (unreadableHeading, { "broken.rin: It is not a well-formed XML document.",
                                                    "torn.rin: It is not a well-formed XML document." });
          },
          { "Ada Lane - Morning.pdf", "Ada Lane - Night Drive.pdf" } },
        { "none readable", { "bad:broken" }, 0, "An error occurred",
          [] (const juce::File& out)
          {
              return "No report was written to the folder " + quoted (out) + ".\n\n"
                     + listed (unreadableHeading, { "broken.rin: It is not a well-formed XML document." });
          },
          {} },
        { "one report, folder never there", { "good:Night Drive" }, 1, "An error occurred",
          [] (const juce::File& out) { return missingFolder (out).text; },
          {} },
        { "two reports, folder deleted while asking", { "good:Night Drive", "good:Morning" }, 2, "An error occurred",
          [] (const juce::File& out) { return missingFolder (out).text; },
          {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Page page;
        auto& home = page.home.folder();
        juce::Array<juce::File> files;

        for (const auto& rin : c.rins)
        {
            // The text after the colon is both the file's base name and, for a readable RIN, its
            // title.
            const auto name = rin.fromFirstOccurrenceOf (":", false, false);

            // A "good:" entry writes a readable RIN; a "bad:" entry writes junk under the same
            // name.
            if (rin.startsWith (good))
            {
                files.add (writeRin (home, name + ".rin", "Ada Lane", name));
            }
            else
            {
                files.add (home.getChildFile (name + ".rin"));
                ASSERT_TRUE (files.getLast().replaceWithText ("this is no RIN document"));
            }
        }

        // With nothing to choose, no chooser is opened, so the page has no selection.
        if (! files.isEmpty())
            page.select (files);

        const auto out = home.getChildFile ("out");

        if (c.folderState != 1)
        {
            ASSERT_TRUE (out.createDirectory());
        }

        // No folder is asked for when there is nothing to export.
        if (c.title != nullptr)
            page.dialogs->answerDirectoryChooser (out);

        if (c.folderState == 2)
        {
            // A report already there makes the page ask; the folder goes meanwhile.
            ASSERT_TRUE (out.getChildFile ("Ada Lane - Morning.pdf").replaceWithText ("old"));
            // The deletion runs just before the question is shown. The folder exists when chosen
            // and when existing reports are found, but it is gone by the time of writing.
            page.dialogs->beforeNextQuestion ([&] { EXPECT_TRUE (out.deleteRecursively()); });
            page.dialogs->answerQuestion (true);
        }

        click (page.button ("EXPORT ALL REPORTS"));

        const auto message = page.waitForOutcome();
        EXPECT_EQ (message.title, c.title != nullptr ? c.title : "No RIN File Selected");
        EXPECT_EQ (message.icon, juce::String (c.title) == "Success!" ? Dialogs::Icon::NoIcon : Dialogs::Icon::WarningIcon);
        EXPECT_EQ (message.text, c.text (out));

        // Never a report written under the folder's own name.
        EXPECT_EQ (childFileNames (home).contains ("out"), c.folderState == 0);
        EXPECT_EQ (out.exists() ? childFileNames (out) : juce::StringArray(), c.reports);

        for (const auto& report : c.reports)
            expectReport (out.getChildFile (report), { "Ada Lane", report.fromFirstOccurrenceOf (" - ", false, false).upToLastOccurrenceOf (".", false, false) });
    }

    // A dismissed folder chooser starts nothing.
    Page page;
    page.select ({ writeRin (page.home.folder(), "a.rin", "Ada Lane", "Night Drive") });
    // An empty folder answer stands for a dismissed chooser, which must start no run and show no
    // message.
    page.dialogs->answerDirectoryChooser ({});
    click (page.button ("EXPORT ALL REPORTS"));
    ASSERT_TRUE (pumpUntilIdle (noModalWindow));
    EXPECT_TRUE (page.dialogs->messages().empty());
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

    // 1500 participants make every report many pages long, and 20 such records keep the export
    // busy long enough for Cancel to land partway through.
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
    // At least one report is missing, and every report present is whole and readable.
    EXPECT_LT (written.size(), files.size());

    for (const auto& report : written)
        expectReport (report, { "Ada Lane" });
}

TEST (ReportsContent, ValuesCutShortTabsAndLineBreaksAreNamedAndDecomposedLettersPrintComposed)
{
    // 31 characters plus 20 × 9 gives 211 characters, too long for the release's place.
    const auto longRelease = "Songs From The Harbour Sessions" + juce::String::repeatedString (" and more", 20);
    // A 412-character local part, cut in two places: the list of addresses and the participant's
    // block, so it is named twice.
    const auto longEmail = juce::String::repeatedString ("x", 400) + "@example.com";

    struct Case
    {
        const char* name;
        std::function<void (Recording&)> change;
        const char* heading;            // nullptr: nothing to say, a plain success
        juce::StringArray lines;
        juce::String printed;           // as pdftotext shows it
    };

    const Case cases[] = {
        { "a decomposed accent prints composed",
          [] (Recording& r) { r.details.title = juce::String::fromUTF8 ("Cafe\xcc\x81 Night"); },
          nullptr, {}, juce::String::fromUTF8 ("Caf\xc3\xa9 Night") },
        { "a decomposed letter outside the fonts is named as one letter",
          [] (Recording& r) { r.details.artistName = juce::String::fromUTF8 ("Ko\xcc\x84ji"); },
          "These characters cannot be printed in the report's fonts and show as \"?\":",
          { juce::String::fromUTF8 ("my report.pdf, Artist: \xc5\x8d (U+014D)") }, "K?ji" },
        { "a value cut short",
          [&] (Recording& r) { r.details.releaseTitle = longRelease; },
          "These values are too long for their place and were cut short, ending in \"...\":",
          { "my report.pdf, Release" }, "Songs From The Harbour" },
        { "an address too long for the list and the block",
          [&] (Recording& r) { r.participants.getReference (0).email = longEmail; },
          "These values are too long for their place and were cut short, ending in \"...\":",
          { "my report.pdf, Email Addresses", "my report.pdf, Participant 1, Email" }, "xxxxxxxxxx" },
        { "a tab",
          [] (Recording& r) { r.participants.getReference (0).address1 = "12\tHarbour Road"; },
          "These tabs and line breaks show as spaces:",
          { "my report.pdf, Participant 1, Address 1: tab (U+0009)" }, "12 Harbour Road" },
        { "a line break",
          [] (Recording& r) { r.details.genre = "Folk\nRock"; },
          "These tabs and line breaks show as spaces:",
          { "my report.pdf, Genre: line feed (U+000A)" }, "Folk Rock" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Page page;
        auto& home = page.home.folder();

        Recording r;
        r.details.artistName = "Ada Lane";
        r.details.title = "Night Drive";
        r.details.releaseTitle = "Coastline";
        Participant p;
        p.name = "Ada Lindqvist";
        p.email = "ada@example.com";
        r.participants.add (p);
        // Each case changes one field of a record that otherwise prints with nothing to note.
        c.change (r);

        const auto rin = home.getChildFile ("record.rin");
        ASSERT_TRUE (RinWriter (r).writeToFile (rin));
        page.select ({ rin });

        const auto target = home.getChildFile ("my report.pdf");
        page.dialogs->answerSaveChooser (target);
        click (page.content().getRow (0)->getExportButton());
        const auto message = page.waitForOutcome();

        if (c.heading == nullptr)
            EXPECT_EQ (message, wroteFile (target));
        else
            EXPECT_EQ (message, (ScriptedDialogs::Message { Dialogs::Icon::WarningIcon, "Some Values Not Printed as Written",
                                                            "The report was written to " + quoted (target) + ".\n\n"
                                                                + listed (c.heading, c.lines) }));

        // printed is searched in the PDF's text. For a cut value it is a prefix that must survive
        // the cut; for a tab or line break it is the value with a space in place of that
        // character.
        expectReport (target, { c.printed });
    }
}
