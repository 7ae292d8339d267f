#pragma once

#include "documents/FileWriteError.h"
#include "editor/FileOnDisk.h"
#include "model/Recording.h"

#include <functional>

/** One batch write over the files listed on the "Prepare Credits" page
    ("Write release details / format details to all loaded RINs", "Add
    Participant to all loaded RINs"): each listed file is read, changed and
    written back, unless its content was not read as it is on disk now.

    A file is never rewritten when the page did not read what it holds: a
    record never saved, a file gone, a file changed on disk since the page
    read or wrote it (FileOnDisk's rule), a file that cannot be read, and a file of unknown
    origin of which nothing could be read (a batch write would replace it
    with a nearly empty record). Each is named with its reason. Message
    thread only. */
class LoadedRinBatch
{
public:
    /** One row of the list. */
    struct Target
    {
        juce::String name;          /**< As messages name it (see nameOf). */
        juce::File file;            /**< None for a record that was never saved. */
        FileOnDisk read;            /**< The file when the page last read or wrote it whole; nothing known when it never did. */
    };

    /** What one batch did. */
    struct Result
    {
        juce::Array<Target> written;        /**< Each with the bytes it was written with. */
        juce::Array<Recording> records;     /**< What each written file now holds, in the order of written. */
        juce::Array<Target> unchanged;      /**< Files that held the change already. */
        juce::Array<Target> notWritten;     /**< In the order of failures. */
        juce::Array<FileWriteError::Failure> failures;  /**< Each file not written, by its target's name, and why. */

        bool allWritten() const noexcept { return failures.isEmpty(); }
        juce::Array<juce::File> failedFiles() const;

        /** The closing message's text: the sentence, then the files written,
            those that held the change already (under unchangedHeading) and
            those not written, each with its reason. */
        juce::String describe (const juce::String& sentence, const juce::String& unchangedHeading) const;
    };

    /** Gives the record read from a file the batch's change; false when the
        record holds it already, and the file is left as it is. */
    using Change = std::function<bool (Recording&)>;

    static Result run (const juce::Array<Target>& targets, const Change& change);

    /** A listed file as every question and result of a batch names it: its
        file name, followed by its folder where another of the listed files
        has the same name (a row's own name may differ from its file's, as
        after an album was made). A record never saved is named by its row. */
    static juce::String nameOf (const juce::File& file, const juce::String& rowName, const juce::Array<juce::File>& listed);

    /** The targets' names, one per line. */
    static juce::String listOfNames (const juce::Array<Target>& targets);

    /** The reason given for a file changed on disk since the page read it. */
    static constexpr const char* changedOnDiskText = "It was changed on disk since it was loaded. "
                                                     "Click its row to load it again";
    static constexpr const char* nothingReadText = "Its origin is unknown and none of its content could be read, "
                                                   "so it was left as it is";
    static constexpr const char* notSavedText = "It has not been saved to a file yet";
};
