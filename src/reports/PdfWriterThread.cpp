#include "reports/PdfWriterThread.h"

#include "documents/FileNameCleaner.h"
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
}

void PdfWriterThread::loadRinFiles (const juce::Array<juce::File>& files)
{
    for (const auto& file : files)
    {
        auto recording = readRinFile (file);

        // A successful read always yields exactly one release; a failed one none.
        const auto readable = recording.albums.size() == 1;
        queue.push_back ({ std::move (recording), readable });
    }
}

juce::File PdfWriterThread::reportFileIn (const juce::File& folder, const RecordingDetails& details)
{
    juce::String name;

    if (details.artistName.isNotEmpty())
        name << details.artistName << " - ";

    name << details.title << ".pdf";
    return folder.getChildFile (FileNameCleaner::clean (name));
}

juce::Array<juce::File> PdfWriterThread::reportFilesIn (const juce::File& folder) const
{
    juce::Array<juce::File> files;

    for (const auto& job : queue)
        if (job.readable)
            files.add (reportFileIn (folder, job.recording.details));

    return files;
}

void PdfWriterThread::run()
{
    setProgress (-1.0);

    if (threadShouldExit())
        return;

    bool succeeded = false;

    try
    {
        const auto target = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();

        if (target.isDirectory())
            succeeded = writeIntoFolder (target);
        else if (queue.size() == 1 && target != juce::File())
            succeeded = writeOne (queue.front(), target);
    }
    catch (...)
    {
        // Out of memory while laying out a report, say: the run failed.
        succeeded = false;
    }

    if (threadShouldExit())
        return;

    if (result != nullptr)
        *result = succeeded;

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}

bool PdfWriterThread::writeIntoFolder (const juce::File& folder)
{
    // One failed report fails the run, however many others were written.
    bool allWritten = ! queue.empty();

    for (const auto& job : queue)
    {
        if (threadShouldExit())
            return false;

        const auto target = reportFileIn (folder, job.recording.details);

        if (! target.isAChildOf (folder) || ! writeOne (job, target))
            allWritten = false;
    }

    return allWritten;
}

bool PdfWriterThread::writeOne (const Job& job, const juce::File& target)
{
    if (! job.readable)
        return false;

    CreditReport report (job.recording);
    return report.write (target.getFullPathName().toRawUTF8());
}
