/*
 * Lists the chosen RIN files, one row each, and runs their PDF export on a PdfWriterThread behind
 * a progress window. A click on SELECT RINS replaces the list; EXPORT ALL REPORTS and a row's
 * export button queue the row paths on the writer, set the folder or file and launch the window.
 * When a run ends, the writer stores its result in writeSucceeded and triggers handleAsyncUpdate,
 * which turns the writer's outcome into one message. A run that found existing reports ends
 * without notifying; the window's onClose triggers the update, which asks the user and on
 * "Replace" launches the same job again.
 */
#include "reports/ReportsContent.h"

#include "model/WorkerStop.h"
#include "ui/Dialogs.h"
#include "documents/FileNameCleaner.h"
#include "documents/FileWriteError.h"
#include "documents/SessionConfig.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

#include <utility>

namespace
{
    // Enough to act on, few enough for a message to fit on the screen.
    constexpr int mostListed = 12;

    // For example, 1 gives "1 report" and 5 gives "5 reports".
    juce::String reports (int count)
    {
        return juce::String (count) + (count == 1 ? " report" : " reports");
    }

    /** Each character with its code, which names it even where the message's
        font has no glyph for it; the invisible ones by name. */
    juce::String describeCharacters (const juce::String& characters)
    {
        // With more than 8 characters, the first 8 are listed and then "..."; exactly 8 are listed
        // without it.
        constexpr int mostShown = 8;
        juce::StringArray described;

        for (auto c : characters)
        {
            // Checked before the next character is added, so "..." appears only when a ninth
            // character exists.
            if (described.size() == mostShown)
            {
                described.add ("...");
                break;
            }

            // Padded to at least 4 hex digits, so U+00E9 for "é"; codes above FFFF keep their 5 or
            // 6 digits.
            const auto code = "U+" + juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 4);

            switch (c)
            {
                case '\t': described.add ("tab (" + code + ")"); break;
                case '\n': described.add ("line feed (" + code + ")"); break;
                case '\r': described.add ("carriage return (" + code + ")"); break;
                case '\v': described.add ("vertical tab (" + code + ")"); break;
                case '\f': described.add ("form feed (" + code + ")"); break;
                // Characters below U+00A0 show as their code alone; any other shows itself before
                // its code, as "é (U+00E9)".
                default:   described.add (c < 0xa0 ? code : juce::String::charToString (c) + " (" + code + ")"); break;
            }
        }

        return described.joinIntoString (", ");
    }

    /** A heading and one line per item, at most mostListed of them. */
    juce::String section (const juce::String& heading, const juce::StringArray& lines)
    {
        // For 15 lines, the first 12 are kept and a 13th reads "... and 3 more".
        auto shown = lines;

        if (shown.size() > mostListed)
        {
            shown.removeRange (mostListed, shown.size());
            shown.add ("... and " + juce::String (lines.size() - mostListed) + " more");
        }

        return heading + "\n\n" + shown.joinIntoString ("\n");
    }

    /** A section naming each noted field of the written reports; nothing when there is none. */
    juce::String fieldSection (const juce::String& heading, const std::vector<PdfWriterThread::UnprintedField>& fields)
    {
        juce::StringArray lines;

        for (const auto& f : fields)
            lines.add (f.report + ", " + f.field + (f.characters.isEmpty() ? juce::String() : ": " + describeCharacters (f.characters)));

        // The empty string lets the callers drop the section with removeEmptyStrings.
        return lines.isEmpty() ? juce::String() : section (heading, lines);
    }

    /** A section naming each file with its reason; nothing when there is none. */
    juce::String failureSection (const juce::String& heading, const juce::Array<FileWriteError::Failure>& failures)
    {
        juce::StringArray lines;

        for (const auto& f : failures)
        {
            const auto reason = f.reason.getErrorMessage().trim();
            // A reason without a final period gets one: "Access denied" becomes "Access denied.".
            lines.add (f.name + ": " + (reason.endsWithChar ('.') ? reason : reason + "."));
        }

        return lines.isEmpty() ? juce::String() : section (heading, lines);
    }

    /** How many reports were written, and where. */
    juce::String describeWritten (const PdfWriterThread& writer)
    {
        const auto count = writer.getWritten().size();

        // A run into one file writes at most one report, so the count is 1 or 0.
        if (! writer.writesIntoFolder())
            return (count == 1 ? "The report was written to " : "No report was written to ") + FileWriteError::quoted (writer.getOutput()) + ".";

        const auto total = writer.getNumQueued();
        const auto where = " to the folder " + FileWriteError::quoted (writer.getOutput()) + ".";

        if (count == 0)
            return "No report was written" + where;

        // With 3 of 5 written: "3 of 5 reports were written to the folder ..."; with 1 of 1: "1
        // report was written to the folder ...".
        return (count == total ? reports (count) : juce::String (count) + " of " + reports (total))
                   + (count == 1 ? " was" : " were") + " written" + where;
    }

    /** The reports whose names had to be cut; empty when there is none. */
    juce::String describeShortened (const PdfWriterThread& writer)
    {
        const auto& names = writer.getShortenedNames();

        if (names.isEmpty())
            return {};

        return section ("A file name holds at most " + juce::String (FileNameCleaner::maximumNameBytes)
                            + " bytes, so these reports were written under shortened names:",
                        names);
    }

    /** The reports not written and why: a file that could not be read is not a
        failed write, so each has its own list. */
    juce::String describeNotWritten (const PdfWriterThread& writer)
    {
        juce::StringArray sections;
        sections.add (failureSection ("These RIN files could not be read, so they have no report:", writer.getUnreadable()));
        sections.add (failureSection ("These reports could not be written:", writer.getFailures()));

        bool mayBeOpenElsewhere = false;

        // One failure that may be due to a file open elsewhere is enough; the advice is added
        // once, not per file.
        for (const auto& f : writer.getFailures())
            mayBeOpenElsewhere = mayBeOpenElsewhere || FileWriteError::mayBeOpenElsewhere (f.reason);

        if (mayBeOpenElsewhere)
            sections.add (FileWriteError::openElsewhereAdvice);

        // Drops the sections with no entries, so no blank headings or doubled gaps remain.
        sections.removeEmptyStrings();
        return sections.joinIntoString ("\n\n");
    }

    /** What did not print as it stands in the written reports; empty when everything did. */
    juce::String describeNotPrintedAsWritten (const PdfWriterThread& writer)
    {
        juce::StringArray sections;
        sections.add (fieldSection ("These characters cannot be printed in the report's fonts and show as \"?\":", writer.getUnprinted()));
        sections.add (fieldSection ("These values are too long for their place and were cut short, ending in \"...\":", writer.getCut()));
        sections.add (fieldSection ("These tabs and line breaks show as spaces:", writer.getPrintedAsSpaces()));
        sections.removeEmptyStrings();
        return sections.joinIntoString ("\n\n");
    }
}

