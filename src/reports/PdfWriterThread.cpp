#include "reports/PdfWriterThread.h"

#include "documents/FileNameCleaner.h"
#include "documents/FileNameNumberer.h"
#include "documents/RinReader.h"
#include "reports/CreditReport.h"

PdfWriterThread::PdfWriterThread (juce::AsyncUpdater* ownerToNotify, bool* resultToSet)
    : ProgressWindowThread ("Writing PDF...", false),
      owner (ownerToNotify),
      result (resultToSet)
{
}

PdfWriterThread::~PdfWriterThread()
{
    stopThread (10000);
}

void PdfWriterThread::clearJob()
{
    path = {};
    queue.clear();
    unprinted.clear();
}

void PdfWriterThread::loadRinFiles (const juce::Array<juce::File>& files)
{
    for (const auto& file : files)
    {
        juce::String unreadable;
        auto recording = readRinFile (file, &unreadable);

        // A successful read always yields exactly one release; a failed one none.
        const auto readable = recording.albums.size() == 1;
        queue.push_back ({ std::move (recording), readable, file.getFileName(), unreadable });
    }
}

juce::String PdfWriterThread::reportNameOf (const RecordingDetails& details)
{
    juce::String name;

    if (details.artistName.isNotEmpty())
        name << details.artistName << " - ";

    name << details.title;
    return FileNameCleaner::clean (name);
}

juce::File PdfWriterThread::fileNamed (const juce::File& folder, const juce::String& name)
{
    // getChildFile reads a name that starts with "~" as a home folder;
    // after "./" every name is a name in this folder.
    return folder.getChildFile ("./" + name);
}

juce::File PdfWriterThread::reportFileIn (const juce::File& folder, const RecordingDetails& details)
{
    return fileNamed (folder, reportNameOf (details) + ".pdf");
}

std::vector<juce::File> PdfWriterThread::targetsIn (const juce::File& folder) const
{
    // Records with the same artist and title would otherwise write one file
    // twice, the second replacing the report written moments before.
    FileNameNumberer names;
    std::vector<juce::File> targets;

    for (const auto& job : queue)
        targets.push_back (job.readable ? fileNamed (folder, names.take (reportNameOf (job.recording.details), ".pdf"))
                                        : juce::File());

    return targets;
}

juce::Array<juce::File> PdfWriterThread::reportFilesIn (const juce::File& folder) const
{
    juce::Array<juce::File> files;

    for (const auto& target : targetsIn (folder))
        if (target != juce::File())
            files.add (target);

    return files;
}

void PdfWriterThread::run()
{
    setProgress (-1.0);
    bool succeeded = false;
    failures.clearQuick();

    try
    {
        const auto target = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

        // Both stop before a report when the thread is asked to exit.
        if (target.isDirectory())
            succeeded = writeIntoFolder (target);
        else if (queue.size() == 1 && target != juce::File() && ! threadShouldExit())
            succeeded = writeOne (queue.front(), target);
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
        const auto& target = targets[i];

        if (job.readable && ! target.isAChildOf (folder))
        {
            failures.add ({ target.getFileName(), juce::Result::fail ("Its name would leave the chosen folder") });
            allWritten = false;
        }
        else if (! writeOne (job, target))
        {
            allWritten = false;
        }
    }

    return allWritten;
}

bool PdfWriterThread::writeOne (const Job& job, const juce::File& target)
{
    if (! job.readable)
    {
        failures.add ({ job.sourceName, juce::Result::fail ("The file could not be read. " + job.unreadableReason) });
        return false;
    }

    CreditReport report (job.recording);
    std::string error;

    if (! report.write (target.getFullPathName().toRawUTF8(), &error))
    {
        failures.add ({ target.getFileName(), juce::Result::fail (juce::String::fromUTF8 (error.c_str())) });
        return false;
    }

    for (const auto& missing : report.getUnprintedCharacters())
        unprinted.push_back ({ target.getFileName(), missing.field, missing.characters });

    return true;
}
