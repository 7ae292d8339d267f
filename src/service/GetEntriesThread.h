#pragma once

#include "model/ProgressReportingThread.h"
#include "model/Recording.h"
#include "service/EntryListReader.h"

#include <juce_events/juce_events.h>

/** Fetches the user's published recordings, all of them or those that match a
    search text. The owner sets the inputs, shows the run under a progress
    window and reads the entries and their releases in its asynchronous
    update. It shows no message. */
class GetEntriesThread final : public ProgressReportingThread
{
public:
    /** owner may be null; it is notified at the end of every run. */
    explicit GetEntriesThread (juce::AsyncUpdater* owner);
    ~GetEntriesThread() override;

    //==============================================================================
    /** The model of the list request; the page lists "recordings". */
    void setModel (const juce::String& newModel)           { model = newModel; }

    /** The user whose entries are listed (the stored session's id). */
    void setUserId (const juce::String& newUserId)         { userId = newUserId; }

    /** The search text of the next run only; empty lists everything. */
    void setSearchTerm (const juce::String& newSearchTerm) { searchTerm = newSearchTerm; }

    /** Sends the list request and reads the reply. Any failure, an exception
        included, leaves both lists empty and hasLoaded() false; the owner is
        notified all the same. The search term and the user id are emptied at
        the end of the run. */
    void run() override;

    /** True when the last run got the list: status 200 and a JSON array. An
        account without entries has loaded an empty list; a failed request
        has loaded nothing. */
    bool hasLoaded() const noexcept { return loaded; }

    /** The "message" of the last reply when the list was not loaded, or the
        reason the request could not be sent; empty when there is none. */
    const juce::String& getServiceMessage() const noexcept { return serviceMessage; }

    /** When the last reply was no answer of the service (an error page) or
        could not be read, what the user reads of it (JsonReply::Reading::describe);
        empty otherwise. */
    const juce::String& getReplyProblem() const noexcept { return replyProblem; }

    //==============================================================================
    /** One record per recording of the last reply, in reply order. */
    const juce::Array<RecordingDetails>& getEntries() const noexcept      { return entries; }

    /** The releases of the recording at the same position of getEntries(). */
    const juce::Array<juce::Array<Album>>& getEntryAlbums() const noexcept { return entryAlbums; }

    /** What the last list left out: entries and releases without an id
        that can be read, which no row can show. */
    const EntryListReader::LeftOut& getLeftOut() const noexcept { return leftOut; }

    /** HTTP status of the last request; 304 while none was sent, 0 when the
        last run got no reply or one that was refused unread. */
    int getStatus() const noexcept { return status; }

private:
    void readList (std::string& reply);
    void readFailure (const std::string& reply);

    juce::Array<RecordingDetails> entries;
    juce::Array<juce::Array<Album>> entryAlbums;
    EntryListReader::LeftOut leftOut;
    juce::AsyncUpdater* owner;
    int status = 304;
    bool loaded = false;
    juce::String serviceMessage;
    juce::String replyProblem;
    juce::String userId;
    juce::String searchTerm;
    juce::String model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GetEntriesThread)
};
