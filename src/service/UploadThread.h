#pragma once

#include "documents/UploadHistory.h"
#include "model/ProgressReportingThread.h"
#include "model/Recording.h"
#include "service/ReleaseDescription.h"
#include "service/StringPairList.h"
#include "service/UploadRow.h"

#include <juce_events/juce_events.h>

#include <map>
#include <memory>

class ApiWrapper;

//==============================================================================
/** Publishes the selected RIN files to the service as one batch: a batch
    number, then per file the recording's JSON, the RIN file and the row's
    image, and each release's cover once the last file of that release went
    up. Participants of later files refer to those that earlier files of the
    batch created. Every file is read before the first request.

    What went up, or may have gone up, is remembered for the logged-in user
    in that user's upload history (UploadHistory), across log-outs and
    restarts, for as long as its recording stands on the service. Before
    anything is sent, every selected file is looked for among the user's
    published recordings, so that a later run, from whatever selection,
    sends only what a file still lacks and never its recording twice:
    - a file whose recording went up whole, unchanged, sends nothing;
    - one that went up in part sends only what it lacks;
    - one that changed since its recording went up sends nothing, and the
      run says what to do;
    - one whose recording the user deleted is new again;
    - one whose recording request got no answer takes over only the
      recording that request made: of its title, matching what was sent,
      claimed by no other file, and not among those that stood there
      before the request went out. Where that cannot be told, nothing of
      the file is sent and the run says so.

    The owner configures it on the message thread, shows the run under its
    "Uploading" progress window and reads hasFailed(), isServerError() and
    getServerMessage() in its asynchronous update. */
class UploadThread : public ProgressReportingThread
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

    /** One image per RIN row: the row's first attached image, with its
        credit. Rows without images add nothing. */
    void setRecordingImages (const juce::Array<UploadRow>& rinRows);

    /** Every release row that has images: its first image is the cover of
        the release made of the row's files. */
    void setAlbumImages (const juce::Array<UploadRow>& releaseRows);

    /** One per release row: each goes to the release of exactly its artist
        and title. */
    void setReleaseDescriptions (const juce::Array<ReleaseDescription>& descriptions);

    void setVerification (const juce::String& verificationJson);

    /** "1" or "0": whether the recordings and their releases may be found
        and seen by others. */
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

    /** The HTTP status of the request that failed the last run; 0 when it
        got no answer (no connection, a dropped line, a cancel), or when the
        run failed before any request. */
    int getFailedStatus() const noexcept        { return failedStatus; }

    /** True when the request that failed the last run was answered, but with
        a reply that could not be read (JsonReply): trying again mends nothing. */
    bool hadUnreadableReply() const noexcept    { return unreadableReply; }

    /** The files of the last run that are now whole on the service (their
        recording, RIN file, image and, for the last file of a release, the
        release's cover), in upload order (full paths). After a failure they
        need not be sent again. */
    const juce::StringArray& getPublishedFiles() const noexcept { return publishedFiles; }

    /** The files of the last run that an earlier run had already put on the
        service whole, unchanged, each named with its entry: nothing of them
        was sent again. */
    const juce::StringArray& getAlreadyPublished() const noexcept { return alreadyPublished; }

    /** True when the last run sent anything besides its look-ups. */
    bool hasSentAnything() const noexcept       { return sentAnything; }

    /** One sentence per file of the last run whose recording stood on the
        service already with other options than those chosen now: which
        options the service holds, and where to change them. */
    const juce::StringArray& getOptionNotes() const noexcept   { return optionNotes; }

    /** What the last run published only in part or may have published, one
        sentence each: a file without its RIN file or image, a file whose
        recording request got no answer, a release without its cover. Such a
        file is remembered: the next run that holds it sends only what it
        lacks, not its recording again. */
    const juce::StringArray& getUnsentParts() const noexcept    { return unsentParts; }

    /** Why the upload history could not be read or kept during the last run;
        empty when it could. The run itself went on: what it sent is said as
        usual. */
    const juce::String& getHistoryProblem() const noexcept     { return historyProblem; }

    /** Lets go of the last user's upload history (at log-out); it stays in
        that user's file, and the next run reads the history of its own user. */
    void forgetSentFiles();

    //==============================================================================
    /** The whole upload on the calling thread, ending with the owner's
        notification. Needs no window, so tests call it directly. */
    void run() override;

