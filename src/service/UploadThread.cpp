#include "service/UploadThread.h"

#include "documents/RinReader.h"
#include "service/UserSession.h"
#include "service/ApiWrapper.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"
#include "service/UploadJsonBuilder.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
    // A multipart post that never completes leaves the status untouched, so
    // every post starts from this value and cannot pass as the previous 200.
    constexpr int notSent = 304;

    bool isServerErrorStatus (int status)
    {
        return status == 400 || status == 500;
    }

    const juce::String noFilesMessage ("No RIN file was selected, so nothing was uploaded.");
    const juce::String stoppedMessage ("The upload was stopped.");

    juce::String quotedName (const juce::String& path)
    {
        return juce::File (path).getFileName().quoted();
    }

    juce::String releaseName (const juce::String& title, const juce::String& artist)
    {
        return title.quoted() + (artist.isEmpty() ? juce::String (" (no artist)") : " by " + artist.quoted());
    }
}

//==============================================================================
UploadThread::UploadThread (juce::AsyncUpdater* ownerToNotify)
    : ProgressWindowThread ("Uploading", true),
      owner (ownerToNotify),
      api (std::make_unique<ApiWrapper>())
{
}

UploadThread::~UploadThread()
{
    // Every request gives up on its own when the thread is asked to exit, and
    // has its own time limits, so this wait ends without killing the thread.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

//==============================================================================
void UploadThread::setRinFiles (const juce::StringArray& fullPaths)
{
    rinFiles = fullPaths;
}

void UploadThread::setRecordingImages (const juce::Array<UploadRow>& rinRows)
{
    recordingImages.clearQuick();

    // A recording has one image: the row's first.
    for (auto row : rinRows)
    {
        if (row.images.isEmpty())
            continue;

        row.images.removeRange (1, row.images.size() - 1);
        recordingImages.add (row);
    }
}

void UploadThread::setAlbumImages (const juce::Array<UploadRow>& releaseRows)
{
    releaseImages.clearQuick();

    for (const auto& row : releaseRows)
        if (! row.images.isEmpty())
            releaseImages.add (row);
}

void UploadThread::setReleaseDescriptions (const juce::Array<StringTriple>& descriptions)
{
    releaseDescriptions = descriptions;
}

void UploadThread::setVerification (const juce::String& verificationJson) { verification = verificationJson; }
void UploadThread::setPublicFlag (const juce::String& flag)               { publicFlag = flag; }
void UploadThread::setLockFlag (const juce::String& flag)                 { lockFlag = flag; }
void UploadThread::setEmails (const juce::String& emailsJson)             { emails = emailsJson; }

//==============================================================================
void UploadThread::run()
{
    setProgress (-1.0);
    failed = false;
    failedStatus = 0;
    serverMessage = {};
    historyProblem = {};

    try
    {
        uploadBatch();
    }
    catch (const std::exception& e)
    {
        failWithMessage (e.what());
    }
    catch (...)
    {
        failWithMessage ("The upload stopped on an unexpected error.");
    }
}

void UploadThread::uploadBatch()
{
    status = notSent;

    // What the service created for this batch links only this run's files:
    // a retry after a failure must not refer to participants it never saw.
    uploadedReleases.clearQuick();
    participantIds.clear();
    publishedFiles.clearQuick();
    alreadyPublishedFiles.clearQuick();
    unsentParts.clearQuick();
    coveredReleaseRows.clearQuick();

    takeUserOfThisRun();

    juce::Array<Recording> records;

    if (! readAllFiles (records))
        return;

    // What earlier runs left unsettled is settled before anything is sent.
    if (! settleEarlierUploads (records))
        return;

    requestBatchId();
    pruneRecordingImages();

    for (int i = 0; i < rinFiles.size(); ++i)
    {
        // Between two files nothing is under way: a stop ends the run here.
        if (threadShouldExit())
            return failWithMessage (stoppedMessage);

        showFileUnderWay (i);

        if (! uploadFile (rinFiles[i], records.getReference (i)))
            return;

        // A cover that fails stays to be sent by the next run, which finds
        // the release's last file whole and sends only the cover.
        if (! uploadDueCovers (records, i))
            return;

        publishedFiles.add (rinFiles[i]);
    }

    // Without a file nothing was sent, and that is no success either.
    if (rinFiles.isEmpty())
        return failWithMessage (noFilesMessage);

    if (const auto unmatched = releaseRowsWithoutUpload(); ! unmatched.isEmpty())
        return failWithMessage (unsentCoverMessage (unmatched));

    forgetFilesOfThisRun();
    clearLists();
    notifyOwner();
}

void UploadThread::showFileUnderWay (int index)
{
    // A label's album takes a while: the window says how far it has come.
    setStatusMessage ("Uploading file " + juce::String (index + 1) + " of " + juce::String (rinFiles.size())
                      + ": " + quotedName (rinFiles[index]));
}

void UploadThread::takeUserOfThisRun()
{
    // What went up belongs to the user it went up for: another user's
    // session never inherits it, even if the log-out did not say so.
    userId = UserSession::getInstance().getCredentials().id;

    if (userId == sentFor)
        return;

    sentFor = userId;

    if (const auto loaded = UploadHistory::load (userId, history); loaded.failed())
        historyProblem = loaded.getErrorMessage() + " Files it named are sent as new.";
}

bool UploadThread::readAllFiles (juce::Array<Recording>& records)
{
    // A file that cannot be read gives an empty record, which must never be
    // published in place of the user's credits. It is found before the first
    // request, so nothing of the selection goes up. The page named every
    // file it could not read when they were selected: no alert here.
    for (const auto& path : rinFiles)
    {
        // A label's album is many files of up to 16 MiB each.
        if (threadShouldExit())
        {
            failWithMessage (stoppedMessage);
            return false;
        }

        RinReadNotes notes;
        auto recording = readRinFileQuietly (juce::File (path), notes);

        if (recording.albums.isEmpty())
        {
            failWithMessage ("Could not read the file " + path.quoted() + ". Nothing was uploaded.");
            return false;
        }

        records.add (std::move (recording));
    }

    return true;
}

bool UploadThread::settleEarlierUploads (const juce::Array<Recording>& records)
{
    juce::StringArray changed;

    for (int i = 0; i < rinFiles.size(); ++i)
    {
        const auto index = sentFileIndex (rinFiles[i]);

        if (index < 0)
            continue;

        auto& sent = history.files.getReference (index);

        // A recording that may have gone up without an answer is looked for
        // before anything else, from whatever run, page or session.
        const auto lookedUp = sent.recordingReply.isVoid() && sent.mayBePublished;

        if (lookedUp && ! lookUpPublishedRecording (sent))
            return false;

        if (sent.recordingReply.isVoid() || sent.digest.isEmpty() || sent.digest == digestOf (records.getReference (i)))
            continue;

        // The file would send other details than its recording holds. Once
        // the user has deleted that recording, the file is new again.
        auto published = true;

        if (! lookedUp && ! isStillPublished (sent, published))
            return false;

        if (! published)
        {
            sent = { sent.path };
            continue;
        }

        changed.add (changedFileMessage (sent));
    }

    saveHistory();

    if (changed.isEmpty())
        return true;

    failWithMessage (changed.joinIntoString ("\n\n") + "\n\nNothing was uploaded.");
    return false;
}

juce::String UploadThread::changedFileMessage (const SentFile& sent)
{
    const auto whole = sent.rinSent;

    return quotedName (sent.path) + " has changed since its recording went up as " + releaseName (sent.title, sent.artistName)
         + ": the service holds the earlier version, so nothing of the file was sent. To publish the file as it is now, "
           "delete that recording on \"Published Credits\" and upload the file again; or restore the file as it was"
         + (whole ? juce::String (".") : juce::String (" and upload it again to send what it lacks."));
}

void UploadThread::requestBatchId()
{
    // The status is not looked at: without a number the uploads simply go
    // out without the batch header.
    const auto reply = JsonReply::parse (ApiWrapper::getFromModel ("batch", {}, false, {}, nullptr));
    batchId = JsonReply::decimal (getStringProperty (reply, "batch_id"));
}

//==============================================================================
bool UploadThread::uploadFile (const juce::String& path, const Recording& recording)
{
    auto& sent = sentFileFor (path);

    if (isWhole (sent, path))
        alreadyPublishedFiles.add (path);

    if (! ensureRecording (sent, recording))
        return false;

    const auto hashid = getStringProperty (sent.recordingReply, "hashid");
    const auto id = getStringProperty (sent.recordingReply, "id");

    if (! sent.rinSent)
    {
        status = notSent;
        const auto rinReply = JsonReply::parse (api->sendRin (path, "recording", id, &status));

        if (status != 200)
        {
            unsentParts.add (quotedName (path) + " was published without its RIN file.");
            failWithReply (rinReply);
            return false;
        }

        sent.rinSent = true;
        saveHistory();
    }

    rememberRelease (releaseSentWith (recording), sent.recordingReply);

    // An image goes up unless this very one already did.
    if (const auto* image = recordingImageFor (path); image != nullptr && image->path != sent.sentImage)
    {
        const auto imageReply = JsonReply::parse (sendImage (*image, "recording", hashid));

        if (status != 200)
        {
            unsentParts.add (quotedName (path) + " was published without its image.");
            failWithReply (imageReply);
            return false;
        }

        sent.sentImage = image->path;
        saveHistory();
    }

    return true;
}

bool UploadThread::ensureRecording (SentFile& sent, const Recording& recording)
{
    if (! sent.recordingReply.isVoid())
    {
        learnParticipantIds (sent.recordingReply);
        return true;
    }

    const auto json = recordingJson (recording);
    const auto& details = recording.details;

    // From the moment it is sent until the service answers, the recording
    // may exist: a cancel, a dropped line or the end of the program leaves it
    // so. That is on disk before the request goes.
    sent.mayBePublished = true;
    sent.digest = digestOf (recording);
    sent.title = details.title.trim();
    sent.artistName = details.artistName.trim();
    sent.isrc = details.isrc.trim();
    saveHistory();

    juce::var reply;
    const auto replyText = ApiWrapper::sendJson ("surge/recordings", json, false, &status, batchId);

    // An answer that cannot be read tells nothing of what the service did.
    if (JsonReply::parse (replyText, reply).failed())
        status = 0;

    learnParticipantIds (reply);

    if (status == 0)
    {
        unsentParts.add (quotedName (sent.path) + " may have been published: the upload ended before the service "
                         "answered for it. Before it is sent again, it is looked for among your published recordings.");
        failWithReply (reply);
        return false;
    }

    sent.mayBePublished = false;

    if (status != 200)
    {
        saveHistory();
        failWithReply (reply);
        return false;
    }

    sent.recordingReply = keptPartsOf (reply);
    saveHistory();
    return true;
}

bool UploadThread::findPublishedEntries (const SentFile& sent, juce::Array<Recording>& entries)
{
    status = notSent;
    juce::var reply;
    const auto replyText = ApiWrapper::getFromModel ("recordings", userId, true, sent.title, &status);

    if (JsonReply::parse (replyText, reply).failed())
        status = 0;

    if (status != 200)
    {
        unsentParts.add (quotedName (sent.path) + " may have been published, and it could not be looked for among "
                         "your published recordings, so it was not sent again.");
        failWithReply (reply);
        return false;
    }

    entries = recordingsFromJson (reply);
    return true;
}

bool UploadThread::lookUpPublishedRecording (SentFile& sent)
{
    juce::Array<Recording> entries;

    if (! findPublishedEntries (sent, entries))
        return false;

    // The newest recording of the title, artist and ISRC it went up with
    // that no other file of this user's uploads stands for is the one that
    // went up.
    const Recording* newest = nullptr;

    for (const auto& entry : entries)
    {
        const auto& found = entry.details;

        if (found.title != sent.title || found.artistName != sent.artistName
            || found.isrc != sent.isrc || found.hashid.isEmpty()
            || isClaimedByAnotherFile (found.hashid, sent.path))
            continue;

        if (newest == nullptr || found.id.getLargeIntValue() >= newest->details.id.getLargeIntValue())
            newest = &entry;
    }

    if (newest != nullptr)
        sent.recordingReply = replyForPublishedEntry (*newest);

    sent.mayBePublished = false;
    saveHistory();
    return true;
}

bool UploadThread::isStillPublished (const SentFile& sent, bool& published)
{
    juce::Array<Recording> entries;

    if (! findPublishedEntries (sent, entries))
        return false;

    const auto hashid = getStringProperty (sent.recordingReply, "hashid");
    published = false;

    for (const auto& entry : entries)
        published = published || entry.details.hashid == hashid;

    return true;
}

bool UploadThread::isClaimedByAnotherFile (const juce::String& hashid, const juce::String& path) const
{
    for (const auto& other : history.files)
        if (other.path != path && getStringProperty (other.recordingReply, "hashid") == hashid)
            return true;

    return false;
}

juce::var UploadThread::replyForPublishedEntry (const Recording& entry)
{
    // What the upload reply would have said of it: its ids, its artist and
    // its releases.
    juce::Array<juce::var> albums;

    for (const auto& album : entry.albums)
    {
        auto object = std::make_unique<juce::DynamicObject>();
        object->setProperty ("hashid", album.hashid);
        object->setProperty ("album_title", album.albumTitle);
        albums.add (object.release());
    }

    auto reply = std::make_unique<juce::DynamicObject>();
    reply->setProperty ("id", entry.details.id);
    reply->setProperty ("hashid", entry.details.hashid);
    reply->setProperty ("artist_name", entry.details.artistName);
    reply->setProperty ("albums", albums);
    return reply.release();
}

bool UploadThread::isWhole (const SentFile& sent, const juce::String& path) const
{
    if (sent.recordingReply.isVoid() || ! sent.rinSent)
        return false;

    const auto* image = recordingImageFor (path);
    return image == nullptr || image->path == sent.sentImage;
}

juce::var UploadThread::keptPartsOf (const juce::var& recordingReply)
{
    // What the later requests read of it: its ids, its artist, its releases'
    // titles and hashids, and its participants' hashids.
    auto namedParts = [&recordingReply] (const char* arrayName, std::initializer_list<const char*> keys)
    {
        juce::Array<juce::var> kept;

        if (const auto* elements = recordingReply.getProperty (arrayName, {}).getArray())
        {
            for (const auto& element : *elements)
            {
                auto object = std::make_unique<juce::DynamicObject>();

                for (const auto* key : keys)
                    object->setProperty (key, getStringProperty (element, key));

                kept.add (object.release());
            }
        }

        return kept;
    };

    auto kept = std::make_unique<juce::DynamicObject>();

    for (const auto* key : { "id", "hashid", "artist_name" })
        kept->setProperty (key, getStringProperty (recordingReply, key));

    kept->setProperty ("albums", namedParts ("albums", { "hashid", "album_title" }));
    kept->setProperty ("professionals", namedParts ("professionals", { "name", "hashid" }));
    return kept.release();
}

int UploadThread::sentFileIndex (const juce::String& path) const
{
    for (int i = 0; i < history.files.size(); ++i)
        if (history.files.getReference (i).path == path)
            return i;

    return -1;
}

UploadThread::SentFile& UploadThread::sentFileFor (const juce::String& path)
{
    const auto index = sentFileIndex (path);

    if (index >= 0)
        return history.files.getReference (index);

    history.files.add ({ path });
    return history.files.getReference (history.files.size() - 1);
}

void UploadThread::saveHistory()
{
    // Files that the service holds nothing of are left out of the record;
    // they stay in memory, where a reference to them may be held.
    if (const auto saved = history.save (sentFor); saved.failed() && historyProblem.isEmpty())
        historyProblem = saved.getErrorMessage();
}

//==============================================================================
bool UploadThread::uploadDueCovers (const juce::Array<Recording>& records, int uploadedIndex)
{
    // A release's cover goes up once the last of its files in this run did,
    // so a failure later in the run leaves no release of a published file
    // without its cover, and a retry of the rest sends each cover once.
    for (int row = 0; row < releaseImages.size(); ++row)
    {
        const auto& releaseRow = releaseImages.getReference (row);

        if (coveredReleaseRows.contains (row))
            continue;

        const auto* uploaded = findUploadedRelease (releaseRow);

        if (uploaded == nullptr)
            continue;

        auto moreToCome = false;

        for (int later = uploadedIndex + 1; later < records.size() && ! moreToCome; ++later)
        {
            const auto album = releaseSentWith (records.getReference (later));
            moreToCome = namesRelease (releaseRow.releaseArtist, releaseRow.releaseTitle, album.artistName, album.albumTitle);
        }

        if (moreToCome)
            continue;

        coveredReleaseRows.add (row);

        // The row's first image is the release's cover; one that went up to
        // this release before is not sent again.
        const auto& cover = releaseRow.images.getReference (0);
        const UploadHistory::SentCover sentCover { uploaded->third, cover.path };

        if (history.covers.contains (sentCover))
            continue;

        const auto coverReply = JsonReply::parse (sendImage (cover, "album", uploaded->third));

        if (status != 200)
        {
            unsentParts.add ("No image was sent for the release " + releaseName (uploaded->second, uploaded->first) + ".");
            failWithReply (coverReply);
            return false;
        }

        history.covers.add (sentCover);
        saveHistory();
    }

    return true;
}

bool UploadThread::namesRelease (const juce::String& rowArtist, const juce::String& rowTitle,
                                 const juce::String& artist, const juce::String& title)
{
    // Both texts: a row without artist is another release than an artist's
    // release of the same title.
    return rowTitle == title && rowArtist == artist;
}

Recording UploadThread::preparedForUpload (Recording recording, bool withLearntIds) const
{
    writeUploadOptions (recording);

    if (withLearntIds)
        applyParticipantIds (recording);

    applyReleaseDescriptions (recording);
    return recording;
}

juce::String UploadThread::recordingJson (const Recording& recording) const
{
    return UploadJsonBuilder (preparedForUpload (recording, true)).toJsonString();
}

juce::String UploadThread::digestOf (const Recording& recording) const
{
    // What the file and the page's options send, without the ids that the
    // service gave this run's earlier files: those differ from run to run.
    const auto json = UploadJsonBuilder (preparedForUpload (recording, false)).toJsonString();
    return juce::SHA256 (json.toUTF8()).toHexString();
}

void UploadThread::writeUploadOptions (Recording& recording) const
{
    auto& details = recording.details;
    details.setVerificationType (verification);
    details.setIsPublic (publicFlag);
    details.setIsSearchable (publicFlag);
    details.setIsViewable (publicFlag);
    details.setIsLocked (lockFlag);
    details.setEmails (emails);

    // A private recording's releases are private too: "Make Private" keeps
    // them from the search engine and from view as well.
    for (auto& album : recording.albums)
    {
        album.isSearchable = publicFlag;
        album.isViewable = publicFlag;
    }
}

void UploadThread::applyParticipantIds (Recording& recording) const
{
    for (auto& participant : recording.participants)
        if (participantIds.containsKey (participant.name))
            participant.hashid = participantIds[participant.name];
}

void UploadThread::applyReleaseDescriptions (Recording& recording) const
{
    for (auto& album : recording.albums)
        for (const auto& description : releaseDescriptions)
            if (namesRelease (description.first, description.second, album.artistName, album.albumTitle))
                album.notes = description.third;
}

void UploadThread::learnParticipantIds (const juce::var& recordingReply)
{
    for (const auto& participant : professionalsFromReply (recordingReply))
        if (participant.name.isNotEmpty())
            participantIds.set (participant.name, participant.hashid);
}

Album UploadThread::releaseSentWith (const Recording& recording)
{
    // The service makes a release only of an album with a title, so the
    // first of those is the one its reply names first.
    for (const auto& album : recording.albums)
        if (album.albumTitle.isNotEmpty())
            return album;

    return {};
}

void UploadThread::rememberRelease (const Album& sent, const juce::var& recordingReply)
{
    // The reply names the release by title and hashid only: its artist is
    // the one this worker sent with that title.
    const auto hashid = firstAlbumHashidFromReply (recordingReply);

    if (hashid.isNotEmpty() && sent.albumTitle.isNotEmpty())
        uploadedReleases.add ({ sent.artistName, sent.albumTitle, hashid });
}

void UploadThread::pruneRecordingImages()
{
    // An image chosen for a recording and for a release goes up only as a
    // release cover.
    juce::StringArray releaseImagePaths;

    for (const auto& release : releaseImages)
        for (const auto& image : release.images)
            releaseImagePaths.add (image.path);

    recordingImages.removeIf ([&releaseImagePaths] (const UploadRow& row)
    {
        return releaseImagePaths.contains (row.images.getReference (0).path);
    });
}

const UploadImage* UploadThread::recordingImageFor (const juce::String& rinPath) const
{
    for (const auto& row : recordingImages)
        if (row.filePath == rinPath)
            return &row.images.getReference (0);

    return nullptr;
}

juce::String UploadThread::sendImage (const UploadImage& image, const juce::String& partName, const juce::String& ownerHashid)
{
    status = notSent;
    return api->sendImage (image.path, partName, ownerHashid, image.pathHash,
                           { {}, image.attribution, image.attributionLink }, &status);
}

const StringTriple* UploadThread::findUploadedRelease (const UploadRow& releaseRow) const
{
    for (const auto& uploaded : uploadedReleases)
        if (namesRelease (releaseRow.releaseArtist, releaseRow.releaseTitle, uploaded.first, uploaded.second))
            return &uploaded;

    return nullptr;
}

juce::StringArray UploadThread::releaseRowsWithoutUpload() const
{
    juce::StringArray releases;

    for (const auto& release : releaseImages)
        if (findUploadedRelease (release) == nullptr)
            releases.addIfNotAlreadyThere (releaseName (release.releaseTitle, release.releaseArtist));

    return releases;
}

juce::String UploadThread::unsentCoverMessage (const juce::StringArray& releases)
{
    return "The recordings were published, but no image was sent for the release "
           + releases.joinIntoString (", ")
           + ": none of the uploaded files belongs to a release of that title and artist.";
}

//==============================================================================
void UploadThread::failWithReply (const juce::var& reply)
{
    failed = true;
    failedStatus = status == notSent ? 0 : status;
    serverError = isServerErrorStatus (status);
    serverMessage = getStringProperty (reply, "message");
    notifyOwner();
}

void UploadThread::failWithMessage (const juce::String& message)
{
    failed = true;
    failedStatus = 0;
    serverError = false;
    serverMessage = message;
    notifyOwner();
}

void UploadThread::notifyOwner()
{
    noteRunEnded (! failed);

    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}

void UploadThread::forgetSentFiles()
{
    history = {};
    sentFor = {};
}

void UploadThread::forgetFilesOfThisRun()
{
    // A successful run completed its files; what other selections left
    // half published stays remembered.
    history.files.removeIf ([this] (const SentFile& sent) { return sent.isEmpty() || rinFiles.contains (sent.path); });
    saveHistory();
}

void UploadThread::clearLists()
{
    rinFiles.clearQuick();
    recordingImages.clearQuick();
    releaseImages.clearQuick();
    uploadedReleases.clearQuick();
    releaseDescriptions.clearQuick();
    participantIds.clear();
}
