#pragma once

#include "documents/FileWriteError.h"
#include "model/Recording.h"

#include <functional>

/** One batch write over the files listed on the "Prepare Credits" page
    ("Write release details / format details to all loaded RINs", "Add
    Participant to all loaded RINs"): each listed file is read, changed and
    written back, unless its content was not read as it is on disk now.

    A file is never rewritten when the page did not read what it holds: a
    record never saved, a file gone, a file changed on disk since the page
    read or wrote it, a file that cannot be read, and a file of unknown
    origin of which nothing could be read (a batch write would replace it
    with a nearly empty record). Each is named with its reason. Message
    thread only. */
class LoadedRinBatch
{
public:
    /** One row of the list. */
    struct Target
    {
        juce::String name;          /**< As the row shows it. */
        juce::File file;            /**< None for a record that was never saved. */
        juce::String readStamp;     /**< fileStampOf when the page last read or wrote the whole file; empty when it never did. */
    };

    /** What one batch did. */
    struct Result
    {
        juce::Array<Target> written;        /**< With the stamps of the files as written. */
        juce::Array<Recording> records;     /**< What each written file now holds, in the order of written. */
        juce::StringArray unchanged;        /**< Names of files that held the change already. */
        juce::Array<FileWriteError::Failure> failures;  /**< Full path (or row name when there is no file), and why. */

        bool allWritten() const noexcept { return failures.isEmpty(); }
        juce::Array<juce::File> failedFiles() const;
    };

    /** Gives the record read from a file the batch's change; false when the
        record holds it already, and the file is left as it is. */
    using Change = std::function<bool (Recording&)>;

    static Result run (const juce::Array<Target>& targets, const Change& change);

    /** The row names, one per line, for the question before a batch. */
    static juce::String listOfNames (const juce::Array<Target>& targets);

    /** The reason given for a file changed on disk since the page read it. */
    static constexpr const char* changedOnDiskText = "It was changed on disk since it was loaded. "
                                                     "Click its row to load it again";
    static constexpr const char* nothingReadText = "Its origin is unknown and none of its content could be read, "
                                                   "so it was left as it is";
    static constexpr const char* notSavedText = "It has not been saved to a file yet";
};
