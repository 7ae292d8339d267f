#pragma once

#include "documents/FileDescriptor.h"

#include <juce_core/juce_core.h>

#include <limits>

class StreamDeadline;

/** A download of one link into one file on a thread of its own, told to a
    juce::URL::DownloadTaskListener as JUCE's own download tasks are, with the
    limits that those lack: a connection time-out, a stall limit and a
    deadline (those of the service's JSON requests), redirects followed only to links
    that isAllowedDownloadLink accepts (at most five), and a cancellation
    that ends a download in any phase when the task is deleted.

    The listener's finished() is called on the task's thread once the download
    ends, with success when the whole body arrived, whatever its HTTP status;
    it is not called for a download that was cancelled. */
class LimitedDownloadTask final : public juce::URL::DownloadTask,
                                  private juce::Thread
{
public:
    /** Starts the download at once. targetFile is written from its start and
        cut to the length of the body; it may exist already (a private
        temporary file made by the caller), and when the caller holds it open
        the body goes through that descriptor (duplicated; the caller keeps
        its own) rather than through the path. A body of more than
        maxBodyBytes fails the download. options.extraHeaders, options.usePost
        and options.listener are used. */
    LimitedDownloadTask (const juce::URL& link,
                         const juce::File& targetFile,
                         const juce::URL::DownloadTaskOptions& options,
                         juce::int64 maxBodyBytes = std::numeric_limits<juce::int64>::max(),
                         const FileDescriptor* openTarget = nullptr);

    /** Cancels a download that is still under way and waits for its thread,
        which the cancellation ends at once. */
    ~LimitedDownloadTask() override;

    static constexpr int maxRedirects = 5;

    /** The absolute address that a Location header names, seen from the link
        that answered with it; empty when it names none. */
    static juce::String resolveLocation (const juce::String& from, const juce::String& location);

private:
    void run() override;
    bool download();
    bool writeBody (juce::WebInputStream& stream, StreamDeadline& deadline);

    const juce::URL link;
    const juce::URL::DownloadTaskOptions options;
    const juce::int64 maxBodyBytes;
    FileDescriptor target;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LimitedDownloadTask)
};
