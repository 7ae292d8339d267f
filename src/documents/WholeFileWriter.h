#pragma once

#include <juce_core/juce_core.h>

/** The one way the program puts bytes into a file that the user named or
    that it keeps for itself: saves, album files, reports, profile exports and
    the session file.

    The bytes go into a temporary file beside the target, which is synced and
    then renamed over it only when whole, so a failure leaves the old file as
    it was and nothing else behind. The replaced file keeps its mode and
    owner; a symbolic link is followed, so the file it points to gets the
    bytes and the link stays. A file with no write permission bit at all is
    refused, even for root, who could otherwise write it. Where the folder
    allows no new file but the file itself may be written, the file is
    written in place, after its room is reserved so that a full disk is found
    before a byte changes. A character device (/dev/null, a terminal) is
    written directly, never replaced; any other special file is refused. */
struct WholeFileWriter
{
    enum class Access
    {
        shared,         /**< A new file gets the usual mode (the umask decides); a replaced one keeps its own. */
        privateToUser   /**< The file is 0600 from its creation; missing folders are made 0700. */
    };

    enum class MissingFolder
    {
        isAnError,      /**< A folder that is not there fails the write, naming it. */
        isCreated       /**< Missing folders are made: files the program keeps for itself. */
    };

    /** Ok when exactly these bytes now stand in the file that target names;
        otherwise the reason, worded as FileWriteError words it. */
    static juce::Result write (const juce::File& target, const void* data, size_t size,
                               Access access = Access::shared,
                               MissingFolder missingFolder = MissingFolder::isAnError);

    /** The file that a write to target puts its bytes in: target itself, or
        the file at the end of its chain of symbolic links. */
    static juce::File finalTargetOf (const juce::File& target);

    /** The reasons this writer gives in its own words. */
    static juce::String readOnlyReason (const juce::File& file);
    static juce::String missingFolderReason (const juce::File& folder);
    static juce::String notARegularFileReason (const juce::File& file);
};
