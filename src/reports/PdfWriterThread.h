#pragma once

#include "documents/FileWriteError.h"
#include "model/Recording.h"
#include "service/ProgressWindowThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Writes the credit reports of the queued records behind the modal window
    "Writing PDF...": into one file, or one report per record into a folder.
    The owner queues the job on the message thread, launches the thread and
    reads the outcome in its asynchronous update. */
class PdfWriterThread final : public ProgressWindowThread
{
public:
    /** result receives the outcome of each run; it and owner must outlive the thread. */
    PdfWriterThread (juce::AsyncUpdater* owner, bool* result);
    ~PdfWriterThread() override;

    /** Empties the target and the queued records. */
    void clearJob();

    /** Reads each file and queues its record. A file that cannot be read as a
        RIN document is queued as a failed report, not as an empty record. */
    void loadRinFiles (const juce::Array<juce::File>& files);

    /** The output file, or the output folder. */
    void setPath (const juce::String& newPath) { path = newPath; }
    const juce::String& getPath() const noexcept { return path; }

    int getNumQueued() const noexcept { return (int) queue.size(); }

    /** The file that a record's report gets inside a folder: the artist, " - ",
        the title and ".pdf", cleaned of path separators and control characters
        so that it names one file inside that folder. */
    static juce::File reportFileIn (const juce::File& folder, const RecordingDetails& details);

    /** The report files of the queued readable records inside a folder, as a
        run writes them: a name that an earlier record of the queue took is
        numbered, " (2)", " (3)" ... */
    juce::Array<juce::File> reportFilesIn (const juce::File& folder) const;

    /** Writes the reports; the result is true only when every queued record
        had a report written. */
    void run() override;

    /** Characters that a report of the last run could not print. */
    struct UnprintedField
    {
        juce::String report;      ///< the report's file name
        juce::String field;       ///< as the report labels it
        juce::String characters;  ///< each once
    };

    /** The fields of the reports written by the last run whose characters
        printed as "?"; read once the run has ended. */
    const std::vector<UnprintedField>& getUnprinted() const noexcept { return unprinted; }

    /** After a run: each report that was not written, and why (the report's
        file name and the system's reason, or the RIN file's name and why it
        could not be read). Read it when the owner is told. */
    const juce::Array<FileWriteError::Failure>& getFailures() const noexcept { return failures; }

private:
    struct Job
    {
        Recording recording;
        bool readable = false;
        juce::String sourceName, unreadableReason;
    };

    static juce::String reportNameOf (const RecordingDetails& details);
    static juce::File fileNamed (const juce::File& folder, const juce::String& name);

    /** The target of every queued record in a folder, in queue order; no file
        for a record that could not be read. */
    std::vector<juce::File> targetsIn (const juce::File& folder) const;

    bool writeIntoFolder (const juce::File& folder);
    bool writeOne (const Job& job, const juce::File& target);

    juce::AsyncUpdater* owner;
    juce::String path;
    std::vector<Job> queue;
    std::vector<UnprintedField> unprinted;
    juce::Array<FileWriteError::Failure> failures;
    bool* result;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdfWriterThread)
};
