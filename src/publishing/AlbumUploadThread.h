#pragma once

#include "model/ProgressReportingThread.h"
#include "model/Recording.h"

#include <juce_events/juce_events.h>

/** The submission body of a release: its texts and one object per track, in
    list order. The release's own id and hashid are never sent, so the service
    always creates a new release. */
juce::var buildAlbumJson (const Album& release);

/** {"hashid", "track_number"}, the track number as a JSON number. */
juce::var trackReferenceToVar (const TrackReference& track);

/** The body as the service receives it: JUCE's multi-line JSON text. */
juce::String albumJsonText (const Album& release);

//==============================================================================
/** Sends a release made of published recordings (POST "albums"). The owner
    sets the body, shows the run under a progress window and reads the status
    in its asynchronous update. */
class AlbumUploadThread final : public ProgressReportingThread
{
public:
    /** owner may be null; it is notified at the end of every run. */
    explicit AlbumUploadThread (juce::AsyncUpdater* owner);
    ~AlbumUploadThread() override;

    void setJson (const juce::String& newJson) { json = newJson; }

    /** Posts the body without a batch header; of the reply its "message"
        and the "id" and "hashid" of the release made are kept. */
    void run() override;

    /** HTTP status of the last request; 304 while none was sent, 0 when the
        last run got no reply. */
    int getStatus() const noexcept { return status; }

    /** The "message" of the last reply, or the reason nothing was sent;
        empty when there is none. */
    const juce::String& getServiceMessage() const noexcept { return serviceMessage; }

    /** How the last reply named the release it made: its "hashid", else its
        "id"; empty when it named none. */
    juce::String getCreatedReleaseName() const { return createdHashid.isNotEmpty() ? createdHashid : createdId; }

private:
    juce::String json;
    juce::AsyncUpdater* owner;
    int status = 304;
    juce::String serviceMessage;
    juce::String createdId;
    juce::String createdHashid;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlbumUploadThread)
};
