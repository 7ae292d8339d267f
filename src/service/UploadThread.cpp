#include "service/UploadThread.h"

#include "documents/RinReader.h"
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

    juce::String releaseName (const juce::String& title, const juce::String& artist)
    {
        return artist.isEmpty() ? title.quoted() : title.quoted() + " by " + artist.quoted();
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

    for (const auto& row : rinRows)
        if (! row.images.isEmpty())
            recordingImages.add ({ row.images.getReference (0).first,
                                   row.images.getReference (0).second,
                                   row.filePath });
}

void UploadThread::setAlbumImages (const juce::Array<UploadRow>& releaseRows)
{
    releaseImages.clearQuick();

    for (const auto& row : releaseRows)
        if (! row.images.isEmpty())
            releaseImages.add ({ row.images, row.shownText, row.releaseArtist });
}

void UploadThread::setAttributions (const juce::Array<StringTriple>& attributions)
{
    imageAttributions = attributions;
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

    // What the service created belongs to this run only: a retry after a
    // failure must not link to the entries of the failed run.
    uploadedReleases.clearQuick();
    participantIds.clear();
    publishedFiles.clearQuick();
    unsentParts.clearQuick();
    coveredReleaseRows.clearQuick();

    juce::Array<Recording> records;

    if (! readAllFiles (records))
        return;

    requestBatchId();

    for (int i = 0; i < rinFiles.size(); ++i)
    {
        SentFile sent;

        if (! uploadFile (rinFiles[i], records.getReference (i), sent))
            return;

        // A cover that fails is kept as missing from the release's last
        // file, which then stays to be completed by the next run.
        if (! uploadDueCovers (records, i))
        {
            sentFiles.add (sent);
            return;
        }

        publishedFiles.add (rinFiles[i]);
    }

    // Without a file nothing was sent, and that is no success either.
    if (status != 200)
        return failWithReply ({});

    if (const auto unmatched = releaseRowsWithoutUpload(); ! unmatched.isEmpty())
        return failWithMessage (unsentCoverMessage (unmatched));

    clearLists();
    notifyOwner();
}

