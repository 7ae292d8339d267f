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

    /** The one queued record's report goes into this file. */
    void setOutputFile (const juce::File& file)     { output = file; intoFolder = false; }

    /** Each queued record's report goes into this folder, named after it. */
    void setOutputFolder (const juce::File& folder) { output = folder; intoFolder = true; }

    const juce::File& getOutput() const noexcept    { return output; }
    bool writesIntoFolder() const noexcept          { return intoFolder; }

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

    /** A field of a report of the last run that did not print as it is. */
    struct UnprintedField
    {
        juce::String report;      ///< the report's file name
        juce::String field;       ///< as the report labels it
        juce::String characters;  ///< each once; empty for a cut value
    };

    //==============================================================================
    // The outcome of the last run, read when the owner is told.

    /** The reports written. */
    const juce::Array<juce::File>& getWritten() const noexcept { return written; }

    /** The folder that the run was to write into, or that holds its one file,
        when it no longer exists; a default File otherwise. Nothing is written then. */
    const juce::File& getMissingFolder() const noexcept { return missingFolder; }

    /** Each RIN file that could not be read, and why; they have no report. */
    const juce::Array<FileWriteError::Failure>& getUnreadable() const noexcept { return unreadable; }

    /** Each report that could not be written: its file name and the system's reason. */
    const juce::Array<FileWriteError::Failure>& getFailures() const noexcept { return failures; }

    /** The fields of the written reports whose characters printed as "?". */
    const std::vector<UnprintedField>& getUnprinted() const noexcept { return unprinted; }

    /** The fields of the written reports whose tabs or line breaks printed as spaces. */
    const std::vector<UnprintedField>& getPrintedAsSpaces() const noexcept { return printedAsSpaces; }

    /** The fields of the written reports that were cut to fit their place. */
    const std::vector<UnprintedField>& getCut() const noexcept { return cut; }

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

    void clearOutcome();

    juce::AsyncUpdater* owner;
    juce::File output;
    bool intoFolder = false;
    std::vector<Job> queue;
    juce::Array<juce::File> written;
    juce::File missingFolder;
    juce::Array<FileWriteError::Failure> unreadable, failures;
    std::vector<UnprintedField> unprinted, printedAsSpaces, cut;
    bool* result;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdfWriterThread)
};
