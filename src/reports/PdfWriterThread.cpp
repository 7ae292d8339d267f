#include "reports/PdfWriterThread.h"

#include "model/WorkerStop.h"
#include "documents/FileNameCleaner.h"
#include "documents/FileNameNumberer.h"
#include "documents/RinReader.h"
#include "reports/CreditReport.h"
#include "reports/WinAnsiText.h"

PdfWriterThread::PdfWriterThread (juce::AsyncUpdater* ownerToNotify, bool* resultToSet)
    : ProgressReportingThread ("PDF Writer"),
      owner (ownerToNotify),
      result (resultToSet)
{
}

PdfWriterThread::~PdfWriterThread()
{
    // The run must end before this class's own members go; the base class
    // would only stop the thread after they were destroyed.
    WorkerStop::stop (*this);
}

void PdfWriterThread::clearJob()
{
    output = juce::File();
    intoFolder = false;
    replacing = false;
    existingReports = 0;
    unread.clearQuick();
    queue.clear();
    clearOutcome();
}

void PdfWriterThread::clearOutcome()
{
    written.clearQuick();
    missingFolder = juce::File();
    readNotes.clearQuick();
    unreadable.clearQuick();
    failures.clearQuick();
    unprinted.clear();
    printedAsSpaces.clear();
    cut.clear();
    shortened.clearQuick();
}

void PdfWriterThread::queueRinFiles (const juce::Array<juce::File>& files)
{
    unread.addArray (files);
}

bool PdfWriterThread::readQueuedFiles()
{
    while (! unread.isEmpty())
    {
        if (threadShouldExit())
            return false;

        const auto file = unread.removeAndReturn (0);
        RinReadNotes notes;
        auto recording = readRinFileQuietly (file, notes);
        readNotes.add (notes);

        // A successful read always yields exactly one release; a failed one none.
        const auto readable = recording.albums.size() == 1;
        queue.push_back ({ std::move (recording), readable, file.getFileName(), notes.failureReason });
    }

    return true;
}

PdfWriterThread::ReportName PdfWriterThread::reportNameOf (const RecordingDetails& details)
{
    juce::String name;

    if (details.artistName.isNotEmpty())
        name << details.artistName << " - ";

    name << details.title;

    // Composed as the report prints it, so that the name in the result
    // message shows as the title does.
    const auto composed = composedText (name);
    const auto base = FileNameCleaner::cleanName (composed, "Credit Report");

    // The cleaner keeps or replaces each character one for one, so a name
    // with fewer characters was cut.
    return { base, base.length() < composed.length() && composed.trim().isNotEmpty() };
}

juce::File PdfWriterThread::fileNamed (const juce::File& folder, const juce::String& name)
{
    // getChildFile reads a name that starts with "~" as a home folder;
    // after "./" every name is a name in this folder.
    return folder.getChildFile ("./" + name);
}

juce::File PdfWriterThread::reportFileIn (const juce::File& folder, const RecordingDetails& details)
{
    return fileNamed (folder, FileNameCleaner::fitName (reportNameOf (details).base, ".pdf"));
}

std::vector<PdfWriterThread::Target> PdfWriterThread::targetsIn (const juce::File& folder) const
{
    // Records with the same artist and title would otherwise write one file
    // twice, the second replacing the report written moments before.
    FileNameNumberer names;
    std::vector<Target> targets;

    for (const auto& job : queue)
    {
        if (! job.readable)
        {
            targets.push_back ({});
            continue;
        }

        const auto name = reportNameOf (job.recording.details);
        const auto fileName = names.take (name.base, ".pdf");
        targets.push_back ({ fileNamed (folder, fileName), name.cut || ! fileName.startsWith (name.base) });
    }

    return targets;
}

void PdfWriterThread::run()
{
    setProgress (-1.0);
    bool succeeded = false;
    clearOutcome();

    try
    {
        // A folder deleted after it was chosen is said as such: no report is
        // ever written under the folder's own name instead.
        const auto folder = intoFolder ? output : output.getParentDirectory();

        // Reading, like both writes, stops when the thread is asked to exit.
        if (! readQueuedFiles())
            succeeded = false;
        else if (output != juce::File() && ! folder.isDirectory())
            missingFolder = folder;
        else if (output != juce::File() && intoFolder && mustAskToReplace())
            return;
        else if (output != juce::File() && intoFolder)
            succeeded = writeIntoFolder (output);
        else if (output != juce::File() && queue.size() == 1 && ! threadShouldExit())
            succeeded = writeOne (queue.front(), output);
    }
    catch (...)
    {
        // Out of memory while laying out a report, say: the run failed.
        succeeded = false;
    }

    // A run stopped half-way is reported as cancelled, never as written.
    noteRunEnded (succeeded);

    if (result != nullptr)
        *result = succeeded;

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}

bool PdfWriterThread::mustAskToReplace()
{
    if (replacing)
        return false;

    int existing = 0;

    for (const auto& target : targetsIn (output))
        if (target.file != juce::File() && target.file.exists())
            ++existing;

    // Nothing is written, and nobody notified: the owner asks once the window has closed.
    existingReports = existing;

    if (existing > 0)
        noteRunEnded (true);

    return existing > 0;
}

bool PdfWriterThread::writeIntoFolder (const juce::File& folder)
{
    // One failed report fails the run, however many others were written.
    bool allWritten = ! queue.empty();
    const auto targets = targetsIn (folder);

    for (std::size_t i = 0; i < queue.size(); ++i)
    {
        if (threadShouldExit())
            return false;

        const auto& job = queue[i];
        const auto& target = targets[i].file;

        if (job.readable && ! target.isAChildOf (folder))
        {
            failures.add ({ target.getFileName(), juce::Result::fail ("Its name would leave the chosen folder") });
            allWritten = false;
        }
        else if (! writeOne (job, target))
        {
            allWritten = false;
        }
        else if (targets[i].nameCut)
        {
            shortened.add (target.getFileName());
        }
    }

    return allWritten;
}

bool PdfWriterThread::writeOne (const Job& job, const juce::File& target)
{
    if (! job.readable)
    {
        unreadable.add ({ job.sourceName, juce::Result::fail (job.unreadableReason) });
        return false;
    }

    CreditReport report (job.recording);
    std::string error;

    if (! report.write (target.getFullPathName().toRawUTF8(), &error))
    {
        failures.add ({ target.getFileName(), juce::Result::fail (juce::String::fromUTF8 (error.c_str())) });
        return false;
    }

    const auto name = target.getFileName();
    written.add (target);

    for (const auto& missing : report.getUnprintedCharacters())
        unprinted.push_back ({ name, missing.field, missing.characters });

    for (const auto& spaced : report.getCharactersPrintedAsSpaces())
        printedAsSpaces.push_back ({ name, spaced.field, spaced.characters });

    for (const auto& field : report.getCutFields())
        cut.push_back ({ name, field, {} });

    return true;
}
