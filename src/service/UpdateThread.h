#pragma once

#include "model/ProgressReportingThread.h"

#include <juce_events/juce_events.h>

/** Changes one flag of a published recording or release ("is_locked",
    "is_searchable" or "is_public") with a PUT; its owner shows the run under
    a progress window, reads the HTTP status in its asynchronous update and
    counts 200 as success. It shows no message. */
class UpdateThread final : public ProgressReportingThread
{
public:
    /** owner may be null; it is notified at the end of every run. */
    explicit UpdateThread (juce::AsyncUpdater* owner);
    ~UpdateThread() override;

    //==============================================================================
    /** The entry to change: "recordings" or "albums", and its hashid. Both are
        kept until they are set again. */
    void setModel (const juce::String& newModel)   { model = newModel; }
    void setHashid (const juce::String& newHashid) { hashid = newHashid; }

    /** Sets the body of the next PUT: a JSON object with the one property key
        whose value is the text value. */
    void buildSinglePropertyJson (const juce::String& key, const juce::String& value);

    const juce::String& getBody() const noexcept { return body; }

    /** Sends the PUT; of a reply other than 200 its "message" is kept. Any failure, an exception
        included, ends as a request without a reply (status 0); the owner is
        notified all the same. */
    void run() override;

    /** HTTP status of the last request; 304 while none was sent, 0 when the
        last run got no reply. */
    int getStatus() const noexcept { return status; }

    /** The "message" of the last reply when its status was not 200, so that
        a refusal can say why (an entry of another owner, say); empty when
        there was none. */
    const juce::String& getServiceMessage() const noexcept { return serviceMessage; }

private:
    juce::String hashid;
    juce::String model;
    juce::String body;
    juce::AsyncUpdater* owner;
    int status = 304;
    juce::String serviceMessage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateThread)
};
