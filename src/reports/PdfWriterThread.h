#pragma once

#include "documents/FileWriteError.h"
#include "documents/RinReader.h"
#include "model/ProgressReportingThread.h"
#include "model/Recording.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

/** Writes the credit reports of the queued records: into one file, or one
    report per record into a folder. The owner queues the job on the message
    thread, shows the run under its "Writing PDF..." progress window and reads
    the outcome in its asynchronous update. The files are read and the
    reports named on the thread, since a RIN file and its title may be large.

    A run into a folder where reports of the same names exist already writes
    nothing and notifies nobody: it ends with getNumExistingReports() above
    0, which the owner asks once the window has closed, so that it can ask
    the user and launch again with allowReplacing(). */
class PdfWriterThread final : public ProgressReportingThread
{
public:
    /** result receives the outcome of each run; it and owner must outlive the thread. */
    PdfWriterThread (juce::AsyncUpdater* owner, bool* result);
    ~PdfWriterThread() override;

    /** Empties the target and the queued records. */
    void clearJob();

    /** Queues the files; the run reads each and queues its record. A file
        that cannot be read as a RIN document becomes a failed report, not an
        empty record. */
    void queueRinFiles (const juce::Array<juce::File>& files);

    /** The next run replaces reports that exist already in the folder. */
    void allowReplacing() noexcept                  { replacing = true; existingReports = 0; }

    /** How many reports exist already in the folder when the last run ended
        without writing to ask about them; 0 otherwise. */
    int getNumExistingReports() const noexcept      { return existingReports; }

    /** The one queued record's report goes into this file. */
    void setOutputFile (const juce::File& file)     { output = file; intoFolder = false; }

    /** Each queued record's report goes into this folder, named after it. */
    void setOutputFolder (const juce::File& folder) { output = folder; intoFolder = true; }

    const juce::File& getOutput() const noexcept    { return output; }
    bool writesIntoFolder() const noexcept          { return intoFolder; }

    int getNumQueued() const noexcept { return (int) queue.size(); }

    /** The file that a record's report gets inside a folder: the artist, " - ",
        the title and ".pdf", cleaned of path separators and control characters
        so that it names one file inside that folder, and cut so that the name
        fits a file system. */
    static juce::File reportFileIn (const juce::File& folder, const RecordingDetails& details);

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

    /** What the reads of this run found that the user should hear of, one
        entry per file read, in order (showReadAlerts tells it). */
    const juce::Array<RinReadNotes>& getReadNotes() const noexcept { return readNotes; }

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

    /** The written reports whose names were cut, the artist and title being
        too long for a file name. */
    const juce::StringArray& getShortenedNames() const noexcept { return shortened; }

private:
    struct Job
    {
        Recording recording;
        bool readable = false;
        juce::String sourceName, unreadableReason;
    };

    /** A report's file name without its ending, and whether it had to be cut. */
    struct ReportName
    {
        juce::String base;
        bool cut = false;
    };

    struct Target
    {
        juce::File file;   // a default File for a record that could not be read
        bool nameCut = false;
    };

    static ReportName reportNameOf (const RecordingDetails& details);
    static juce::File fileNamed (const juce::File& folder, const juce::String& name);

    /** Reads the queued files not read yet; false when asked to exit first. */
    bool readQueuedFiles();

    /** The target of every queued record in a folder, in queue order: a name
        that an earlier record of the queue took is numbered, " (2)" ... */
    std::vector<Target> targetsIn (const juce::File& folder) const;

    /** True, with the count kept, when reports of the targets' names exist
        already and the user was not asked yet. */
    bool mustAskToReplace();

    bool writeIntoFolder (const juce::File& folder);
    bool writeOne (const Job& job, const juce::File& target);

    void clearOutcome();

    juce::AsyncUpdater* owner;
    juce::File output;
    bool intoFolder = false;
    bool replacing = false;
    std::atomic<int> existingReports { 0 };
    juce::Array<juce::File> unread;
    std::vector<Job> queue;
    juce::Array<juce::File> written;
    juce::File missingFolder;
    juce::Array<RinReadNotes> readNotes;
    juce::Array<FileWriteError::Failure> unreadable, failures;
    std::vector<UnprintedField> unprinted, printedAsSpaces, cut;
    juce::StringArray shortened;
    bool* result;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PdfWriterThread)
};