ReportsContent::ReportsContent()
{
    // paint fills the whole bounds with white, so the component may be marked opaque.
    setOpaque (true);

    selectButton.setComponentID ("SELECT RINS");
    exportAllButton.setComponentID ("EXPORT ALL REPORTS");

    // This one listener also gets each row's export button; buttonClicked tells them apart.
    for (auto* button : { &selectButton, &exportAllButton })
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }

    // A run that found reports of the same names wrote nothing and told
    // nobody: the user is asked once its window has closed, so that the
    // answer may launch the next run.
    writerWindow.onClose = [this] (bool)
    {
        if (writer.getNumExistingReports() > 0)
            triggerAsyncUpdate();
    };
}

ReportsContent::~ReportsContent()
{
    // The writer is stopped in the body, so a run still going cannot set writeSucceeded or notify
    // this component while its members are being destroyed.
    rows.clear();
    WorkerStop::stop (writer);
}

//==============================================================================
juce::File ReportsContent::startFolder()
{
    try
    {
        // Reading the session settings may throw; the user is warned and the home folder is used
        // instead.
        SessionConfig session;
        const auto folder = session.getRinDirectory();

        // An empty or relative stored path falls through to the home folder.
        if (juce::File::isAbsolutePath (folder))
            return juce::File (folder);
    }
    catch (const std::exception& e)
    {
        showWarningMessage ("An error occurred", e.what());
    }

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
}

void ReportsContent::buttonClicked (juce::Button* button)
{
    if (button == &selectButton)
        return selectRins();

    if (button == &exportAllButton)
        return exportAllReports();

    // Any other button is a row's export button, found by comparing each row's.
    for (auto* row : rows)
        if (button == &row->getExportButton())
            return exportReport (*row);
}

void ReportsContent::selectRins()
{
    const auto files = Dialogs::get().chooseFilesToOpen ("Select RIN Files", startFolder(), "*.rin", true);

    if (files.isEmpty())
        return;

    // A new selection replaces the list, it is not added to it; an empty choice keeps the old
    // list.
    rows.clear();
    rowLabels.clear();

    for (const auto& file : files)
        addListEntry (file.getFileName(), file.getFullPathName());

    // The parent is resized too, so the page can grow to the new getNeededHeight.
    resized();

    if (auto* parent = getParentComponent())
        parent->resized();
}

void ReportsContent::exportAllReports()
{
    if (rows.isEmpty())
        return showWarningMessage ("No RIN File Selected",
                                   "No RIN file is selected. Choose the RIN files with \"SELECT RINS\" first, then export their reports.");

    const auto folder = Dialogs::get().chooseDirectory ("Select Folder to Save Reports", startFolder());

    if (folder == juce::File())
        return;

    juce::Array<juce::File> files;

    // Each row's component ID holds the full path set in addListEntry.
    for (auto* row : rows)
        files.add (juce::File (row->getComponentID()));

    // The files are read and the reports named by the writer's thread: a
    // RIN file and its title may be large, and the window must not wait.
    writer.clearJob();
    writer.queueRinFiles (files);
    writer.setOutputFolder (folder);
    writerWindow.launch();
}

