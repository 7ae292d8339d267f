#include "reports/ReportsContent.h"

#include "documents/Dialogs.h"
#include "documents/FileWriteError.h"
#include "documents/SessionConfig.h"
#include "look/EmbeddedFonts.h"
#include "look/ThemePalette.h"

namespace
{
    /** Each character with its code, which names it even where the message's
        font has no glyph for it. */
    juce::String describeCharacters (const juce::String& characters)
    {
        constexpr int mostShown = 8;
        juce::StringArray described;

        for (auto c : characters)
        {
            if (described.size() == mostShown)
            {
                described.add ("...");
                break;
            }

            const auto code = "U+" + juce::String::toHexString ((int) c).toUpperCase().paddedLeft ('0', 4);
            described.add (c < 0xa0 ? code : juce::String::charToString (c) + " (" + code + ")");
        }

        return described.joinIntoString (", ");
    }

    /** One line per field of the written reports whose characters printed as
        "?"; empty when every character was printed. */
    juce::String describeUnprinted (const std::vector<PdfWriterThread::UnprintedField>& fields)
    {
        // Enough to act on, few enough for the message to fit on the screen.
        constexpr int mostListed = 12;
        juce::StringArray lines;

        for (const auto& f : fields)
        {
            if (lines.size() == mostListed)
            {
                lines.add ("... and " + juce::String ((int) fields.size() - mostListed) + " more fields");
                break;
            }

            lines.add (f.report + ", " + f.field + ": " + describeCharacters (f.characters));
        }

        return lines.joinIntoString ("\n");
    }
}

ReportsContent::ReportsContent()
{
    setOpaque (true);

    selectButton.setComponentID ("SELECT RINS");
    exportAllButton.setComponentID ("EXPORT ALL REPORTS");

    for (auto* button : { &selectButton, &exportAllButton })
    {
        addAndMakeVisible (button);
        button->addListener (this);
    }
}

ReportsContent::~ReportsContent()
{
    rows.clear();
    writer.stopThread (10000);
}

//==============================================================================
juce::File ReportsContent::startFolder()
{
    try
    {
        SessionConfig session;
        const auto folder = session.getRinDirectory();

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

    for (auto* row : rows)
        if (button == &row->getExportButton())
            return exportReport (*row);
}

void ReportsContent::selectRins()
{
    const auto files = Dialogs::get().chooseFilesToOpen ("Select RIN Files", startFolder(), "*.rin", true);

    if (files.isEmpty())
        return;

    rows.clear();
    rowLabels.clear();

    for (const auto& file : files)
        addListEntry (file.getFileName(), file.getFullPathName());

    resized();

    if (auto* parent = getParentComponent())
        parent->resized();
}

void ReportsContent::exportAllReports()
{
    const auto folder = Dialogs::get().chooseDirectory ("Select Folder to Save Reports", startFolder());

    if (folder == juce::File())
        return;

    juce::Array<juce::File> files;

    for (auto* row : rows)
        files.add (juce::File (row->getComponentID()));

    writer.clearJob();
    writer.loadRinFiles (files);
    writer.setPath (folder.getFullPathName());

    // Reports are named after their records, so the user is asked before any
    // file already in the folder is replaced.
    int existing = 0;

    for (const auto& target : writer.reportFilesIn (folder))
        if (target.exists())
            ++existing;

    if (existing > 0
        && ! Dialogs::get().askQuestion (Dialogs::Icon::QuestionIcon,
                                         "Replace Reports?",
                                         juce::String (existing) + (existing == 1 ? " report already exists" : " reports already exist")
                                             + " in the chosen folder. Do you want to replace "
                                             + (existing == 1 ? "it?" : "them?"),
                                         "Replace", "Cancel"))
        return;

    writer.launchThread();
}

void ReportsContent::exportReport (const ListEntry& row)
{
    const auto target = Dialogs::get().chooseFileToSave ("New Report", startFolder(), "*.pdf", true);

    if (target == juce::File())
        return;

    writer.clearJob();
    writer.loadRinFiles ({ juce::File (row.getComponentID()) });
    writer.setPath (target.getFullPathName());
    writer.launchThread();
}

void ReportsContent::addListEntry (const juce::String& fileName, const juce::String& path)
{
    auto* row = rows.add (new ListEntry (rows.size() % 2 == 0, false, true));
    addAndMakeVisible (row);
    row->getExportButton().addListener (this);

    auto* label = rowLabels.add (new juce::Label ("File Name", fileName));
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentWhite);
    row->addLabel (*label);
    row->setComponentID (path);
}

void ReportsContent::handleAsyncUpdate()
{
    if (writer.wasCancelled())
        return showMessage ("Cancelled", "The PDF export was cancelled. Reports written before it stay where they are.");

    const auto unprinted = describeUnprinted (writer.getUnprinted());

    if (writeSucceeded)
    {
        writeSucceeded = false;

        if (unprinted.isEmpty())
            return showMessage ("Success!", "Your PDF was written successfully");

        return showWarningMessage ("Some Characters Not Printed",
                                   "Your PDF was written, but its fonts cannot print these characters, which show as \"?\":\n\n"
                                       + unprinted);
    }

    // Each report not written is named with its reason; a run that failed
    // before any report (nothing queued, no target) keeps the general text.
    const auto& failures = writer.getFailures();
    const auto notWritten = failures.isEmpty()
        ? juce::String ("An error occurred trying to write the PDF file.  Please make sure the file isn't open in any other programs")
        : FileWriteError::describe (juce::String ("An error occurred trying to write the PDF ")
                                        + (failures.size() == 1 ? "file." : "files.") + "\n\nNot written:",
                                    failures);

    showWarningMessage ("An error occurred",
                        notWritten
                            + (unprinted.isEmpty() ? juce::String()
                                                   : "\n\nIn the reports that were written, these characters could not be printed and show as \"?\":\n\n"
                                                         + unprinted));
}

//==============================================================================
void ReportsContent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.setColour (ThemePalette::frameGrey());
    g.drawRect (getLocalBounds(), 1);
    g.setColour (ThemePalette::text());
    g.fillRect (50, 75, getWidth() - 100, 2);
    g.setFont (getMontserratSemiBoldFont().withHeight (16.0f));
    g.drawText ("Selected RINs", 50, 80, 150, 25, juce::Justification::centredLeft, true);
}

void ReportsContent::resized()
{
    const auto a = juce::jmax (0, getWidth() - 100);
    const auto b = juce::jmax (0, getHeight() - 50);
    const auto c = juce::jmin (b, 40);

    const auto selectWidth = juce::jmin (a, 120);
    selectButton.setBounds (50, 25, selectWidth, c);

    const auto exportWidth = juce::jmin (a - selectWidth, 180);
    exportAllButton.setBounds (50 + a - exportWidth, 25, exportWidth, c);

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
