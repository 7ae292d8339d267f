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
    in that user's upload history (UploadHistory), by recording, across
    log-outs and restarts, for as long as the recording stands on the
    service. A file is a remembered recording only while it still is one:
    the same title, and the same ISRC where both have one, otherwise the
    same artist and release. Before anything is sent, every selected file is
    looked for among the user's published recordings by its title, so that
    no recording is ever made twice:
    - a file whose recording went up whole, with the same credits, sends
      nothing; one that went up in part sends only what it lacks;
    - a file that is a remembered recording with other credits sends
      nothing, and the run names what went up and what the file holds;
    - another song at a remembered path is a new file;
    - a new file whose recording stands there already (a copy, another
      computer, a lost record) is taken for it when the RIN file there holds
      the same credits, and refused otherwise;
    - one whose recording the user deleted is new again;
    - one whose recording request got no answer takes over only the
      recording that request made: of its title, matching what was sent,
      claimed by no other entry, and not among those that stood there
      before the request went out. Where that cannot be told, nothing of the
      file is sent and the run says so; where the look-up shows nothing, it
      is sent as new only once the user confirms it (getFilesToConfirm).
    A title search that answers nothing usable stops only a file the record
    names; a file never sent goes up without knowing what stood before.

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

    /** The files of the last run that are now whole on the service (their
        recording, RIN file, image and, for the last file of a release, the
        release's cover), in upload order (full paths). After a failure they
        need not be sent again. */
    const juce::StringArray& getPublishedFiles() const noexcept { return publishedFiles; }

    /** The files of the last run that an earlier run had already put on the
        service whole, unchanged, each named with its entry: nothing of them
        was sent again. */
    const juce::StringArray& getAlreadyPublished() const noexcept { return alreadyPublished; }

    /** The files of the last run of which nothing went up (full paths):
        neither their recording nor anything that might have made it. */
    juce::StringArray getFilesNotSent() const;

    /** True when the last run sent anything besides its look-ups. */
    bool hasSentAnything() const noexcept       { return sentAnything; }

    /** One sentence per file of the last run whose recording stood on the
        service already with other options than those chosen now: which
        options the service holds, and where to change them. */
    const juce::StringArray& getOptionNotes() const noexcept   { return optionNotes; }

    /** One sentence per file of the last run that holds the same recording,
        with the same credits, as an earlier file of the selection: it went
        up once, with that file. */
    const juce::StringArray& getSameRecordingNotes() const noexcept { return sameRecordingNotes; }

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

    /** The files of the last run that an earlier upload may have published
        without an answer, and that the look-up did not find: nothing of the
        run was sent, and none of them goes up as new until the user says so
        (confirmNewUploads). */
    const juce::StringArray& getFilesToConfirm() const noexcept { return filesToConfirm; }

    /** The user has looked for these files' recordings and wants them sent
        as new, whatever an earlier upload may have left; holds until the
        next configuration of the files. */
    void confirmNewUploads (const juce::StringArray& fullPaths) { confirmedNew = fullPaths; }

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

    /** What makes a file a recording: it is the recording that went up
        with the same title and, where both have an ISRC, the same ISRC, or
        else the same artist and release. All trimmed. */
    struct Identity
    {
        juce::String title;
        juce::String artist;
        juce::String isrc;
        juce::String release;
        juce::String releaseArtist;
    };

    /** How a remembered file was settled. */
    enum class Settled { known, isNew, failed };

    void uploadBatch();
    void showFileUnderWay (int index);
    void takeUserOfThisRun();
    bool readAllFiles (juce::Array<Recording>& records);
    bool settleSelection (const juce::Array<Recording>& records);
    int earlierFileOfTheSameRecording (int fileIndex) const;
    int rememberedEntryFor (int fileIndex) const;
    Settled settleRememberedFile (int entryIndex, int fileIndex, juce::StringArray& refusals);
    bool settleNewFile (int fileIndex, juce::StringArray& refusals);
    void adoptPublishedRecording (int fileIndex, const RecordingDetails& entry, const juce::Array<Album>& albums);
    void noteWhatGoesUp (SentFile& sent, int fileIndex) const;
    int findWhatTheRequestMade (int entryIndex, const PublishedEntries& entries, juce::StringArray& doubtful) const;
    void noteOptionsOnTheService (const SentFile& sent, const RecordingDetails& entry);
    void requestBatchId();

    bool uploadFile (int fileIndex, const Recording& recording);
    bool ensureRecording (SentFile& sent, int fileIndex, const Recording& recording);
    const PublishedEntries* lookUp (const juce::String& title, juce::var& error);
    static int indexOfRecording (const PublishedEntries& entries, const juce::String& hashid);
    static bool isOfTitle (const RecordingDetails& entry, const juce::String& title);
    static juce::String doubtfulMessage (const juce::String& path, const juce::StringArray& entries);
    static juce::String entryName (const juce::String& title, const juce::String& artist, const juce::String& release);
    static juce::String nameOf (const Identity& identity);
    static juce::String nameOf (const RecordingDetails& entry, const juce::Array<Album>& albums);
    static Identity identityOf (const Recording& recording);
    static Identity identityOf (const SentFile& sent);
    static bool isSameRecording (const Identity& a, const Identity& b, bool releaseUnknown = false);
    static bool standsFor (const RecordingDetails& entry, const juce::Array<Album>& albums, const Identity& identity);
    static bool sameText (const juce::String& a, const juce::String& b);
    static bool sameIsrc (const juce::String& a, const juce::String& b);
    bool isClaimedByAnotherEntry (const juce::String& hashid, int entryIndex) const;
    static juce::var replyForPublishedEntry (const RecordingDetails& entry, const juce::Array<Album>& albums);
    static juce::var keptPartsOf (const juce::var& recordingReply);
    bool isWhole (const SentFile& sent, const juce::String& path) const;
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
    juce::StringArray sameRecordingNotes;
    juce::StringArray partlySent;           // files whose recording stands, or may, but that are not whole
    juce::StringArray filesToConfirm;
    juce::StringArray confirmedNew;

    // Per file of the run: what it is, its credits, the entry of the record
    // that answers for it (-1 until one does), and the earlier file of the
    // selection that holds the same recording (-1 for none).
    juce::Array<Identity> identities;
    juce::StringArray digests;
    juce::Array<int> entryOfFile;
    juce::Array<int> copyOfFile;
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
    juce::String serverMessage;

    std::unique_ptr<ApiWrapper> api;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UploadThread)
};