void ReportsContent::askToReplaceReports (int existing)
{
    // Reports are named after their records, so the user is asked before any
    // file already in the folder is replaced.
    if (! Dialogs::get().askQuestion (Dialogs::Icon::QuestionIcon,
                                      "Replace Reports?",
                                      juce::String (existing) + (existing == 1 ? " report already exists" : " reports already exist")
                                          + " in the chosen folder. Do you want to replace "
                                          + (existing == 1 ? "it?" : "them?"),
                                      "Replace", "Cancel"))
        return;

    // clearJob is not called, so the records the first run already read stay queued and are
    // written without reading the files again; allowReplacing also sets the count to 0, so the
    // next update does not ask again.
    writer.allowReplacing();
    writerWindow.launch();
}

void ReportsContent::exportReport (const ListEntry& row)
{
    const auto target = chooseFileToSaveWithEnding ("New Report", startFolder(), ".pdf");

    if (target == juce::File())
        return;

    writer.clearJob();
    writer.queueRinFiles ({ juce::File (row.getComponentID()) });
    writer.setOutputFile (target);
    writerWindow.launch();
}

void ReportsContent::addListEntry (const juce::String& fileName, const juce::String& path)
{
    auto* row = rows.add (new ListEntry (rows.size() % 2 == 0, false, true));
    addAndMakeVisible (row);
    row->getExportButton().addListener (this);

    auto* label = rowLabels.add (new juce::Label ("File Name", fileName));
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentWhite);
    row->addLabel (*label);
    // The path kept here is what exportAllReports and exportReport read back as the file to queue.
    row->setComponentID (path);
}

void ReportsContent::handleAsyncUpdate()
{
    // What the reads found comes first, as it came first in the run.
    for (const auto& notes : writer.getReadNotes())
        showReadAlerts (notes);

    // A cancelled run still shows its read alerts first, but no outcome message.
    if (writer.wasCancelled())
        return showMessage ("Cancelled", "The PDF export was cancelled. Reports written before it stay where they are.");

    // Checked before writeSucceeded is read: a run that stops to ask leaves it untouched.
    if (const auto existing = writer.getNumExistingReports(); existing > 0)
        return askToReplaceReports (existing);

    // Read and reset in one step, so the flag is false again before the next run.
    const auto allWritten = std::exchange (writeSucceeded, false);
    const auto& missingFolder = writer.getMissingFolder();

    // A missing folder means nothing was written, so no other part of the outcome is shown.
    if (missingFolder != juce::File())
        return showWarningMessage ("An error occurred",
                                   "The folder " + FileWriteError::quoted (missingFolder) + " is missing: it may have been moved, renamed or "
                                   "deleted since it was chosen.\n\nNo report was written.");

    const auto notPrinted = describeNotPrintedAsWritten (writer);
    juce::StringArray parts { describeWritten (writer), describeShortened (writer), describeNotWritten (writer), notPrinted };
    parts.removeEmptyStrings();
    const auto text = parts.joinIntoString ("\n\n");

    // The title follows the outcome: all written and printed as they stand gives "Success!", all
    // written with noted fields gives a warning about values, and anything unwritten gives "Some
    // Reports Not Written", or "An error occurred" when none was written.
    if (allWritten && notPrinted.isEmpty())
        return showMessage ("Success!", text);

    if (allWritten)
        return showWarningMessage ("Some Values Not Printed as Written", text);

    showWarningMessage (writer.getWritten().isEmpty() ? "An error occurred" : "Some Reports Not Written", text);
}

//==============================================================================
void ReportsContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.setColour (ThemePalette::frameGrey());
    g.drawRect (getLocalBounds(), 1);
    g.setColour (ThemePalette::text());
    // A rule between the buttons, which end by y 65, and the "Selected RINs" heading drawn from y
    // 80.
    g.fillRect (50, 75, getWidth() - 100, 2);
    g.setFont (getMontserratSemiBoldFont().withHeight (16.0f));
    g.drawText ("Selected RINs", 50, 80, 150, 25, juce::Justification::centredLeft, true);
}

void ReportsContent::resized()
{
    // a is the width inside the 50-pixel margins, b the height below a 50-pixel allowance, and c
    // the button height, at most 40.
    const auto a = juce::jmax (0, getWidth() - 100);
    const auto b = juce::jmax (0, getHeight() - 50);
    const auto c = juce::jmin (b, 40);

    const auto selectWidth = juce::jmin (a, 120);
    selectButton.setBounds (50, 25, selectWidth, c);

    // The export button is right-aligned in what select leaves; at width 250, a is 150, select
    // takes 120 and export gets 30.
    const auto exportWidth = juce::jmin (a - selectWidth, 180);
    exportAllButton.setBounds (50 + a - exportWidth, 25, exportWidth, c);

    // At height 300 with 3 rows: b is 250 and c is 40, so rows start at y 115 with 160 pixels left
    // and take 50 each, leaving 10; a shorter panel gives the later rows less height, down to 0.
    auto y = c + juce::jmin (b - c, 50) + 25;
    auto remaining = b - c - juce::jmin (b - c, 50);

    for (auto* row : rows)
    {
        const auto height = juce::jmin (remaining, 50);
        row->setBounds (50, y, a, height);
        y += height;
        remaining -= height;
    }
}