private:
    //==============================================================================
    using SentFile = UploadHistory::SentFile;

    /** What a look-up of the user's published recordings found. */
    struct PublishedEntries
    {
        juce::Array<RecordingDetails> details;
        juce::Array<juce::Array<Album>> albums;
    };

    void uploadBatch();
    void showFileUnderWay (int index);
    void takeUserOfThisRun();
    bool readAllFiles (juce::Array<Recording>& records);
    bool settleSelection (const juce::Array<Recording>& records);
    bool settleRememberedFile (SentFile& sent, const Recording& recording, juce::StringArray& refusals);
    int findWhatTheRequestMade (const SentFile& sent, const PublishedEntries& entries, juce::StringArray& doubtful) const;
    void noteOptionsOnTheService (const SentFile& sent, const RecordingDetails& entry);
    void requestBatchId();

    bool uploadFile (const juce::String& path, const Recording& recording);
    bool ensureRecording (SentFile& sent, const Recording& recording);
    const PublishedEntries* lookUp (const juce::String& title, const juce::String& path);
    static int indexOfRecording (const PublishedEntries& entries, const juce::String& hashid);
    static bool isOfTitle (const RecordingDetails& entry, const juce::String& title);
    static juce::String changedFileMessage (const SentFile& sent);
    static juce::String doubtfulMessage (const SentFile& sent, const juce::StringArray& entries);
    static juce::String entryName (const juce::String& title, const juce::String& artist, const juce::String& release);
    bool isClaimedByAnotherFile (const juce::String& hashid, const juce::String& path) const;
    static juce::var replyForPublishedEntry (const RecordingDetails& entry, const juce::Array<Album>& albums);
    static juce::var keptPartsOf (const juce::var& recordingReply);
    bool isWhole (const SentFile& sent, const juce::String& path) const;
    int sentFileIndex (const juce::String& path) const;
    SentFile& sentFileFor (const juce::String& path);
    void saveHistory();
    bool uploadDueCovers (const juce::Array<Recording>& records, int uploadedIndex);
    Recording preparedForUpload (Recording recording) const;
    juce::String recordingJson (const Recording& recording) const;
    static juce::String creditsDigestOf (const Recording& recording);
    static juce::String echoOf (const RecordingDetails& details);
    static bool isOnRelease (const juce::Array<Album>& albums, const juce::String& title, const juce::String& artist);
    void writeUploadOptions (Recording& recording) const;
    void applyParticipantIds (Recording& recording) const;
    void applyReleaseDescriptions (Recording& recording) const;
    void learnParticipantIds (const juce::var& recordingReply);
    static Album releaseSentWith (const Recording& recording);
    static bool namesRelease (const juce::String& rowArtist, const juce::String& rowTitle,
                              const juce::String& artist, const juce::String& title);
    void rememberRelease (const Album& sent, const juce::var& recordingReply);
    /** A release that this run made: the artist and title it was sent with,
        and the hashid the service gave it. */
    struct UploadedRelease
    {
        juce::String artist;
        juce::String title;
        juce::String hashid;
    };

    const UploadedRelease* findUploadedRelease (const UploadRow& releaseRow) const;
    juce::StringArray releaseRowsWithoutUpload() const;
    static juce::String unsentCoverMessage (const juce::StringArray& releases);
    void pruneRecordingImages();
    const UploadImage* recordingImageFor (const juce::String& rinPath) const;
    juce::String sendImage (const UploadImage& image, const juce::String& partName, const juce::String& ownerHashid);
    void failWithReply (const juce::var& reply);
    void failWithMessage (const juce::String& message);
    void notifyOwner();
    void clearLists();

    //==============================================================================
    juce::AsyncUpdater* owner = nullptr;
    int batchId = 0;
    int status = 304;
    juce::String userId;

    juce::StringArray rinFiles;
    juce::Array<UploadRow> recordingImages;        // RIN rows with their first image
    juce::Array<UploadRow> releaseImages;          // release rows with images
    juce::Array<UploadedRelease> uploadedReleases;
    juce::Array<ReleaseDescription> releaseDescriptions;

    // Exact keys: "Ana" and "ana" are different people to the service.
    juce::StringPairArray participantIds { false };

    juce::StringArray publishedFiles;
    juce::StringArray alreadyPublished;
    juce::StringArray unsentParts;
    juce::StringArray optionNotes;
    bool sentAnything = false;

    // The run's look-ups by title; nothing is sent while they are made.
    std::map<juce::String, PublishedEntries> lookUps;

    // Per new file of the run: its title's recordings that stand on the
    // service before its recording request goes out.
    std::map<juce::String, juce::StringArray> standingBefore;
    juce::Array<int> coveredReleaseRows;           // indexes into releaseImages

    // What went up for the user of sentFor, kept from run to run in that
    // user's file.
    juce::String sentFor;
    UploadHistory history;
    juce::String historyProblem;

    juce::String verification;
    juce::String publicFlag;
    juce::String lockFlag;
    juce::String emails;

    bool failed = false;
    bool serverError = false;
    int failedStatus = 0;
    bool unreadableReply = false;
    juce::String serverMessage;

    std::unique_ptr<ApiWrapper> api;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UploadThread)
};
