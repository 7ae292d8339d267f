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

    requestBatchId();

    for (const auto& path : rinFiles)
        if (! uploadFile (path))
            return;

    const auto coverReply = JsonReply::parse (uploadReleaseCover());

    if (status == 200)
        if (const auto unmatched = releaseRowsWithoutUpload(); ! unmatched.isEmpty())
            return failWithMessage (unsentCoverMessage (unmatched));

    recordStatus (coverReply);
}

void UploadThread::requestBatchId()
{
    // The status is not looked at: without a number the uploads simply go
    // out without the batch header.
    const auto reply = JsonReply::parse (ApiWrapper::getFromModel ("batch", {}, false, {}, nullptr));
    batchId = JsonReply::decimal (getStringProperty (reply, "batch_id"));
}

bool UploadThread::uploadFile (const juce::String& path)
{
    auto recording = readRinFile (juce::File (path));

    // A file that cannot be read gives an empty record, which must never be
    // published in place of the user's credits.
    if (recording.albums.isEmpty())
    {
        failWithMessage ("Could not read the file " + path.quoted() + ". Nothing of it was uploaded.");
        return false;
    }

    const auto release = releaseSentWith (recording);
    const auto recordingReply = JsonReply::parse (uploadRecording (std::move (recording)));
    learnParticipantIds (recordingReply);

    if (status != 200)
    {
        failWithReply (recordingReply);
        return false;
    }

    const auto hashid = getStringProperty (recordingReply, "hashid");
    const auto id = getStringProperty (recordingReply, "id");

    status = notSent;
    const auto rinReply = JsonReply::parse (api->sendRin (path, "recording", id, &status));

    if (status != 200)
    {
        failWithReply (rinReply);
        return false;
    }

    rememberRelease (release, recordingReply);
    pruneRecordingImages();

    const auto imageReply = JsonReply::parse (uploadRecordingImage (path, hashid));

    if (status != 200)
    {
        failWithReply (imageReply);
        return false;
    }

    return true;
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
            if (description.second == album.albumTitle && description.first == album.artistName)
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

juce::String UploadThread::uploadReleaseCover()
{
    for (const auto& release : releaseImages)
    {
        if (release.pairs.isEmpty())
            continue;

        for (const auto& uploaded : uploadedReleases)
        {
            if (uploaded.second != release.title || uploaded.first != release.artist)
                continue;

            const auto& cover = release.pairs.getReference (0);
            status = notSent;
            return api->sendImage (cover.first, "album", uploaded.third, cover.second,
                                   attributionFor (cover.first), &status);
        }
    }

    return {};
}

bool UploadThread::wasUploaded (const UploadFieldList& releaseRow) const
{
    for (const auto& uploaded : uploadedReleases)
        if (uploaded.second == releaseRow.title && uploaded.first == releaseRow.artist)
            return true;

    return false;
}

juce::StringArray UploadThread::releaseRowsWithoutUpload() const
{
    juce::StringArray releases;

    for (const auto& release : releaseImages)
        if (! release.pairs.isEmpty() && ! wasUploaded (release))
            releases.addIfNotAlreadyThere (release.title.quoted() + " by " + release.artist.quoted());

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

void UploadThread::recordStatus (const juce::var& coverReply)
{
    if (status != 200)
    {
        // No file was uploaded, or the cover did not go up.
        failWithReply (coverReply);
        return;
    }

    clearLists();
    notifyOwner();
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
    if (owner != nullptr)
        owner->triggerAsyncUpdate();
}

void UploadThread::clearLists()
{
    rinFiles.clearQuick();
    recordingImages.clearQuick();
    releaseImages.clearQuick();
    uploadedReleases.clearQuick();
    releaseDescriptions.clearQuick();
    imageAttributions.clearQuick();
    participantIds.clear();
}
