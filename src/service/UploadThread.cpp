#include "service/UploadThread.h"

#include "model/WorkerStop.h"
#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "service/UserSession.h"
#include "service/ApiWrapper.h"
#include "service/EntryListReader.h"
#include "service/JsonReply.h"
#include "service/PublishedRinFile.h"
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

    /** A file that the service holds nothing of. */
    UploadHistory::SentFile newFile (const juce::String& path)
    {
        UploadHistory::SentFile file;
        file.path = path;
        return file;
    }

    juce::String releaseName (const juce::String& title, const juce::String& artist)
    {
        return title.quoted() + (artist.isEmpty() ? juce::String (" (no artist)") : " by " + artist.quoted());
    }
}

//==============================================================================
UploadThread::UploadThread (juce::AsyncUpdater* ownerToNotify)
    : ProgressReportingThread ("Upload"),
      owner (ownerToNotify),
      api (std::make_unique<ApiWrapper>())
{
}

UploadThread::~UploadThread()
{
    WorkerStop::stop (*this);
}

//==============================================================================
void UploadThread::setRinFiles (const juce::StringArray& fullPaths)
{
    rinFiles = fullPaths;
    confirmedNew.clearQuick();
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

void UploadThread::setReleaseDescriptions (const juce::Array<ReleaseDescription>& descriptions)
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
    alreadyPublished.clearQuick();
    unsentParts.clearQuick();
    optionNotes.clearQuick();
    sameRecordingNotes.clearQuick();
    partlySent.clearQuick();
    coveredReleaseRows.clearQuick();
    lookUps.clear();
    standingBefore.clear();
    sentAnything = false;

    takeUserOfThisRun();

    juce::Array<Recording> records;

    if (! readAllFiles (records))
        return;

    // What the service holds of each file is known before anything is sent.
    if (! settleSelection (records))
        return;

    requestBatchId();
    pruneRecordingImages();

    for (int i = 0; i < rinFiles.size(); ++i)
    {
        // Between two files nothing is under way: a stop ends the run here.
        if (threadShouldExit())
            return failWithMessage (stoppedMessage);

        showFileUnderWay (i);

        // A second file of the same recording went up with the first.
        if (const auto original = copyOfFile[i]; original >= 0)
        {
            sameRecordingNotes.add (quotedName (rinFiles[i]) + " holds the same recording as " + quotedName (rinFiles[original])
                                    + ", and was sent once.");
            publishedFiles.add (rinFiles[i]);
            continue;
        }

        if (! uploadFile (i, records.getReference (i)))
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
        historyProblem = loaded.getErrorMessage();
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

bool UploadThread::settleSelection (const juce::Array<Recording>& records)
{
    juce::StringArray refusals;
    filesToConfirm.clearQuick();
    entryOfFile.clearQuick();
    copyOfFile.clearQuick();
    identities.clearQuick();
    digests.clearQuick();

    // What the service holds nothing of is nothing to remember.
    history.files.removeIf ([] (const SentFile& sent) { return sent.isEmpty(); });

    for (int i = 0; i < rinFiles.size(); ++i)
    {
        if (threadShouldExit())
        {
            failWithMessage (stoppedMessage);
            return false;
        }

        const auto& path = rinFiles[i];
        const auto& recording = records.getReference (i);
        setStatusMessage ("Looking for file " + juce::String (i + 1) + " of " + juce::String (rinFiles.size())
                          + " among your published recordings: " + quotedName (path));

        entryOfFile.add (-1);
        copyOfFile.add (-1);
        identities.add (identityOf (recording));
        digests.add (creditsDigestOf (recording));

        // Two files of the selection that hold one recording: it goes up once.
        if (const auto earlier = earlierFileOfTheSameRecording (i); earlier >= 0)
        {
            if (digests[earlier] == digests[i])
                copyOfFile.set (i, earlier);
            else
                refusals.add (quotedName (path) + " and " + quotedName (rinFiles[earlier]) + " hold the same recording, "
                              + nameOf (identities.getReference (i)) + ", with different credits: only one of them "
                              "can be published. Select the one to publish.");

            continue;
        }

        if (const auto remembered = rememberedEntryFor (i); remembered >= 0)
        {
            const auto settled = settleRememberedFile (remembered, i, refusals);

            if (settled == Settled::failed)
                return false;

            if (settled == Settled::known)
                continue;
        }

        if (! settleNewFile (i, refusals))
            return false;
    }

    saveHistory();

    if (! refusals.isEmpty())
    {
        failWithMessage (refusals.joinIntoString ("\n\n") + "\n\nNothing was uploaded.");
        return false;
    }

    if (! filesToConfirm.isEmpty())
    {
        juce::StringArray names;

        for (const auto& path : filesToConfirm)
            names.add (quotedName (path));

        failWithMessage (names.joinIntoString (", ") + (names.size() == 1 ? " was" : " were")
                         + " sent by an earlier upload that got no answer, and may have been published, although "
                           "the service does not list it among your published recordings yet. Look for it on "
                           "\"Published Credits\" before it is sent again. Nothing was uploaded.");
        return false;
    }

    return true;
}

int UploadThread::earlierFileOfTheSameRecording (int fileIndex) const
{
    for (int earlier = 0; earlier < fileIndex; ++earlier)
        if (copyOfFile[earlier] < 0 && isSameRecording (identities.getReference (earlier), identities.getReference (fileIndex)))
            return earlier;

    return -1;
}

int UploadThread::rememberedEntryFor (int fileIndex) const
{
    // Of the remembered recordings that the file still is, the one that went
    // up from this path, then one with these very credits, then the last.
    const auto& path = rinFiles[fileIndex];
    auto best = -1;
    auto bestScore = -1;

    for (int i = 0; i < history.files.size(); ++i)
    {
        const auto& sent = history.files.getReference (i);

        if (sent.isEmpty() || ! isSameRecording (identityOf (sent), identities.getReference (fileIndex), sent.digest.isEmpty()))
            continue;

        const auto score = (sent.path == path ? 2 : 0) + (sent.digest == digests[fileIndex] ? 1 : 0);

        if (score >= bestScore)
        {
            best = i;
            bestScore = score;
        }
    }

    return best;
}

UploadThread::Settled UploadThread::settleRememberedFile (int entryIndex, int fileIndex, juce::StringArray& refusals)
{
    const auto& path = rinFiles[fileIndex];
    auto* sent = &history.files.getReference (entryIndex);
    juce::var error;
    const auto* entries = lookUp (sent->title, error);

    if (entries == nullptr)
    {
        // Whether its recording still stands cannot be known: nothing goes.
        unsentParts.add (sent->mayBePublished ? quotedName (path) + " may have been published, and it could not be looked "
                                                                     "for among your published recordings, so it was not "
                                                                     "sent again."
                                              : "Your published recordings could not be looked through for "
                                                    + quotedName (path) + ", so nothing was sent.");
        failWithReply (error);
        return Settled::failed;
    }

    if (sent->recordingReply.isVoid())
    {
        // Its recording request got no answer: the recording it may have
        // made is taken over only when it can be told apart.
        juce::StringArray doubtful;
        const auto made = findWhatTheRequestMade (entryIndex, *entries, doubtful);

        if (! doubtful.isEmpty())
        {
            refusals.add (doubtfulMessage (path, doubtful));
            return Settled::known;
        }

        if (made < 0)
        {
            // A search that has not caught up yet lists nothing either: the
            // user looks, and decides.
            if (! confirmedNew.contains (path))
            {
                filesToConfirm.add (path);
                return Settled::known;
            }

            *sent = {};
            return Settled::isNew;
        }

        sent->recordingReply = replyForPublishedEntry (entries->details.getReference (made), entries->albums.getReference (made));
        sent->mayBePublished = false;
    }

    const auto index = indexOfRecording (*entries, getStringProperty (sent->recordingReply, "hashid"));

    // The user deleted it on "Published Credits": the file is new again.
    if (index < 0)
    {
        *sent = {};
        return Settled::isNew;
    }

    // A record of an earlier version kept no digest of the credits alone.
    if (sent->digest.isEmpty())
        sent->digest = digests[fileIndex];

    if (sent->digest != digests[fileIndex])
    {
        refusals.add (quotedName (path) + " now holds " + nameOf (identities.getReference (fileIndex))
                      + ", and its recording went up as " + nameOf (identityOf (*sent))
                      + " with other credits, which the service holds. Nothing of the file was sent. To publish the "
                        "file as it is now, delete that recording on \"Published Credits\" and upload the file again; "
                        "or restore the file as it was"
                      + (sent->rinSent ? juce::String (".") : juce::String (" and upload it again to send what it lacks.")));
        return Settled::known;
    }

    // Where the file is now: a copy or a moved file answers for it.
    sent->path = path;
    entryOfFile.set (fileIndex, entryIndex);
    noteOptionsOnTheService (*sent, entries->details.getReference (index));
    return Settled::known;
}

bool UploadThread::settleNewFile (int fileIndex, juce::StringArray& refusals)
{
    const auto& path = rinFiles[fileIndex];
    const auto& identity = identities.getReference (fileIndex);

    // A new file: what stands on the service under its title now can never
    // be the recording that its request is about to make. A search that
    // answers nothing usable leaves that unknown, and the file goes up.
    juce::var error;
    const auto* entries = lookUp (identity.title, error);

    if (entries == nullptr)
    {
        // An ended session sends nothing more.
        if (status == 401 || UserSession::getInstance().hasEnded())
        {
            failWithReply (error);
            return false;
        }

        return true;
    }

    juce::StringArray standing;
    juce::Array<int> twins;

    for (int i = 0; i < entries->details.size(); ++i)
    {
        const auto& entry = entries->details.getReference (i);

        if (isOfTitle (entry, identity.title))
            standing.add (entry.hashid);

        if (standsFor (entry, entries->albums.getReference (i), identity))
            twins.add (i);
    }

    standingBefore[path] = standing;

    // A recording that stands there already, from wherever it went up, is
    // this file's recording: it is not made twice.
    juce::StringArray reasons;

    for (const auto twin : twins)
    {
        const auto& entry = entries->details.getReference (twin);
        const auto name = nameOf (entry, entries->albums.getReference (twin));
        juce::String credits;

        for (const auto& sent : history.files)
            if (! sent.isEmpty() && getStringProperty (sent.recordingReply, "hashid") == entry.hashid)
                credits = sent.digest;

        if (credits.isEmpty())
        {
            Recording published;
            const auto fetched = PublishedRinFile::fetch (entry.id, published);

            if (fetched == PublishedRinFile::Outcome::none)
            {
                reasons.add (name + ", of which the service holds no RIN file, so whether it holds the file's credits "
                                    "cannot be told");
                continue;
            }

            if (fetched == PublishedRinFile::Outcome::unknown)
            {
                reasons.add (name + ", whose RIN file could not be fetched to compare its credits with the file's");
                continue;
            }

            credits = creditsDigestOf (published);
        }

        if (credits == digests[fileIndex])
        {
            adoptPublishedRecording (fileIndex, entry, entries->albums.getReference (twin));
            return true;
        }

        reasons.add (name + " with other credits");
    }

    if (! reasons.isEmpty())
        refusals.add (quotedName (path) + " holds " + nameOf (identity) + ", which stands among your published recordings "
                      "already as " + reasons.joinIntoString ("; and as ")
                      + ". Nothing of the file was sent. To publish the file as it is now, delete that recording on "
                        "\"Published Credits\" and upload the file again.");

    return true;
}

void UploadThread::adoptPublishedRecording (int fileIndex, const RecordingDetails& entry, const juce::Array<Album>& albums)
{
    // It is there already as the file holds it: remembered as if this
    // computer had sent it whole, its image included.
    const auto& path = rinFiles[fileIndex];
    const auto* image = recordingImageFor (path);

    SentFile sent;
    sent.path = path;
    sent.recordingReply = replyForPublishedEntry (entry, albums);
    sent.rinSent = true;
    sent.sentImage = image != nullptr ? image->path : juce::String();
    noteWhatGoesUp (sent, fileIndex);
    sent.echo = echoOf (entry);
    sent.publicFlag = entry.isPublic;
    sent.lockFlag = entry.isLocked;
    history.files.add (sent);

    entryOfFile.set (fileIndex, history.files.size() - 1);
    noteOptionsOnTheService (sent, entry);
}

void UploadThread::noteWhatGoesUp (SentFile& sent, int fileIndex) const
{
    // The file's credits and what it is, by which it is known again.
    const auto& identity = identities.getReference (fileIndex);
    sent.digest = digests[fileIndex];
    sent.title = identity.title;
    sent.artistName = identity.artist;
    sent.isrc = identity.isrc;
    sent.releaseTitle = identity.release;
    sent.releaseArtist = identity.releaseArtist;
}

int UploadThread::findWhatTheRequestMade (int entryIndex, const PublishedEntries& entries, juce::StringArray& doubtful) const
{
    // Only a recording of its title that no other entry stands for, and that
    // was not there before the request went out, can be the one it made;
    // it is that one when it shows what was sent, and is the only such one.
    const auto& sent = history.files.getReference (entryIndex);
    juce::Array<int> candidates;
    auto matching = 0;

    for (int i = 0; i < entries.details.size(); ++i)
    {
        const auto& entry = entries.details.getReference (i);

        if (entry.hashid.isEmpty() || ! isOfTitle (entry, sent.title)
            || sent.standingBefore.contains (entry.hashid) || isClaimedByAnotherEntry (entry.hashid, entryIndex))
            continue;

        candidates.add (i);

        if (echoOf (entry) == sent.echo && isOnRelease (entries.albums.getReference (i), sent.releaseTitle, sent.releaseArtist))
            ++matching;
    }

    if (candidates.isEmpty())
        return -1;

    // A record of an earlier version, or a request sent after a search
    // that failed, does not know what stood there before.
    if (sent.standingBeforeKnown && candidates.size() == 1 && matching == 1)
        return candidates.getFirst();

    for (const auto index : candidates)
    {
        const auto& entry = entries.details.getReference (index);
        const auto added = entry.createdAt.isEmpty() ? juce::String() : " (added " + entry.createdAt + ")";
        doubtful.add (nameOf (entry, entries.albums.getReference (index)) + added);
    }

    return -1;
}

void UploadThread::noteOptionsOnTheService (const SentFile& sent, const RecordingDetails& entry)
{
    // The recording keeps the options it has on the service: say which,
    // where they differ from those chosen now.
    auto isOn = [] (const juce::String& flag) { return JsonReply::decimal (flag) == 1; };
    const auto servicePublic = isOn (entry.isPublic.isNotEmpty() ? entry.isPublic : sent.publicFlag);
    const auto serviceLocked = isOn (entry.isLocked.isNotEmpty() ? entry.isLocked : sent.lockFlag);
    const auto wantPublic = publicFlag != "0";
    const auto wantLocked = lockFlag == "1";

    if (servicePublic == wantPublic && serviceLocked == wantLocked)
        return;

    juce::StringArray chosen;

    if (servicePublic != wantPublic)
        chosen.add (juce::String ("\"Make Private\" ") + (wantPublic ? "off" : "on"));

    if (serviceLocked != wantLocked)
        chosen.add (juce::String ("\"Lock Editing\" ") + (wantLocked ? "on" : "off"));

    optionNotes.add ("The service holds " + quotedName (sent.path) + " as "
                     + (servicePublic ? "public" : "private") + " and " + (serviceLocked ? "locked" : "not locked")
                     + "; the options chosen now (" + chosen.joinIntoString (", ")
                     + ") were not applied to it. Change them on \"Published Credits\".");
}

juce::String UploadThread::doubtfulMessage (const juce::String& path, const juce::StringArray& entries)
{
    return quotedName (path) + " may have been published by an upload that got no answer, and it cannot be told "
           "whether one of these recordings is the one that upload made: " + entries.joinIntoString ("; ")
         + ". Nothing of the file was sent. If none of them was published from elsewhere, delete them on "
           "\"Published Credits\" and upload the file again: it then goes up as new.";
}

juce::String UploadThread::entryName (const juce::String& title, const juce::String& artist, const juce::String& release)
{
    return releaseName (title, artist) + (release.isEmpty() ? juce::String() : " on " + release.quoted());
}

juce::String UploadThread::nameOf (const Identity& identity)
{
    return entryName (identity.title, identity.artist, identity.release);
}

juce::String UploadThread::nameOf (const RecordingDetails& entry, const juce::Array<Album>& albums)
{
    return entryName (entry.title, entry.artistName, albums.isEmpty() ? juce::String() : albums.getFirst().albumTitle);
}

//==============================================================================
UploadThread::Identity UploadThread::identityOf (const Recording& recording)
{
    const auto& details = recording.details;
    const auto release = releaseSentWith (recording);
    return { details.title.trim(), details.artistName.trim(), details.isrc.trim(),
             release.albumTitle.trim(), release.artistName.trim() };
}

UploadThread::Identity UploadThread::identityOf (const SentFile& sent)
{
    return { sent.title, sent.artistName, sent.isrc, sent.releaseTitle, sent.releaseArtist };
}

bool UploadThread::isSameRecording (const Identity& a, const Identity& b, bool releaseUnknown)
{
    // The title always: the service is searched by it. Then the ISRC where
    // both have one; otherwise the artist and the release. An entry of an
    // earlier version of the record may not know its release: then the
    // title and artist are taken, and a look-up tells the rest.
    if (! sameText (a.title, b.title))
        return false;

    if (a.isrc.isNotEmpty() && b.isrc.isNotEmpty())
        return sameIsrc (a.isrc, b.isrc);

    return sameText (a.artist, b.artist) && (releaseUnknown || sameText (a.release, b.release));
}

bool UploadThread::standsFor (const RecordingDetails& entry, const juce::Array<Album>& albums, const Identity& identity)
{
    if (! sameText (entry.title, identity.title))
        return false;

    if (entry.isrc.trim().isNotEmpty() && identity.isrc.isNotEmpty())
        return sameIsrc (entry.isrc, identity.isrc);

    if (! sameText (entry.artistName, identity.artist))
        return false;

    // A file without a release title made no release.
    if (identity.release.isEmpty())
        return std::none_of (albums.begin(), albums.end(), [] (const Album& album) { return album.albumTitle.trim().isNotEmpty(); });

    return std::any_of (albums.begin(), albums.end(), [&] (const Album& album) { return sameText (album.albumTitle, identity.release); });
}

bool UploadThread::sameText (const juce::String& a, const juce::String& b)
{
    // The list gives texts trimmed; a service may change their case.
    return a.trim().equalsIgnoreCase (b.trim());
}

bool UploadThread::sameIsrc (const juce::String& a, const juce::String& b)
{
    // "US-ABC-24-00001" and "USABC2400001" are one code.
    auto plain = [] (const juce::String& code) { return code.removeCharacters ("- ").toUpperCase(); };
    return plain (a) == plain (b);
}

void UploadThread::requestBatchId()
{
    // The status is not looked at: without a number the uploads simply go
    // out without the batch header.
    const auto reply = JsonReply::parse (ApiWrapper::getItem ("batch", {}));
    batchId = JsonReply::decimal (getStringProperty (reply, "batch_id"));
}

//==============================================================================
bool UploadThread::uploadFile (int fileIndex, const Recording& recording)
{
    const auto& path = rinFiles[fileIndex];

    // A new file gets its entry before its request goes out.
    if (entryOfFile[fileIndex] < 0)
    {
        history.files.add (newFile (path));
        entryOfFile.set (fileIndex, history.files.size() - 1);
    }

    auto& sent = history.files.getReference (entryOfFile[fileIndex]);

    if (isWhole (sent, path))
        alreadyPublished.add (quotedName (path) + " as " + nameOf (identityOf (sent)));

    if (! ensureRecording (sent, fileIndex, recording))
        return false;

    partlySent.add (path);

    const auto hashid = getStringProperty (sent.recordingReply, "hashid");
    const auto id = getStringProperty (sent.recordingReply, "id");

    if (! sent.rinSent)
    {
        status = notSent;
        sentAnything = true;
        const auto rinReply = JsonReply::parse (api->sendRin (path, "recording", id, &status));

        if (status != 200)
        {
            unsentParts.add (status == notSent ? quotedName (path) + " was published, but the upload ended before the "
                                                 "service answered for its RIN file: it may or may not hold it."
                                               : quotedName (path) + " was published without its RIN file.");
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
            unsentParts.add (status == notSent ? quotedName (path) + " was published, but the upload ended before the "
                                                 "service answered for its image: it may or may not hold it."
                                               : quotedName (path) + " was published without its image.");
            failWithReply (imageReply);
            return false;
        }

        sent.sentImage = image->path;
        saveHistory();
    }

    return true;
}

bool UploadThread::ensureRecording (SentFile& sent, int fileIndex, const Recording& recording)
{
    if (! sent.recordingReply.isVoid())
    {
        learnParticipantIds (sent.recordingReply);
        return true;
    }

    const auto json = recordingJson (recording);
    const auto before = standingBefore.find (sent.path);

    // From the moment it is sent until the service answers, the recording
    // may exist: a cancel, a dropped line or the end of the program leaves it
    // so. That is on disk before the request goes, with what a look-up needs
    // to tell the recording it made from every other.
    sent.mayBePublished = true;
    noteWhatGoesUp (sent, fileIndex);
    sent.echo = echoOf (recording.details);
    sent.standingBeforeKnown = before != standingBefore.end();
    sent.standingBefore = sent.standingBeforeKnown ? before->second : juce::StringArray();
    sent.publicFlag = publicFlag;
    sent.lockFlag = lockFlag;
    saveHistory();

    juce::var reply;
    sentAnything = true;
    const auto replyText = ApiWrapper::sendJson ("surge/recordings", json, false, &status, batchId);

    // An answer that cannot be read tells nothing of what the service did.
    if (JsonReply::parse (replyText, reply).failed())
        status = 0;

    learnParticipantIds (reply);

    if (status == 0)
    {
        partlySent.add (sent.path);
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

const UploadThread::PublishedEntries* UploadThread::lookUp (const juce::String& title, juce::var& error)
{
    if (const auto known = lookUps.find (title); known != lookUps.end())
        return &known->second;

    auto& found = lookUps[title];

    // No recording has an empty title: the service refuses one.
    if (title.isEmpty())
        return &found;

    // A label's recordings of a common title may be many: they are read as
    // the "Published Credits" list is.
    status = notSent;
    std::string reply;
    ApiWrapper::getEntryList ("recordings", userId, title, &status, reply);

    if (status == 200 && EntryListReader::looksLikeList (reply))
    {
        if (EntryListReader::read (reply, found.details, found.albums).wasOk())
            return &found;
    }
    else if (reply.size() > (size_t) ApiWrapper::maxReplyBytes
             || JsonReply::parse (juce::String::fromUTF8 (reply.data(), (int) reply.size()), error).failed())
    {
        status = 0;
    }

    // Whatever else it answered lists nothing that can be relied on.
    if (status == 200)
        status = 0;

    lookUps.erase (title);
    return nullptr;
}

int UploadThread::indexOfRecording (const PublishedEntries& entries, const juce::String& hashid)
{
    for (int i = 0; hashid.isNotEmpty() && i < entries.details.size(); ++i)
        if (entries.details.getReference (i).hashid == hashid)
            return i;

    return -1;
}

bool UploadThread::isOfTitle (const RecordingDetails& entry, const juce::String& title)
{
    return sameText (entry.title, title);
}

bool UploadThread::isClaimedByAnotherEntry (const juce::String& hashid, int entryIndex) const
{
    for (int i = 0; i < history.files.size(); ++i)
        if (i != entryIndex && getStringProperty (history.files.getReference (i).recordingReply, "hashid") == hashid)
            return true;

    return false;
}

juce::var UploadThread::replyForPublishedEntry (const RecordingDetails& entry, const juce::Array<Album>& albums)
{
    // What the upload reply would have said of it: its ids, its artist and
    // its releases.
    juce::Array<juce::var> releases;

    for (const auto& album : albums)
    {
        auto object = std::make_unique<juce::DynamicObject>();
        object->setProperty ("hashid", album.hashid);
        object->setProperty ("album_title", album.albumTitle);
        releases.add (object.release());
    }

    auto reply = std::make_unique<juce::DynamicObject>();
    reply->setProperty ("id", entry.id);
    reply->setProperty ("hashid", entry.hashid);
    reply->setProperty ("artist_name", entry.artistName);
    reply->setProperty ("albums", releases);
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
        const UploadHistory::SentCover sentCover { uploaded->hashid, cover.path };

        if (history.covers.contains (sentCover))
            continue;

        const auto coverReply = JsonReply::parse (sendImage (cover, "album", uploaded->hashid));

        if (status != 200)
        {
            unsentParts.add ("No image was sent for the release " + releaseName (uploaded->title, uploaded->artist) + ".");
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

Recording UploadThread::preparedForUpload (Recording recording) const
{
    writeUploadOptions (recording);
    applyParticipantIds (recording);
    applyReleaseDescriptions (recording);
    return recording;
}

juce::String UploadThread::recordingJson (const Recording& recording) const
{
    return UploadJsonBuilder (preparedForUpload (recording)).toJsonString();
}

juce::String UploadThread::creditsDigestOf (const Recording& recording)
{
    // The file's credits as a save would write them, RIN file and JSON
    // alike: the page's options and descriptions are no part of the file.
    return juce::SHA256 (RinWriter (recording).toText().toUTF8()).toHexString();
}

juce::String UploadThread::echoOf (const RecordingDetails& details)
{
    // The details that the published list shows as they were sent.
    juce::Array<juce::var> values;

    for (const auto* text : { &details.title, &details.artistName, &details.isrc, &details.iswc, &details.grid,
                              &details.genre, &details.recordLabel, &details.originalArtist })
        values.add (text->trim());

    return juce::SHA256 (juce::JSON::toString (values, true).toUTF8()).toHexString();
}

bool UploadThread::isOnRelease (const juce::Array<Album>& albums, const juce::String& title, const juce::String& artist)
{
    // An album without a title makes no release.
    if (title.isEmpty())
        return true;

    for (const auto& album : albums)
        if (album.albumTitle.trim() == title && album.artistName.trim() == artist)
            return true;

    return false;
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
            if (namesRelease (description.artist, description.title, album.artistName, album.albumTitle))
                album.notes = description.description;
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
    sentAnything = true;
    return api->sendImage (image.path, partName, ownerHashid, image.pathHash, image.attribution, &status);
}

const UploadThread::UploadedRelease* UploadThread::findUploadedRelease (const UploadRow& releaseRow) const
{
    for (const auto& uploaded : uploadedReleases)
        if (namesRelease (releaseRow.releaseArtist, releaseRow.releaseTitle, uploaded.artist, uploaded.title))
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

juce::StringArray UploadThread::getFilesNotSent() const
{
    juce::StringArray notSent;

    for (const auto& path : rinFiles)
        if (! publishedFiles.contains (path) && ! partlySent.contains (path))
            notSent.add (path);

    return notSent;
}

void UploadThread::forgetSentFiles()
{
    history = {};
    sentFor = {};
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
