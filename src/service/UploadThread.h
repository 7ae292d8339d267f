#pragma once

#include "model/Recording.h"
#include "service/ProgressWindowThread.h"
#include "service/StringTriple.h"
#include "service/UploadFieldList.h"
#include "service/UploadRow.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ApiWrapper;

//==============================================================================
/** Publishes the selected RIN files to the service as one batch: a batch
    number, then per file the recording's JSON, the RIN file and the row's
    image, and each release's cover once the last file of that release went
    up. Participants of later files refer to those that earlier files of the
    batch created. Every file is read before the first request.

    The owner configures it on the message thread, launches it behind the
    "Uploading" window and reads hasFailed(), isServerError() and
    getServerMessage() in its asynchronous update. */
class UploadThread : public ProgressWindowThread
{
public:
    /** owner is notified when a run ends; it may be null. */
    explicit UploadThread (juce::AsyncUpdater* owner);
    ~UploadThread() override;

    //==============================================================================
    /** Configuration, on the message thread while no run is active. Each call
        replaces what the last configuration set, so a retry after a failure
        never sends a stale image. */
    void setRinFiles (const juce::StringArray& fullPaths);

    /** One image per RIN row: the row's first attached image. Rows without
        images add nothing. */
    void setRecordingImages (const juce::Array<UploadRow>& rinRows);

    /** All images of every release row that has any. */
    void setAlbumImages (const juce::Array<UploadRow>& releaseRows);

    /** (image path, attribution text, attribution link) per image. */
    void setAttributions (const juce::Array<StringTriple>& attributions);

    /** (release artist, release title, description) per release. */
    void setReleaseDescriptions (const juce::Array<StringTriple>& descriptions);

    void setVerification (const juce::String& verificationJson);
    void setPublicFlag (const juce::String& flag);
    void setLockFlag (const juce::String& flag);
    void setEmails (const juce::String& emailsJson);

    //==============================================================================
    /** Results of the last run, read by the owner in its asynchronous update.
        A run whose files all went up still fails when a release row with
        images belongs to none of the uploaded files: its images were not
        sent, and the message says which release. */
    bool hasFailed() const noexcept             { return failed; }
    bool isServerError() const noexcept         { return serverError; }
    juce::String getServerMessage() const       { return serverMessage; }

    /** The files of the last run that went up whole (their recording, RIN
        file, image and, for the last file of a release, the release's cover),
        in upload order (full paths). After a failure they must not be sent
        again. */
    const juce::StringArray& getPublishedFiles() const noexcept { return publishedFiles; }

    /** What the last run published only in part, one sentence each: a file
        without its RIN file or image, a release without its cover. Such a
        file is remembered: the next run that holds it sends only what it
        lacks, not its recording again. */
    const juce::StringArray& getUnsentParts() const noexcept    { return unsentParts; }

    /** Forgets the files that went up in part, for a new selection or user. */
    void forgetSentFiles();

    /** True when the release row of that title and artist names the release
        that an album was sent as. A row without artist (a file that names
        none) is told apart by its title alone. */
    static bool namesRelease (const juce::String& rowArtist, const juce::String& rowTitle,
                              const juce::String& artist, const juce::String& title);

    //==============================================================================
    /** The whole upload on the calling thread, ending with the owner's
        notification. Needs no window, so tests call it directly. */
    void run() override;

private:
    //==============================================================================
    void uploadBatch();
    bool readAllFiles (juce::Array<Recording>& records);
    void requestBatchId();

    /** What the service holds of a file that did not go up whole. */
    struct SentFile
    {
        juce::String path;
        juce::var recordingReply;   // void until the recording was created
        bool rinSent = false;
        bool imageSent = false;
    };

    bool uploadFile (const juce::String& path, const Recording& recording, SentFile& sent);
    SentFile takeSentFile (const juce::String& path);
    bool uploadDueCovers (const juce::Array<Recording>& records, int uploadedIndex);
    juce::String uploadRecording (Recording recording);
    void writeUploadOptions (RecordingDetails& details) const;
    void applyParticipantIds (Recording& recording) const;
    void applyReleaseDescriptions (Recording& recording) const;
    void learnParticipantIds (const juce::var& recordingReply);
    static Album releaseSentWith (const Recording& recording);
    void rememberRelease (const Album& sent, const juce::var& recordingReply);
    const StringTriple* findUploadedRelease (const UploadFieldList& releaseRow) const;
    juce::StringArray releaseRowsWithoutUpload() const;
    static juce::String unsentCoverMessage (const juce::StringArray& releases);
    void pruneRecordingImages();
    juce::String uploadRecordingImage (const juce::String& rinPath, const juce::String& recordingHashid);
    juce::String uploadReleaseCover (const UploadFieldList& releaseRow, const juce::String& releaseHashid);
    StringTriple attributionFor (const juce::String& imagePath) const;
    void failWithReply (const juce::var& reply);
    void failWithMessage (const juce::String& message);
    void notifyOwner();
    void clearLists();

    //==============================================================================
    juce::AsyncUpdater* owner = nullptr;
    int batchId = 0;
    int status = 304;

    juce::StringArray rinFiles;
    juce::Array<StringTriple> recordingImages;     // image path, path hash, RIN file path
    juce::Array<UploadFieldList> releaseImages;
    juce::Array<StringTriple> uploadedReleases;    // release artist, title, hashid
    juce::Array<StringTriple> releaseDescriptions; // release artist, title, description
    juce::Array<StringTriple> imageAttributions;   // image path, text, link

    // Exact keys: "Ana" and "ana" are different people to the service.
    juce::StringPairArray participantIds { false };

    juce::StringArray publishedFiles;
    juce::StringArray unsentParts;
    juce::Array<SentFile> sentFiles;
    juce::Array<int> coveredReleaseRows;           // indexes into releaseImages

    juce::String verification;
    juce::String publicFlag;
    juce::String lockFlag;
    juce::String emails;

    bool failed = false;
    bool serverError = false;
    juce::String serverMessage;

    std::unique_ptr<ApiWrapper> api;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UploadThread)
};
