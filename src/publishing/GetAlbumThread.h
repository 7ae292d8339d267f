#pragma once

#include "model/ProgressReportingThread.h"
#include "model/Recording.h"

#include <juce_events/juce_events.h>

/** A release read from the service's look-up reply; every value is taken as
    text, the titles and codes trimmed. The reply's recordings are not read. */
Album parseAlbum (const juce::var& reply);

//==============================================================================
/** Looks up one published release (GET "albums/<hashid>"). The owner sets
    the hashid, shows the run under a progress window and reads the release
    and the status in its asynchronous update. */
class GetAlbumThread final : public ProgressReportingThread
{
public:
    /** owner may be null; it is notified at the end of every run. */
    explicit GetAlbumThread (juce::AsyncUpdater* owner);
    ~GetAlbumThread() override;

    /** The release to look up; the caller checks that it is a plain id. */
    void setHashid (const juce::String& newHashid) { hashid = newHashid; }

    /** Sends the look-up and reads the reply into the release. */
    void run() override;

    /** The release of the last reply; empty fields when it gave none. */
    const Album& getAlbum() const noexcept { return album; }

    /** HTTP status of the last request; 0 when the last run got no reply or
        one that was refused unread. */
    int getStatus() const noexcept { return status; }

    /** What the user reads of a last reply that was an error page or could
        not be read (JsonReply::Reading::describe); empty otherwise. */
    const juce::String& getReplyProblem() const noexcept { return replyProblem; }

private:
    Album album;
    juce::String replyProblem;
    juce::String hashid;
    juce::AsyncUpdater* owner;
    int status = 304;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GetAlbumThread)
};
