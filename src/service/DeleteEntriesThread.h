#pragma once

#include "model/ProgressReportingThread.h"

#include <juce_events/juce_events.h>

/** Deletes one published recording or release; its owner shows the run
    under a progress window and asks isDeleteSuccessful() in its asynchronous
    update. It shows no message. */
class DeleteEntriesThread final : public ProgressReportingThread
{
public:
    /** owner may be null; it is notified at the end of every run. */
    explicit DeleteEntriesThread (juce::AsyncUpdater* owner);
    ~DeleteEntriesThread() override;

    //==============================================================================
    /** The entry to delete: "recordings" or "albums", and its hashid. Both
        are emptied at the end of every run. */
    void setModel (const juce::String& newModel)   { model = newModel; }
    void setHashid (const juce::String& newHashid) { hashid = newHashid; }

    /** Sends the DELETE and keeps the reply's "response". Any failure, an
        exception included, ends as a request without a reply (status 0); the
        owner is notified all the same. */
    void run() override;

    //==============================================================================
    /** True when the last request got HTTP 200 and a reply whose "response",
        read as a decimal integer, is 200. */
    bool isDeleteSuccessful() const;

    /** HTTP status of the last request; 304 while none was sent, 0 when the
        last run got no reply. */
    int getStatus() const noexcept { return status; }

    /** The last reply's "response" as text; empty when it had none. */
    const juce::String& getResponse() const noexcept { return response; }

private:
    juce::AsyncUpdater* owner;
    int status = 304;
    juce::String response;
    juce::String hashid;
    juce::String model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeleteEntriesThread)
};
