#include "service/UploadThread.h"

#include "documents/RinReader.h"
#include "service/UserSession.h"
#include "service/ApiWrapper.h"
#include "service/JsonReply.h"
#include "service/ServiceReplies.h"
#include "service/UploadJsonBuilder.h"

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

    requestBatchId();
    pruneRecordingImages();

    for (int i = 0; i < rinFiles.size(); ++i)
    {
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

void UploadThread::takeUserOfThisRun()
{
    // What went up belongs to the user it went up for: another user's
    // session never inherits it, even if the log-out did not say so.
    userId = UserSession::getInstance().getCredentials().id;

    if (userId == sentFor)
        return;

    sentFiles.clearQuick();
    sentCovers.clearQuick();
    sentFor = userId;
}

bool UploadThread::readAllFiles (juce::Array<Recording>& records)
{
    // A file that cannot be read gives an empty record, which must never be
    // published in place of the user's credits. It is found before the first
    // request, so nothing of the selection goes up. The page named every
    // file it could not read when they were selected: no alert here.
    for (const auto& path : rinFiles)
    {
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
    auto& sent = sentFiles.getReference (sentFileIndex (path));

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
    }

    return true;
}

bool UploadThread::ensureRecording (SentFile& sent, const Recording& recording)
{
    // A recording that may have gone up without an answer is looked for
    // before it is sent again, which would publish it twice.
    if (sent.recordingReply.isVoid() && sent.mayBePublished && ! lookUpPublishedRecording (sent, recording))
        return false;

    if (! sent.recordingReply.isVoid())
    {
        learnParticipantIds (sent.recordingReply);
        return true;
    }

    const auto json = recordingJson (recording);

    // From the moment it is sent until the service answers, the recording
    // may exist: a cancel or a dropped line leaves it so.
    sent.mayBePublished = true;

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
        failWithReply (reply);
        return false;
    }

    sent.recordingReply = reply;
    return true;
}

bool UploadThread::lookUpPublishedRecording (SentFile& sent, const Recording& recording)
{
    const auto& details = recording.details;

    status = notSent;
    juce::var reply;
    const auto replyText = ApiWrapper::getFromModel ("recordings", userId, true, details.title.trim(), &status);

    if (JsonReply::parse (replyText, reply).failed())
        status = 0;

    if (status != 200)
    {
        unsentParts.add (quotedName (sent.path) + " may have been published, and it could not be looked for among "
                         "your published recordings, so it was not sent again.");
        failWithReply (reply);
        return false;
    }

    // The newest recording of the same title, artist and ISRC that no other
    // file of this user's uploads stands for is the one that went up.
    const auto entries = recordingsFromJson (reply);
    const Recording* newest = nullptr;

    for (const auto& entry : entries)
    {
        const auto& found = entry.details;

        if (found.title != details.title.trim() || found.artistName != details.artistName.trim()
            || found.isrc != details.isrc.trim() || found.hashid.isEmpty()
            || isClaimedByAnotherFile (found.hashid, sent.path))
            continue;

        if (newest == nullptr || found.id.getLargeIntValue() >= newest->details.id.getLargeIntValue())
            newest = &entry;
    }

    if (newest != nullptr)
        sent.recordingReply = replyForPublishedEntry (*newest);

    sent.mayBePublished = false;
    return true;
}

bool UploadThread::isClaimedByAnotherFile (const juce::String& hashid, const juce::String& path) const
{
    for (const auto& other : sentFiles)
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

int UploadThread::sentFileIndex (const juce::String& path)
{
    for (int i = 0; i < sentFiles.size(); ++i)
        if (sentFiles.getReference (i).path == path)
            return i;

    sentFiles.add ({ path, {}, false, false, {} });
    return sentFiles.size() - 1;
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
        const std::pair<juce::String, juce::String> sentCover { uploaded->third, cover.path };

        if (sentCovers.contains (sentCover))
            continue;

        const auto coverReply = JsonReply::parse (sendImage (cover, "album", uploaded->third));

        if (status != 200)
        {
            unsentParts.add ("No image was sent for the release " + releaseName (uploaded->second, uploaded->first) + ".");
            failWithReply (coverReply);
            return false;
        }

        sentCovers.add (sentCover);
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

juce::String UploadThread::recordingJson (Recording recording) const
{
    writeUploadOptions (recording);
    applyParticipantIds (recording);
    applyReleaseDescriptions (recording);

    return UploadJsonBuilder (recording).toJsonString();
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
    sentFiles.clearQuick();
    sentCovers.clearQuick();
    sentFor = {};
}

void UploadThread::forgetFilesOfThisRun()
{
    // A successful run completed its files; what other selections left
    // half published stays remembered until the user logs out.
    sentFiles.removeIf ([this] (const SentFile& sent) { return rinFiles.contains (sent.path); });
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