bool UploadThread::readAllFiles (juce::Array<Recording>& records)
{
    // A file that cannot be read gives an empty record, which must never be
    // published in place of the user's credits. It is found before the first
    // request, so nothing of the selection goes up.
    for (const auto& path : rinFiles)
    {
        auto recording = readRinFile (juce::File (path));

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

bool UploadThread::uploadFile (const juce::String& path, const Recording& recording, SentFile& sent)
{
    sent = takeSentFile (path);
    const auto fileName = juce::File (path).getFileName().quoted();

    // A recording that the service created in an earlier run is not sent
    // again, which would publish it twice: only what it lacks goes up.
    if (sent.recordingReply.isVoid())
    {
        juce::var recordingReply;

        // Without its reply the recording's RIN file and image cannot follow it.
        if (JsonReply::parse (uploadRecording (recording), recordingReply).failed())
            status = 0;

        learnParticipantIds (recordingReply);

        if (status != 200)
        {
            failWithReply (recordingReply);
            return false;
        }

        sent.recordingReply = recordingReply;
    }
    else
    {
        learnParticipantIds (sent.recordingReply);
        status = 200;
    }

    const auto hashid = getStringProperty (sent.recordingReply, "hashid");
    const auto id = getStringProperty (sent.recordingReply, "id");

    if (! sent.rinSent)
    {
        status = notSent;
        const auto rinReply = JsonReply::parse (api->sendRin (path, "recording", id, &status));

        if (status != 200)
        {
            sentFiles.add (sent);
            unsentParts.add (fileName + " was published without its RIN file.");
            failWithReply (rinReply);
            return false;
        }

        sent.rinSent = true;
    }

    rememberRelease (releaseSentWith (recording), sent.recordingReply);
    pruneRecordingImages();

    if (! sent.imageSent)
    {
        const auto imageReply = JsonReply::parse (uploadRecordingImage (path, hashid));

        if (status != 200)
        {
            sentFiles.add (sent);
            unsentParts.add (fileName + " was published without its image.");
            failWithReply (imageReply);
            return false;
        }

        sent.imageSent = true;
    }

    return true;
}

UploadThread::SentFile UploadThread::takeSentFile (const juce::String& path)
{
    for (int i = 0; i < sentFiles.size(); ++i)
        if (sentFiles.getReference (i).path == path)
            return sentFiles.removeAndReturn (i);

    return { path, {}, false, false };
}

bool UploadThread::uploadDueCovers (const juce::Array<Recording>& records, int uploadedIndex)
{
    // A release's cover goes up once the last of its files in this run did,
    // so a failure later in the run leaves no release of a published file
    // without its cover, and a retry of the rest sends each cover once.
    for (int row = 0; row < releaseImages.size(); ++row)
    {
        const auto& releaseRow = releaseImages.getReference (row);

        if (releaseRow.pairs.isEmpty() || coveredReleaseRows.contains (row))
            continue;

        const auto* uploaded = findUploadedRelease (releaseRow);

        if (uploaded == nullptr)
            continue;

        auto moreToCome = false;

        for (int later = uploadedIndex + 1; later < records.size() && ! moreToCome; ++later)
        {
            const auto album = releaseSentWith (records.getReference (later));
            moreToCome = namesRelease (releaseRow.artist, releaseRow.title, album.artistName, album.albumTitle);
        }

        if (moreToCome)
            continue;

        coveredReleaseRows.add (row);
        const auto coverReply = JsonReply::parse (uploadReleaseCover (releaseRow, uploaded->third));

        if (status != 200)
        {
            unsentParts.add ("No image was sent for the release " + releaseName (uploaded->second, uploaded->first) + ".");
            failWithReply (coverReply);
            return false;
        }
    }

    return true;
}

bool UploadThread::namesRelease (const juce::String& rowArtist, const juce::String& rowTitle,
                                 const juce::String& artist, const juce::String& title)
{
    return rowTitle == title && (rowArtist.isEmpty() || rowArtist == artist);
}

juce::String UploadThread::uploadRecording (Recording recording)
{
    writeUploadOptions (recording.details);
    applyParticipantIds (recording);
    applyReleaseDescriptions (recording);

    const auto json = UploadJsonBuilder (recording).toJsonString();
    return ApiWrapper::sendJson ("surge/recordings", json, false, &status, batchId);
}

void UploadThread::writeUploadOptions (RecordingDetails& details) const
{
    details.setVerificationType (verification);
    details.setIsPublic (publicFlag);
    details.setIsSearchable (publicFlag);
    details.setIsViewable (publicFlag);
    details.setIsLocked (lockFlag);
    details.setEmails (emails);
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
        for (const auto& image : release.pairs)
            releaseImagePaths.add (image.first);

    recordingImages.removeIf ([&releaseImagePaths] (const StringTriple& image)
    {
        return releaseImagePaths.contains (image.first);
    });
}

juce::String UploadThread::uploadRecordingImage (const juce::String& rinPath, const juce::String& recordingHashid)
{
    for (const auto& image : recordingImages)
    {
        if (image.third != rinPath)
            continue;

        status = notSent;
        return api->sendImage (image.first, "recording", recordingHashid, image.second,
                               attributionFor (image.first), &status);
    }

    return {};
}

juce::String UploadThread::uploadReleaseCover (const UploadFieldList& releaseRow, const juce::String& releaseHashid)
{
    // The row's first image is the release's cover.
    const auto& cover = releaseRow.pairs.getReference (0);
    status = notSent;
    return api->sendImage (cover.first, "album", releaseHashid, cover.second, attributionFor (cover.first), &status);
}

const StringTriple* UploadThread::findUploadedRelease (const UploadFieldList& releaseRow) const
{
    for (const auto& uploaded : uploadedReleases)
        if (namesRelease (releaseRow.artist, releaseRow.title, uploaded.first, uploaded.second))
            return &uploaded;

    return nullptr;
}

juce::StringArray UploadThread::releaseRowsWithoutUpload() const
{
    juce::StringArray releases;

    for (const auto& release : releaseImages)
        if (! release.pairs.isEmpty() && findUploadedRelease (release) == nullptr)
            releases.addIfNotAlreadyThere (releaseName (release.title, release.artist));

    return releases;
}

juce::String UploadThread::unsentCoverMessage (const juce::StringArray& releases)
{
    return "The recordings were published, but no image was sent for the release "
           + releases.joinIntoString (", ")
           + ": none of the uploaded files belongs to a release of that title and artist.";
}

StringTriple UploadThread::attributionFor (const juce::String& imagePath) const
{
    StringTriple found;

    for (const auto& attribution : imageAttributions)
        if (attribution.first == imagePath)
            found = attribution;

    return found;
}

void UploadThread::failWithReply (const juce::var& reply)
{
    failed = true;
    serverError = isServerErrorStatus (status);
    serverMessage = getStringProperty (reply, "message");
    notifyOwner();
}

void UploadThread::failWithMessage (const juce::String& message)
{
    failed = true;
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
}

void UploadThread::clearLists()
{
    sentFiles.clearQuick();
    rinFiles.clearQuick();
    recordingImages.clearQuick();
    releaseImages.clearQuick();
    uploadedReleases.clearQuick();
    releaseDescriptions.clearQuick();
    imageAttributions.clearQuick();
    participantIds.clear();
}
