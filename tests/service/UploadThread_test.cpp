#include "service/UploadThread.h"

#include "documents/UploadHistory.h"

#include "service/ApiWrapper.h"

#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "documents/SessionConfig.h"
#include "service/ServiceReplies.h"
#include "support/ClientStandin.h"
#include "support/MessageLoop.h"
#include "support/SignedInStandin.h"
#include "support/RinFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredSession.h"
#include "support/TemporaryHome.h"
#include "support/UnlimitedRequests.h"

#include <gtest/gtest.h>

namespace
{
    // Owner handed to the worker so a test can ask isUpdatePending() afterwards and see that the
    // run signalled its end; nothing is counted.
    struct CountingOwner final : public juce::AsyncUpdater
    {
        // Left empty because the update is never meant to be delivered: every test that uses an
        // owner cancels it before the owner goes out of scope.
        void handleAsyncUpdate() override {}
    };

    /** A temporary home whose session file holds a session that the stand-in
        knows, the stand-in reset for the test, and dialogs that fail the test
        when one appears. */
    struct SignedInUser : SignedInStandin
    {
        // Every fixture file is written under this folder, so each SignedInUser, and therefore
        // each table case, starts from its own empty tree.
        juce::File folder() const { return home.folder(); }

        // Held as a member so the installation lasts exactly as long as the fixture it belongs to.
        ScriptedDialogs::Installation dialogs;
    };

    // Builds one credit: the category and role become the participant's role pair. Tests give the
    // same person different roles, or the same name in another letter case, to check how credits
    // are linked between files.
    Participant credited (const juce::String& name, const juce::String& category, const juce::String& role)
    {
        Participant p;
        p.name = name;
        p.role = { category, role };
        return p;
    }

    /** A record of the release "Roads" by "Ada Lane & Friends" with the given
        title and participants. */
    Recording recordingOf (const juce::String& title, const juce::Array<Participant>& participants)
    {
        // Starts from the shared typical recording so the release and the other details stay the
        // fixture's; only title and participants are replaced, and later tests overwrite further
        // details on the returned copy.
        auto r = RinFixtures::typicalRecording();
        r.details.title = title;
        r.participants = participants;
        return r;
    }

    // Creates the parent folder first because some tests write into subfolders such as "a/" and
    // "copies/"; EXPECT rather than ASSERT lets a helper that returns a value report a failed
    // write.
    juce::File writeRin (const juce::File& file, const Recording& recording)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (RinWriter (recording).writeToFile (file));
        return file;
    }

    // Used both for image files and to overwrite a RIN file with text that is not a RIN file,
    // which makes that file unreadable to the worker.
    juce::File writeBytes (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE (file.replaceWithText (text));
        return file;
    }

    std::string bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block.toString().toStdString();
    }

    // A recording row keyed by the file's name and full path with no release title or artist; one
    // test relies on the full path to tell apart two files that share a name.
    UploadRow rinRow (const juce::File& file, const juce::Array<UploadImage>& images)
    {
        return { file.getFileName(), file.getFullPathName(), {}, {}, images };
    }

    // A release row carries no path: the title is both its label and its release title, and the
    // artist completes the pair a release is matched on.
    UploadRow releaseRow (const juce::String& title, const juce::String& artist, const juce::Array<UploadImage>& images)
    {
        return { title, {}, title, artist, images };
    }

    // The credit and link default to empty, which is how most tests send images without
    // attribution.
    UploadImage image (const juce::File& file, const juce::String& hash,
                       const juce::String& credit = {}, const juce::String& link = {})
    {
        return { file.getFullPathName(), hash, { credit, link } };
    }

    juce::var jsonOf (const std::string& text)
    {
        // The byte count is passed explicitly rather than relying on a terminator; text that is
        // not JSON parses to a void var, whose lookups then give empty strings instead of
        // throwing.
        return juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()));
    }

    std::string text (const StandinClient::Request& request, const std::string& partName)
    {
        const auto* part = request.part (partName);
        // "<missing>" never equals a real id or hash, so an absent part makes the comparison fail
        // with a readable value instead of dereferencing null.
        return part != nullptr ? part->data : "<missing>";
    }

    /** "METHOD endpoint" of every request the stand-in received, in order. */
    std::vector<std::string> requestsSeen (const StandinClient& standin)
    {
        std::vector<std::string> seen;

        // The format matches the strings in the tests' expected lists, e.g. "POST
        // surge/recordings".
        for (const auto& request : standin.journal())
            seen.push_back (request.method + " " + request.endpoint);

        return seen;
    }

    /** The first object of a list whose key holds the value; void when none does. */
    juce::var findBy (const juce::var& list, const juce::String& key, const juce::String& value)
    {
        // getArray() is null for anything that is not an array, so a void or missing list also
        // yields void; values are compared as text, so numeric ids match their string form.
        if (auto* elements = list.getArray())
            for (const auto& element : *elements)
                if (element[juce::Identifier (key)].toString() == value)
                    return element;

        return {};
    }

    // Same shape as requestsSeen, but over a slice such as journal(sequence), so a test can check
    // only the requests one run made.
    std::vector<std::string> requestsOf (const std::vector<StandinClient::Request>& journal)
    {
        std::vector<std::string> seen;

        for (const auto& request : journal)
            seen.push_back (request.method + " " + request.endpoint);

        return seen;
    }
}

//==============================================================================
TEST (UploadThread, BatchLinksLaterParticipantsToThoseTheBatchCreatedByExactName)
{
    // Credits differ in letter case on purpose: only an exact name match may be turned into a
    // reference to a participant created earlier in the batch.
    SignedInUser user;
    const auto first = writeRin (user.folder().getChildFile ("one.rin"),
                                 recordingOf ("One", { credited ("Ana Diaz", "Engineer", "Mixing Engineer") }));
    const auto second = writeRin (user.folder().getChildFile ("two.rin"),
                                  recordingOf ("Two", { credited ("Ana Diaz", "Production", "Producer"),
                                                        credited ("ana diaz", "Engineer", "Mastering Engineer") }));
    const auto firstImage = writeBytes (user.folder().getChildFile ("one.png"), "first image bytes");
    const auto secondImage = writeBytes (user.folder().getChildFile ("two.png"), "second image bytes");

    // The owner is passed so the test can check below that the run triggered its update.
    CountingOwner owner;
    UploadThread worker (&owner);
    worker.setRinFiles ({ first.getFullPathName(), second.getFullPathName() });
    worker.setRecordingImages ({ rinRow (first, { image (firstImage, "hash-1") }),
                                 rinRow (second, { image (secondImage, "hash-2") }) });
    // The verification, flag and email strings are passed through as text; the loop below expects
    // them verbatim in each create body.
    worker.setVerification ("{\"authorizing_agent\":\"1\"}");
    // A public flag of "0" is expected to produce "0" for is_public, is_searchable and is_viewable
    // alike.
    worker.setPublicFlag ("0");
    worker.setLockFlag ("1");
    worker.setEmails ("[\"notice@example.org\"]");

    // run() is called directly, so the whole upload happens synchronously here and the journal is
    // complete when it returns.
    worker.run();

    EXPECT_FALSE (worker.hasFailed()) << worker.getServerMessage();
    EXPECT_TRUE (owner.isUpdatePending());

    // Each title is looked up before anything is sent.
    const std::vector<std::string> expected { "GET recordings", "GET recordings", "GET batch",
                                              "POST surge/recordings", "POST rin", "POST images",
                                              "POST surge/recordings", "POST rin", "POST images" };
    // Both title look-ups and the single batch request come before any create; then each file goes
    // up as create, RIN file, image, in the order given to setRinFiles.
    EXPECT_EQ (requestsSeen (user.standin), expected);

    const auto recordings = user.standin.journalFor ("POST surge/recordings");
    const auto rins = user.standin.journalFor ("POST rin");
    const auto images = user.standin.journalFor ("POST images");
    ASSERT_EQ (recordings.size(), 2u);
    ASSERT_EQ (rins.size(), 2u);
    ASSERT_EQ (images.size(), 2u);

    // The journal entries are paired by index, which holds because each file's requests come in
    // setRinFiles order.
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        const auto& file = i == 0 ? first : second;
        const auto& picture = i == 0 ? firstImage : secondImage;
        const auto reply = jsonOf (recordings[i].reply);

        // Both creates carry the same batch header: one batch is asked for per run, not per file.
        EXPECT_EQ (recordings[i].header ("Publisher-Batch-Id"), "1");

        const auto body = jsonOf (recordings[i].body);
        EXPECT_EQ (body["verification"].toString(), "{\"authorizing_agent\":\"1\"}");
        EXPECT_EQ (body["is_public"].toString(), "0");
        EXPECT_EQ (body["is_searchable"].toString(), "0");
        EXPECT_EQ (body["is_viewable"].toString(), "0");
        EXPECT_EQ (body["is_locked"].toString(), "1");
        EXPECT_EQ (body["emails"].toString(), "[\"notice@example.org\"]");

        // The RIN post names the recording by the reply's "id", while the image post names it by
        // "hashid": two identifiers of the same reply.
        EXPECT_EQ (text (rins[i], "recording"), reply["id"].toString().toStdString());
        ASSERT_NE (rins[i].part ("rin"), nullptr);
        EXPECT_EQ (rins[i].part ("rin")->data, bytesOf (file));

        EXPECT_EQ (text (images[i], "recording"), reply["hashid"].toString().toStdString());
        // Each image row's hash reaches the service unchanged as path_hash.
        EXPECT_EQ (text (images[i], "path_hash"), i == 0 ? "hash-1" : "hash-2");
        ASSERT_NE (images[i].part ("image"), nullptr);
        EXPECT_EQ (images[i].part ("image")->data, bytesOf (picture));
    }

    // The first file's participant comes back with its id; the second file
    // refers to it, but only under exactly the same name.
    const auto created = findBy (jsonOf (recordings[0].reply)["professionals"], "name", "Ana Diaz");
    // The id the service gave the participant created by the first file; an empty one would make
    // the reference check below meaningless.
    const auto anaId = created["hashid"].toString();
    ASSERT_TRUE (anaId.isNotEmpty());

    const auto secondBody = jsonOf (recordings[1].body);
    const auto reference = findBy (secondBody["professionals"], "hashid", anaId);
    // The reference is exactly hashid and role, nothing else: for the exact name, the second
    // create links to the existing participant and sends a new role.
    EXPECT_EQ (juce::JSON::toString (reference, true), "{\"hashid\": \"" + anaId + "\", \"role\": \"Producer\"}");

    // The lower-case spelling is not treated as the same person, so it goes out whole: empty
    // hashid, its own role, and the full set of keys including apple_artist_id.
    const auto full = findBy (secondBody["professionals"], "name", "ana diaz");
    ASSERT_TRUE (full.isObject());
    EXPECT_EQ (full["hashid"].toString(), "");
    EXPECT_EQ (full["role"].toString(), "Mastering Engineer");
    EXPECT_TRUE (full.hasProperty ("apple_artist_id"));

    // Clears the update the run raised so no callback stays queued for an owner that is about to
    // be destroyed.
    owner.cancelPendingUpdate();
}

TEST (UploadThread, BatchNumberIsReadAsDecimalTextAndZeroLeavesTheHeaderOut)
{
    struct Case
    {
        const char* name;
        int status;
        const char* reply;
        const char* header;   // nullptr: no batch header
    };

    // Read as leading decimal digits: "17abc" gives 17 and a JSON number gives 42; a missing key,
    // text starting with letters, or a body that is not JSON give no number, and no header is
    // sent. A 500 status is not checked, so its body still gives "9".
    const Case cases[] = {
        { "digits then letters", 200, R"({"batch_id": "17abc"})", "17" },
        { "a number", 200, R"({"batch_id": 42})", "42" },
        { "missing", 200, R"({"other": 1})", nullptr },
        { "letters first", 200, R"({"batch_id": "abc17"})", nullptr },
        { "no JSON", 200, "Bad Gateway", nullptr },
        { "server error is not looked at", 500, R"({"batch_id": "9"})", "9" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInUser user;
        user.standin.setAnswer ("batch", c.status, c.reply);
        const auto file = writeRin (user.folder().getChildFile ("one.rin"), recordingOf ("One", {}));

        // Without an owner the worker has no one to notify; the run still completes.
        UploadThread worker (nullptr);
        worker.setRinFiles ({ file.getFullPathName() });
        worker.run();

        // Whatever the batch answer, the run is expected to go on and succeed.
        EXPECT_FALSE (worker.hasFailed()) << worker.getServerMessage();

        const auto posts = user.standin.journalFor ("POST surge/recordings");
        ASSERT_EQ (posts.size(), 1u);

        if (c.header == nullptr)
            EXPECT_FALSE (posts[0].hasHeader ("Publisher-Batch-Id"));
        else
            EXPECT_EQ (posts[0].header ("Publisher-Batch-Id"), c.header);
    }
}

TEST (UploadThread, FailureEndsTheRunAtOnceAndReportsWhatThePageShows)
{
    // Each enumerator names one fault, installed in the switch below, in a two-file upload with an
    // image per file and a release cover.
    enum class Break { secondRecording500, secondRecording401, rin413, rinClosed, imageClosed, unreadableSecondFile, cover500 };

    struct Case
    {
        const char* name;
        Break what;
        std::vector<std::string> requests;
        // Expected value of isServerError(): true only for the cases answered with a 500.
        bool serverError;
        const char* message;   // nullptr: the message must name the second file
        int publishedFiles;    // the first ones, in upload order
        juce::StringArray unsent;
    };

    // The requests of a first file that went up whole: both look-ups, the batch, then its create,
    // RIN file and image.
    const std::vector<std::string> firstFile { "GET recordings", "GET recordings", "GET batch",
                                               "POST surge/recordings", "POST rin", "POST images" };
    // Appends the requests expected after the first file to that prefix.
    auto then = [&firstFile] (std::vector<std::string> more)
    {
        auto all = firstFile;
        all.insert (all.end(), more.begin(), more.end());
        return all;
    };

    // The journal must end at the failing request. A 401 is not a server error, and the failing
    // 413 and closed-connection cases publish nothing. An unreadable second file stops everything
    // before the first request. The cover500 case fails the third image post, which is the release
    // cover after both recording images.
    const Case cases[] = {
        { "second recording answers 500 with a message", Break::secondRecording500,
          then ({ "POST surge/recordings" }), true, "Boom", 1, {} },
        { "second recording answers 401", Break::secondRecording401,
          then ({ "POST surge/recordings" }), false, "Unauthenticated.", 1, {} },
        { "first RIN file answers 413", Break::rin413,
          { "GET recordings", "GET recordings", "GET batch", "POST surge/recordings", "POST rin" }, false, "Too large", 0,
          { "\"one.rin\" was published without its RIN file." } },
        { "first RIN file loses its connection", Break::rinClosed,
          { "GET recordings", "GET recordings", "GET batch", "POST surge/recordings", "POST rin" }, false, "", 0,
          { "\"one.rin\" was published, but the upload ended before the service answered for its RIN file: it may or "
            "may not hold it." } },
        { "first image post loses its connection", Break::imageClosed,
          firstFile, false, "", 0, { "\"one.rin\" was published, but the upload ended before the service answered "
                                     "for its image: it may or may not hold it." } },
        { "second file cannot be read: nothing is sent", Break::unreadableSecondFile,
          {}, false, nullptr, 0, {} },
        { "release cover answers 500", Break::cover500,
          then ({ "POST surge/recordings", "POST rin", "POST images", "POST images" }), true, "Cover refused", 1,
          { "No image was sent for the release \"Roads\" by \"Ada Lane & Friends\"." } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInUser user;
        auto& standin = user.standin;

        const auto first = writeRin (user.folder().getChildFile ("one.rin"), recordingOf ("One", {}));
        auto second = writeRin (user.folder().getChildFile ("two.rin"), recordingOf ("Two", {}));
        const auto firstImage = writeBytes (user.folder().getChildFile ("one.png"), "first image");
        const auto secondImage = writeBytes (user.folder().getChildFile ("two.png"), "second image");
        const auto cover = writeBytes (user.folder().getChildFile ("cover.png"), "cover image");

        switch (c.what)
        {
            case Break::secondRecording500:
                // failNext's count picks which call of the endpoint fails, here the second create,
                // i.e. the second file's.
                standin.failNext ("POST surge/recordings", 2, 500, R"({"message": "Boom"})");
                break;
            case Break::secondRecording401:
                standin.failNext ("POST surge/recordings", 2, 401, R"({"response": 401, "message": "Unauthenticated."})");
                break;
            case Break::rin413:
                standin.failNext ("POST rin", 1, 413, R"({"message": "Too large"})");
                break;
            case Break::rinClosed:
                // The first post of the run's own connection: not tried again.
                standin.closeConnectionOn ("POST rin", 1);
                break;
            case Break::imageClosed:
                // libcurl tries once more on a fresh connection when a reused one is closed.
                standin.closeConnectionOn ("POST images", 1);
                standin.closeConnectionOn ("POST images", 2);
                break;
            case Break::unreadableSecondFile:
                // The second path now holds plain text, so reading it fails before any request
                // goes out.
                writeBytes (second, "this is no RIN file");
                break;
            case Break::cover500:
                standin.failNext ("POST images", 3, 500, R"({"message": "Cover refused"})");
                break;
        }

        CountingOwner owner;
        UploadThread worker (&owner);
        worker.setRinFiles ({ first.getFullPathName(), second.getFullPathName() });
        worker.setRecordingImages ({ rinRow (first, { image (firstImage, "h1") }),
                                     rinRow (second, { image (secondImage, "h2") }) });
        worker.setAlbumImages ({ releaseRow ("Roads", "Ada Lane & Friends", { image (cover, "hc") }) });

        worker.run();

        // Every case must fail and still signal the owner.
        EXPECT_TRUE (worker.hasFailed());
        EXPECT_EQ (worker.isServerError(), c.serverError);
        EXPECT_TRUE (owner.isUpdatePending());
        EXPECT_EQ (requestsOf (standin.journal()), c.requests);

        if (c.message != nullptr)
            EXPECT_EQ (worker.getServerMessage(), c.message);
        else
            EXPECT_EQ (worker.getServerMessage(), "Could not read the file " + second.getFullPathName().quoted()
                                                      + ". Nothing was uploaded.");

        const juce::StringArray bothFiles { first.getFullPathName(), second.getFullPathName() };
        // Keeps the first publishedFiles paths: removeRange from that index drops the rest, e.g. 1
        // leaves only the first file's path and 0 leaves the list empty.
        juce::StringArray published (bothFiles);
        published.removeRange (c.publishedFiles, 2);
        EXPECT_EQ (worker.getPublishedFiles(), published);
        // Each part that did not go up is described by its own sentence, such as a RIN file or
        // image that may or may not have reached the service.
        EXPECT_EQ (worker.getUnsentParts(), c.unsent);

        owner.cancelPendingUpdate();
    }
}

TEST (UploadThread, ARetrySendsOnlyWhatAFileLackedNeverItsRecordingAgain)
{
    struct Case
    {
        const char* name;
        const char* failing;   // "METHOD endpoint" of the request that fails in the first run
        int call;
        std::vector<std::string> retry;
    };

    // After a refused RIN file the run stops, so the retry owes that file and both images; after a
    // refused photo, both images; after a refused cover, only the cover. No retry sends the create
    // again, and one file means one look-up.
    const Case cases[] = {
        { "RIN file refused", "POST rin", 1, { "GET recordings", "GET batch", "POST rin", "POST images", "POST images" } },
        { "image refused", "POST images", 1, { "GET recordings", "GET batch", "POST images", "POST images" } },
        { "cover refused", "POST images", 2, { "GET recordings", "GET batch", "POST images" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInUser user;
        const auto file = writeRin (user.folder().getChildFile ("one.rin"), recordingOf ("One", {}));
        const auto photo = writeBytes (user.folder().getChildFile ("one.png"), "photo");
        const auto cover = writeBytes (user.folder().getChildFile ("cover.png"), "cover");

        UploadThread worker (nullptr);
        // Settings are applied again before the second run, as a caller would, so the retry gets
        // the same input.
        auto configure = [&]
        {
            worker.setRinFiles ({ file.getFullPathName() });
            worker.setRecordingImages ({ rinRow (file, { image (photo, "hp") }) });
            worker.setAlbumImages ({ releaseRow ("Roads", "Ada Lane & Friends", { image (cover, "hc") }) });
        };

        // The failing call gets a 500 with a message, which ends the run.
        user.standin.failNext (c.failing, c.call, 500, R"({"message": "Refused"})");
        configure();
        worker.run();
        ASSERT_TRUE (worker.hasFailed());
        EXPECT_TRUE (worker.getPublishedFiles().isEmpty());
        // Exactly one part, the one that failed, is reported as not sent.
        EXPECT_EQ (worker.getUnsentParts().size(), 1);
        // Empties the journal so the retry's requests are compared on their own.
        user.standin.clearJournal();

        configure();
        worker.run();

        EXPECT_FALSE (worker.hasFailed()) << worker.getServerMessage();
        EXPECT_EQ (requestsSeen (user.standin), c.retry);
        EXPECT_EQ (worker.getPublishedFiles(), juce::StringArray (file.getFullPathName()));

        // One recording with its RIN file, its image and the release's cover.
        const auto store = user.standin.store();
        // One recording stands after both runs, so the create was never repeated; its RIN file
        // equals the file on disk.
        ASSERT_EQ (store["recordings"].size(), 1);
        EXPECT_EQ (user.standin.rinFileOf (store["recordings"][0]["hashid"].toString().toStdString()).data, bytesOf (file));
        const auto stored = user.standin.images();
        ASSERT_EQ (stored.size(), 2u);
        // The recording's photo was stored before the release cover.
        EXPECT_EQ (stored[0].data, "photo");
        EXPECT_EQ (stored[1].data, "cover");
    }
}

TEST (UploadThread, WhatWentUpIsKeptForItsUserAcrossALogOutAndANewWorker)
{
    struct Case { const char* name; bool newWorker; };
    // Either the same worker after forgetSentFiles or a new worker, so the second run can only
    // learn what was sent from the stored history.
    const Case cases[] = { { "the user's session let go of", false }, { "a new worker, as after a restart", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInUser user;
        const auto file = writeRin (user.folder().getChildFile ("one.rin"), recordingOf ("One", {}));

        auto worker = std::make_unique<UploadThread> (nullptr);
        worker->setRinFiles ({ file.getFullPathName() });
        user.standin.failNext ("POST rin", 1, 500, R"({"message": "Refused"})");
        worker->run();
        ASSERT_TRUE (worker->hasFailed());
        // An empty history problem means the record of the partial upload was written without
        // trouble.
        EXPECT_TRUE (worker->getHistoryProblem().isEmpty());

        if (c.newWorker)
            worker = std::make_unique<UploadThread> (nullptr);
        else
            worker->forgetSentFiles();

        worker->setRinFiles ({ file.getFullPathName() });
        worker->run();

        EXPECT_FALSE (worker->hasFailed()) << worker->getServerMessage();
        EXPECT_EQ (user.standin.journalFor ("POST surge/recordings").size(), 1u);
        // One create in all and two RIN posts: the second run sends only the RIN file the first
        // run lacked.
        EXPECT_EQ (user.standin.journalFor ("POST rin").size(), 2u);

        // Whole now, and still remembered: it is not sent again.
        UploadHistory kept;
        // The history is keyed by the session's user id; after the retry its single entry records
        // the RIN file as sent.
        ASSERT_TRUE (UploadHistory::load (user.session.userId, kept).wasOk());
        ASSERT_EQ (kept.files.size(), 1);
        EXPECT_TRUE (kept.files[0].rinSent);
    }
}

TEST (UploadThread, EachReleaseGetsItsCoverOnceItsLastFileWentUp)
{
    SignedInUser user;
    auto onRelease = [] (const juce::String& title, const juce::String& releaseTitle, const juce::String& releaseArtist)
    {
        auto r = recordingOf (title, {});
        r.details.releaseTitle = releaseTitle;
        r.details.releaseArtist = releaseArtist;
        return r;
    };

    // The second file names no release artist: its album goes up with the
    // recording's artist, which names the same release as the first file.
    const auto artist = recordingOf ("x", {}).details.artistName;
    const auto roadsOne = writeRin (user.folder().getChildFile ("roads1.rin"), onRelease ("One", "Roads", artist));
    const auto roadsTwo = writeRin (user.folder().getChildFile ("roads2.rin"), onRelease ("Two", "Roads", {}));
    const auto rivers = writeRin (user.folder().getChildFile ("rivers.rin"), onRelease ("Three", "Rivers", "Bo Reed"));
    const auto roadsCover = writeBytes (user.folder().getChildFile ("roads.png"), "roads cover");
    const auto riversCover = writeBytes (user.folder().getChildFile ("rivers.png"), "rivers cover");

    UploadThread worker (nullptr);
    // The order interleaves the releases: the second release's only file comes between the two
    // files of the first.
    worker.setRinFiles ({ roadsOne.getFullPathName(), rivers.getFullPathName(), roadsTwo.getFullPathName() });
    worker.setAlbumImages ({ releaseRow ("Roads", artist, { image (roadsCover, "hr") }),
                             releaseRow ("Rivers", "Bo Reed", { image (riversCover, "hv") }) });

    worker.run();

    EXPECT_FALSE (worker.hasFailed()) << worker.getServerMessage();
    // Three look-ups and one batch come first. No image follows the first file because its release
    // still has a file to come; the second release's cover follows its only file, and the first
    // release's cover follows its last file.
    const std::vector<std::string> expected { "GET recordings", "GET recordings", "GET recordings", "GET batch",
                                              "POST surge/recordings", "POST rin",
                                              "POST surge/recordings", "POST rin", "POST images",
                                              "POST surge/recordings", "POST rin", "POST images" };
    EXPECT_EQ (requestsSeen (user.standin), expected);

    const auto recordings = user.standin.journalFor ("POST surge/recordings");
    const auto images = user.standin.journalFor ("POST images");
    ASSERT_EQ (recordings.size(), 3u);
    ASSERT_EQ (images.size(), 2u);

    // The first image post names the album from the second create's reply, the release with one
    // file.
    EXPECT_EQ (text (images[0], "album"), firstAlbumHashidFromReply (jsonOf (recordings[1].reply)).toStdString());
    EXPECT_EQ (images[0].part ("image")->data, bytesOf (riversCover));
    // The later cover goes to the album of the first file's release.
    EXPECT_EQ (text (images[1], "album"), firstAlbumHashidFromReply (jsonOf (recordings[0].reply)).toStdString());
    // Both files of the first release got the same album id, so their release is one album on the
    // service.
    EXPECT_EQ (firstAlbumHashidFromReply (jsonOf (recordings[2].reply)), firstAlbumHashidFromReply (jsonOf (recordings[0].reply)));
    EXPECT_EQ (images[1].part ("image")->data, bytesOf (roadsCover));
}

TEST (UploadThread, OneReleaseCoverGoesToTheReleaseOfTheSameTitleAndArtistWithItsAttribution)
{
    SignedInUser user;
    const auto file = writeRin (user.folder().getChildFile ("one.rin"), recordingOf ("One", {}));
    const auto cover = writeBytes (user.folder().getChildFile ("cover.png"), "the cover");
    const auto back = writeBytes (user.folder().getChildFile ("back.png"), "the back");

    UploadThread worker (nullptr);
    worker.setRinFiles ({ file.getFullPathName() });
    // The cover is also chosen for the recording: it goes up only as the cover.
    worker.setRecordingImages ({ rinRow (file, { image (cover, "hash-cover") }) });
    // The row lists two images but only one image post is expected below: the cover, with its
    // attribution.
    worker.setAlbumImages ({ releaseRow ("Roads", "Ada Lane & Friends",
                                         { image (cover, "hash-cover", "Photo: Kim & Co", "https://example.org/kim?a=1&b=2"),
                                           image (back, "hash-back", "Back", "https://example.org/back") }) });

    worker.run();

    EXPECT_FALSE (worker.hasFailed()) << worker.getServerMessage();

    const auto posts = user.standin.journalFor ("POST images");
    ASSERT_EQ (posts.size(), 1u);

    // The reply names the release by title and hashid only, as the service does.
    const auto reply = jsonOf (user.standin.journalFor ("POST surge/recordings")[0].reply);
    // The reply names the album without its artist, so the reply alone cannot show which release
    // row's artist it matches.
    EXPECT_FALSE (reply["albums"][0].hasProperty ("artist_name"));

    const auto releaseHashid = firstAlbumHashidFromReply (reply);
    EXPECT_EQ (text (posts[0], "album"), releaseHashid.toStdString());
    // An album image carries an album part and no recording part.
    EXPECT_EQ (posts[0].part ("recording"), nullptr);
    EXPECT_EQ (text (posts[0], "path_hash"), "hash-cover");
    EXPECT_EQ (posts[0].part ("image")->data, bytesOf (cover));
    // Attribution and link travel in the query, percent-encoded: ":" becomes %3A, space %20, "&"
    // %26, "/" %2F, "?" %3F and "=" %3D.
    EXPECT_EQ (posts[0].query, "attribution=Photo%3A%20Kim%20%26%20Co"
                               "&attribution_link=https%3A%2F%2Fexample.org%2Fkim%3Fa%3D1%26b%3D2");

    const auto stored = user.standin.images();
    ASSERT_EQ (stored.size(), 1u);
    EXPECT_EQ (stored[0].ownerKind, "album");
    EXPECT_EQ (stored[0].attribution, "Photo: Kim & Co");
    EXPECT_EQ (stored[0].attributionLink, "https://example.org/kim?a=1&b=2");
}

TEST (UploadThread, ReleaseRowThatNoUploadedFileBelongsToIsReportedNotPassedOverAsSuccess)
{
    struct Case
    {
        const char* name;
        juce::String title, artist;
    };

    // A release is matched on exact title and artist: another artist, another letter case, or a
    // title of no uploaded file each leave the row unmatched.
    const Case cases[] = {
        { "another artist's release of the same title", "Roads", "Someone Else" },
        { "a title in another letter case", "roads", "Ada Lane & Friends" },
        { "a release of no uploaded file", "Elsewhere", "Ada Lane & Friends" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInUser user;
        const auto file = writeRin (user.folder().getChildFile ("one.rin"), recordingOf ("One", {}));
        const auto cover = writeBytes (user.folder().getChildFile ("cover.png"), "the cover");
        const auto other = writeBytes (user.folder().getChildFile ("other.png"), "other cover");

        UploadThread worker (nullptr);
        worker.setRinFiles ({ file.getFullPathName() });
        worker.setAlbumImages ({ releaseRow (c.title, c.artist, { image (other, "hash-other") }),
                                 releaseRow ("Roads", "Ada Lane & Friends", { image (cover, "hash-cover") }) });

        worker.run();

        // An unmatched row fails the run, but not as a server error, since no request failed.
        EXPECT_TRUE (worker.hasFailed());
        EXPECT_FALSE (worker.isServerError());
        EXPECT_EQ (worker.getServerMessage(),
                   "The recordings were published, but no image was sent for the release "
                   + c.title.quoted() + " by " + c.artist.quoted()
                   + ": none of the uploaded files belongs to a release of that title and artist.");

        // Everything that does belong to the upload went up.
        EXPECT_EQ (user.standin.journalFor ("POST rin").size(), 1u);
        const auto posts = user.standin.journalFor ("POST images");
        ASSERT_EQ (posts.size(), 1u);
        EXPECT_EQ (posts[0].part ("image")->data, bytesOf (cover));
    }
}

TEST (UploadThread, ImagesFollowTheFullPathOfTheirRowAndDescriptionsTheExactRelease)
{
    SignedInUser user;
    // Both files share the name "song.rin" in different folders, so rows can be told apart only by
    // full path.
    const auto first = writeRin (user.folder().getChildFile ("a/song.rin"), recordingOf ("One", {}));
    const auto second = writeRin (user.folder().getChildFile ("b/song.rin"), recordingOf ("Two", {}));
    const auto firstImage = writeBytes (user.folder().getChildFile ("a.png"), "image of a");
    const auto secondImage = writeBytes (user.folder().getChildFile ("b.png"), "image of b");

    UploadThread worker (nullptr);
    worker.setRinFiles ({ first.getFullPathName(), second.getFullPathName() });
    worker.setRecordingImages ({ rinRow (first, { image (firstImage, "ha") }),
                                 rinRow (second, { image (secondImage, "hb") }) });
    // Only the first description matches title and artist exactly; the other two differ in case or
    // artist and must be ignored.
    worker.setReleaseDescriptions ({ ReleaseDescription { "Ada Lane & Friends", "Roads", "The description" },
                                     ReleaseDescription { "Ada Lane & Friends", "roads", "Wrong case" },
                                     ReleaseDescription { "Someone Else", "Roads", "Wrong artist" } });

    worker.run();

    EXPECT_FALSE (worker.hasFailed()) << worker.getServerMessage();

    const auto images = user.standin.journalFor ("POST images");
    ASSERT_EQ (images.size(), 2u);
    // Each image reached its own file's recording, in upload order.
    EXPECT_EQ (images[0].part ("image")->data, bytesOf (firstImage));
    EXPECT_EQ (images[1].part ("image")->data, bytesOf (secondImage));

    for (const auto& post : user.standin.journalFor ("POST surge/recordings"))
        EXPECT_EQ (jsonOf (post.body)["albums"][0]["notes"].toString(), "The description");
}

TEST (UploadThread, RetryAfterAFailureSendsNothingLeftFromTheFailedRun)
{
    SignedInUser user;
    const auto first = writeRin (user.folder().getChildFile ("one.rin"),
                                 recordingOf ("One", { credited ("Ana Diaz", "Engineer", "Mixing Engineer") }));
    const auto second = writeRin (user.folder().getChildFile ("two.rin"),
                                  recordingOf ("Two", { credited ("Ana Diaz", "Production", "Producer") }));
    const auto staleImage = writeBytes (user.folder().getChildFile ("stale.png"), "stale");
    const auto freshImage = writeBytes (user.folder().getChildFile ("fresh.png"), "fresh");

    UploadThread worker (nullptr);
    worker.setRinFiles ({ first.getFullPathName(), second.getFullPathName() });
    // This image is set for the second file, whose create is made to fail, so it is never sent in
    // the first run.
    worker.setRecordingImages ({ rinRow (second, { image (staleImage, "stale") }) });
    // The second create fails, after the first file's create returned the shared participant.
    user.standin.failNext ("POST surge/recordings", 2, 500, R"({"message": "Boom"})");

    worker.run();
    ASSERT_TRUE (worker.hasFailed());
    user.standin.clearJournal();

    // The retry uploads only the second file, with a different image for it.
    worker.setRinFiles ({ second.getFullPathName() });
    worker.setRecordingImages ({ rinRow (second, { image (freshImage, "fresh") }) });

    worker.run();

    EXPECT_FALSE (worker.hasFailed()) << worker.getServerMessage();

    const auto images = user.standin.journalFor ("POST images");
    ASSERT_EQ (images.size(), 1u);
    // Only the image set for the retry went out; nothing queued in the failed run survived into
    // it.
    EXPECT_EQ (images[0].part ("image")->data, bytesOf (freshImage));

    // Nothing this run created is known by that name, so it goes out whole.
    const auto posts = user.standin.journalFor ("POST surge/recordings");
    ASSERT_EQ (posts.size(), 1u);
    // The participant the failed run's first create returned is not reused: the second file's
    // credit goes out with an empty hashid.
    const auto ana = findBy (jsonOf (posts[0].body)["professionals"], "name", "Ana Diaz");
    ASSERT_TRUE (ana.isObject());
    EXPECT_EQ (ana["hashid"].toString(), "");
}

TEST (UploadThread, ExceptionInsideTheRunFailsItWithItsText)
{
    SignedInUser user;
    const auto file = writeRin (user.folder().getChildFile ("one.rin"), recordingOf ("One", {}));

    // A home that is a plain file leaves no place for the session file.
    const auto notAFolder = user.folder().getChildFile ("home-file");
    // A plain file stands where the home folder should be, so the session file cannot be created
    // there.
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    ::setenv ("HOME", notAFolder.getFullPathName().toRawUTF8(), 1);

    CountingOwner owner;
    UploadThread worker (&owner);
    worker.setRinFiles ({ file.getFullPathName() });
    worker.run();

    // The failure comes from the worker's own exception text, not a service reply, and the owner
    // is still signalled.
    EXPECT_TRUE (worker.hasFailed());
    EXPECT_FALSE (worker.isServerError());
    EXPECT_EQ (worker.getServerMessage(), "Could not create session file");
    EXPECT_TRUE (owner.isUpdatePending());
    // No request at all was made before the failure.
    EXPECT_TRUE (user.standin.journal().empty());
    owner.cancelPendingUpdate();
}

TEST (UploadThread, RunWithoutFilesAsksOnlyForTheBatchAndFails)
{
    SignedInUser user;
    UploadThread worker (nullptr);

    worker.run();

    EXPECT_TRUE (worker.hasFailed());
    EXPECT_FALSE (worker.isServerError());
    EXPECT_EQ (worker.getServerMessage(), "No RIN file was selected, so nothing was uploaded.");
    // The batch is asked for even with no file, and is the only request before the run fails.
    EXPECT_EQ (requestsSeen (user.standin), std::vector<std::string> { "GET batch" });
}

TEST (UploadThread, DestroyingTheWorkerDuringARunEndsItWithoutWaitingForTheService)
{
    SignedInUser user;
    const auto file = writeRin (user.folder().getChildFile ("one.rin"), recordingOf ("One", {}));
    // Held back, and no limit ends the request: only destroying the worker
    // can, and were it to wait for the service, the test would hang.
    UnlimitedRequests limits;
    user.standin.holdNext ("POST surge/recordings");

    auto worker = std::make_unique<UploadThread> (nullptr);
    worker->setRinFiles ({ file.getFullPathName() });
    // Unlike the other tests, the worker runs on its own thread so that this test can destroy it
    // mid-request.
    worker->startThread();

    // The worker is inside the held request once the stand-in has it.
    ASSERT_TRUE (user.standin.waitForCall ("POST surge/recordings"));
    EXPECT_TRUE (worker->isThreadRunning());

    // Destroying the worker must return while the create is still held, otherwise this line would
    // never finish.
    worker.reset();
    // The held create is still there to be released after the worker is gone, showing the worker
    // did not wait for its answer.
    EXPECT_EQ (user.standin.release ("POST surge/recordings"), 1);
}

TEST (UploadThread, ARecordingThatMayHaveGoneUpIsLookedForBeforeItIsSentAgain)
{
    SignedInUser user;
    const auto file = writeRin (user.folder().getChildFile ("one.rin"), recordingOf ("One", {}));
    const auto details = recordingOf ("One", {}).details;

    // Another recording of the title, by the same artist, was published
    // long before, by another upload.
    int status = 0;
    // Publishes an older recording of the same title and artist directly through ApiWrapper,
    // outside the worker, with a fixed ISRC.
    const auto olderReply = juce::JSON::parse (ApiWrapper::sendJson (
        "surge/recordings",
        "{\"user_id\": \"" + juce::String (user.session.userId) + "\", \"title\": \"One\", \"artist_name\": \""
            + details.artistName + "\", \"isrc\": \"USXYZ2300009\"}",
        false, &status));
    ASSERT_EQ (status, 200);
    const auto olderId = olderReply["id"].toString();
    // Only the worker's requests are counted from here.
    user.standin.clearJournal();

    UploadThread worker (nullptr);
    worker.setRinFiles ({ file.getFullPathName() });

    // The service keeps the recording, but its answer never comes.
    StandinClient::Failure dropped;
    dropped.endpoint = "POST surge/recordings";
    dropped.closeConnection = true;
    dropped.handleFirst = true;
    user.standin.inject (dropped);
    worker.run();

    ASSERT_TRUE (worker.hasFailed());
    // A status of 0 means no HTTP status was received for the failing request.
    EXPECT_EQ (worker.getFailedStatus(), 0);
    EXPECT_EQ (worker.getUnsentParts(), juce::StringArray ("\"one.rin\" may have been published: the upload ended before "
                                                           "the service answered for it. Before it is sent again, it is "
                                                           "looked for among your published recordings."));

    // A look-up that fails sends nothing again and forgets nothing.
    user.standin.failNext ("GET recordings", 1, 500, R"({"response":500,"message":"Server Error"})");
    // Marks the journal position so only this run's requests are compared below.
    const auto first = user.standin.journal().back().sequence;
    worker.run();

    ASSERT_TRUE (worker.hasFailed());
    EXPECT_TRUE (worker.isServerError());
    // The failed look-up is the only request: no batch, no create, no RIN file.
    EXPECT_EQ (requestsOf (user.standin.journal (first)), (std::vector<std::string> { "GET recordings" }));
    EXPECT_EQ (worker.getUnsentParts(), juce::StringArray ("\"one.rin\" may have been published, and it could not be "
                                                           "looked for among your published recordings, so it was not "
                                                           "sent again."));

    // Found by its title, artist and ISRC: of the two recordings of the
    // title, the newest, not the one published before, gets the RIN file.
    const auto second = user.standin.journal().back().sequence;
    worker.run();

    EXPECT_FALSE (worker.hasFailed()) << worker.getServerMessage();
    const auto retry = user.standin.journal (second);
    EXPECT_EQ (requestsOf (retry), (std::vector<std::string> { "GET recordings", "GET batch", "POST rin" }));
    ASSERT_EQ (retry.size(), 3u);
    // The look-up searches the user's recordings by title, with the user id and title in the path.
    EXPECT_EQ (retry[0].target, "/api/recordings/users/" + user.session.userId + "/search/One");

    const auto store = user.standin.store();
    ASSERT_EQ (store["recordings"].size(), 2);
    const auto kept = store["recordings"][1];
    // The newer of the two stored recordings, the one the lost create made, is the one the RIN
    // file goes to; the older one keeps no RIN file.
    EXPECT_NE (kept["id"].toString(), olderId);
    EXPECT_EQ (text (retry[2], "recording"), kept["id"].toString().toStdString());
    EXPECT_TRUE (kept["rin"].isObject());
    EXPECT_FALSE (store["recordings"][0]["rin"].isObject());
}

//==============================================================================
namespace
{
    /** "Intro" by Ada Lane, without ISRC, on a release of hers, produced by one person. */
    Recording intro (const juce::String& release, const juce::String& producer)
    {
        // The single producer credit is what describeStored shows as the stored recording's second
        // field.
        auto r = recordingOf ("Intro", { credited (producer, "Production", "Producer") });
        r.details.artistName = "Ada Lane";
        // Clearing the ISRC leaves title, artist and release as the only details to tell
        // recordings apart by.
        r.details.isrc = {};
        r.details.releaseTitle = release;
        r.details.releaseArtist = "Ada Lane";
        return r;
    }

    size_t createsIn (const std::vector<StandinClient::Request>& journal)
    {
        // Counts create requests, whether or not the service answered them.
        return (size_t) std::count_if (journal.begin(), journal.end(), [] (const StandinClient::Request& request)
        {
            return request.method == "POST" && request.endpoint == "surge/recordings";
        });
    }

    /** A stored recording's title, producer and releases. */
    juce::String describeStored (const juce::var& recording)
    {
        juce::StringArray releases;

        if (const auto* albums = recording["albums"].getArray())
            for (const auto& album : *albums)
                releases.add (album["album_title"].toString());

        const auto* professionals = recording["professionals"].getArray();
        // The first professional's name, or empty when there is none; a stored recording without
        // credits reads as "Intro /  / Live Album", with two spaces.
        const auto producer = professionals == nullptr || professionals->isEmpty() ? juce::String()
                                                                                   : professionals->getFirst()["name"].toString();
        // Joins title, producer and album titles with " / ", e.g. "Intro / Sam Fielding / First
        // Album".
        return recording["title"].toString() + " / " + producer + " / " + releases.joinIntoString (", ");
    }
}

namespace
{
    /** Runs the worker over the files; returns the recordings it created. */
    size_t createsOfRun (UploadThread& worker, SignedInUser& user, const juce::Array<juce::File>& files)
    {
        const auto all = user.standin.journal();
        // The sequence of the last request before the run, or 0 on an empty journal;
        // journal(before) then returns only what the run sent.
        const auto before = all.empty() ? 0L : all.back().sequence;
        juce::StringArray paths;

        for (const auto& file : files)
            paths.add (file.getFullPathName());

        worker.setRinFiles (paths);
        worker.run();
        // Counts only the creates of this run, even when the run fails.
        return createsIn (user.standin.journal (before));
    }

    juce::StringArray storedRecordings (SignedInUser& user)
    {
        juce::StringArray stored;

        const auto store = user.standin.store();

        if (const auto* recordings = store["recordings"].getArray())
            for (const auto& recording : *recordings)
                stored.add (describeStored (recording));

        return stored;
    }

    // How messages name the recording: quoted title, artist and release.
    const juce::String introOnFirst ("\"Intro\" by \"Ada Lane\" on \"First Album\"");

    juce::String editedMessage (const juce::String& fileName)
    {
        // The refusal expected for a file edited after its recording went up; callers append the
        // run's closing sentence.
        return "\"" + fileName + "\" now holds " + introOnFirst + ", and its recording went up as " + introOnFirst
             + " with other credits, which the service holds. Nothing of the file was sent. To publish the file as "
               "it is now, delete that recording on \"Published Credits\" and upload the file again; or restore "
               "the file as it was.";
    }
}

TEST (UploadThread, ACreateWhoseAnswerWasLostNeverPutsTheFileOnARecordingThatStoodThereBefore)
{
    // What stands on the service, or what happened to the file, when the second upload's create is
    // cut off.
    enum class Standing { otherRelease, fileEdited, fileEditedAfterAnUploadElsewhere, anotherMadeMeanwhile };
    enum class Lost { beforeStored, afterStored };
    // Whether the retry uploads, asks the user to confirm a new upload, or sends nothing and
    // explains why.
    enum class Retry { goesUp, asks, told };

    struct Case
    {
        const char* name;
        Standing standing;
        Lost lost;
        size_t creates;                // recording requests of the second upload, all runs
        juce::StringArray recordings;  // on the service at the end: title / producer / releases
        Retry retry;                   // what the retry does: sends, asks first, or sends nothing and says why
    };

    const juce::String first ("Intro / Sam Fielding / First Album");
    // A create lost before it was stored leaves no trace, so the retry asks and makes a second
    // create; one stored is found by the look-up, so the retry finishes with one create. An edited
    // file is refused before any create. A recording published meanwhile makes the lost create
    // impossible to identify.
    const Case cases[] = {
        { "another release of the title, lost before it was stored", Standing::otherRelease, Lost::beforeStored,
          2, { first, "Intro / Sam Fielding / Second Album" }, Retry::asks },
        { "another release of the title, stored and its answer lost", Standing::otherRelease, Lost::afterStored,
          1, { first, "Intro / Sam Fielding / Second Album" }, Retry::goesUp },
        { "the file edited, lost before it was stored", Standing::fileEdited, Lost::beforeStored,
          0, { first }, Retry::told },
        { "the file edited, stored and its answer lost", Standing::fileEdited, Lost::afterStored,
          0, { first }, Retry::told },
        { "the file edited after it went up from another computer, lost before it was stored",
          Standing::fileEditedAfterAnUploadElsewhere, Lost::beforeStored, 0, { first }, Retry::told },
        { "the file edited after it went up from another computer, stored and its answer lost",
          Standing::fileEditedAfterAnUploadElsewhere, Lost::afterStored, 0, { first }, Retry::told },
        { "another recording of the title made meanwhile, lost before it was stored",
          Standing::anotherMadeMeanwhile, Lost::beforeStored,
          1, { first, "Intro /  / Live Album" }, Retry::told },
        { "another recording of the title made meanwhile, stored and its answer lost",
          Standing::anotherMadeMeanwhile, Lost::afterStored,
          1, { first, "Intro / Sam Fielding / Second Album", "Intro /  / Live Album" }, Retry::told },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInUser user;

        // "Intro" on "First Album" goes up whole.
        const auto firstFile = writeRin (user.folder().getChildFile ("intro.rin"), intro ("First Album", "Sam Fielding"));
        const auto firstBytes = bytesOf (firstFile);
        auto worker = std::make_unique<UploadThread> (nullptr);
        worker->setRinFiles ({ firstFile.getFullPathName() });
        worker->run();
        ASSERT_FALSE (worker->hasFailed()) << worker->getServerMessage();
        // The first recording on the service: id and hashid let the checks below confirm nothing
        // was sent to it.
        const auto standing = user.standin.store()["recordings"][0];
        const auto standingId = standing["id"].toString().toStdString();
        const auto standingHashid = standing["hashid"].toString().toStdString();

        auto second = firstFile;

        switch (c.standing)
        {
            case Standing::otherRelease:
            case Standing::anotherMadeMeanwhile:
                // A second file of the same song on another release, so both files have the same
                // title.
                second = writeRin (user.folder().getChildFile ("intro-second.rin"), intro ("Second Album", "Sam Fielding"));
                break;
            case Standing::fileEdited:
                writeRin (firstFile, intro ("First Album", "Sam Fielder"));
                break;
            case Standing::fileEditedAfterAnUploadElsewhere:
                // This computer has no record of the first upload.
                writeRin (firstFile, intro ("First Album", "Sam Fielder"));
                // Deleting the history file and starting a new worker leaves no record of the
                // first upload.
                ASSERT_TRUE (UploadHistory::fileOf (user.session.userId).deleteFile());
                worker = std::make_unique<UploadThread> (nullptr);
                break;
        }

        // The second upload's create is cut off; an edited file is refused
        // before any create.
        StandinClient::Failure cut;
        cut.endpoint = "POST surge/recordings";
        cut.closeConnection = true;
        // Stored before the cut only in the afterStored cases.
        cut.handleFirst = c.lost == Lost::afterStored;
        user.standin.inject (cut);

        const auto before = user.standin.journal().back().sequence;
        worker->setRinFiles ({ second.getFullPathName() });
        worker->run();
        ASSERT_TRUE (worker->hasFailed());
        // Kept so the retry's message can be compared with the first run's refusal.
        const auto firstRefusal = worker->getServerMessage();
        // Removes the cut so the retry's requests get normal answers.
        user.standin.clearFailures();
        auto creates = createsIn (user.standin.journal (before));

        if (c.standing == Standing::anotherMadeMeanwhile)
            user.publish ("Intro", "Ada Lane", { { "Live Album", "1" } });

        // The retry, after a restart.
        worker = std::make_unique<UploadThread> (nullptr);
        const auto retry = user.standin.journal().back().sequence;
        worker->setRinFiles ({ second.getFullPathName() });
        worker->run();
        creates += createsIn (user.standin.journal (retry));

        if (c.retry == Retry::asks)
        {
            // A look-up that shows nothing the create made does not make it
            // again on its own: the user looks, and says.
            EXPECT_TRUE (worker->hasFailed());
            EXPECT_EQ (worker->getFilesToConfirm(), juce::StringArray (second.getFullPathName()));
            // The look-up is the only request before the worker stops to ask.
            EXPECT_EQ (requestsOf (user.standin.journal (retry)), std::vector<std::string> { "GET recordings" });
            const auto confirmed = user.standin.journal().back().sequence;
            // Confirming the path lets the next run create the recording as new.
            worker->confirmNewUploads ({ second.getFullPathName() });
            worker->run();
            creates += createsIn (user.standin.journal (confirmed));
        }

        const auto store = user.standin.store();
        EXPECT_EQ (storedRecordings (user), c.recordings);
        EXPECT_EQ (creates, c.creates);

        // The recording that stood there keeps its RIN file, and no RIN file
        // was sent to it.
        EXPECT_EQ (user.standin.rinFileOf (standingHashid).data, firstBytes);

        // Scans every request since the second upload began: no RIN post may name the recording
        // that stood there.
        for (const auto& request : user.standin.journal (before))
            if (request.endpoint == "rin")
            {
                EXPECT_NE (text (request, "recording"), standingId);
            }

        if (c.retry != Retry::told)
        {
            EXPECT_FALSE (worker->hasFailed()) << worker->getServerMessage();

            // The file's RIN file went to the recording made from it.
            const auto made = user.standin.store()["recordings"][c.recordings.size() - 1];
            EXPECT_EQ (user.standin.rinFileOf (made["hashid"].toString().toStdString()).data, bytesOf (second));
            continue;
        }

        // Nothing of the file went out on the retry: only its look-up, and
        // for a file with no record of its own, the RIN file of the
        // recording that stands there, to compare credits.
        EXPECT_TRUE (worker->hasFailed());
        EXPECT_TRUE (worker->getFilesToConfirm().isEmpty());

        if (c.standing == Standing::fileEditedAfterAnUploadElsewhere)
        {
            // Without a record, the worker fetches the standing recording's RIN file and files
            // after the look-up, to compare credits.
            EXPECT_EQ (requestsOf (user.standin.journal (retry)), (std::vector<std::string> { "GET recordings", "GET rin/recording", "GET files" }));
            EXPECT_EQ (worker->getServerMessage(), firstRefusal);
            EXPECT_EQ (worker->getServerMessage(),
                       "\"intro.rin\" holds " + introOnFirst + ", which stands among your published recordings already "
                       "as " + introOnFirst + " with other credits. Nothing of the file was sent. To publish the file as "
                       "it is now, delete that recording on \"Published Credits\" and upload the file again."
                       "\n\nNothing was uploaded.");
            continue;
        }

        EXPECT_EQ (requestsOf (user.standin.journal (retry)), std::vector<std::string> { "GET recordings" });

        if (c.standing == Standing::fileEdited)
        {
            EXPECT_EQ (worker->getServerMessage(), firstRefusal);
            EXPECT_EQ (worker->getServerMessage(), editedMessage ("intro.rin") + "\n\nNothing was uploaded.");
            continue;
        }

        // Which of the new recordings of the title the create made cannot be told.
        juce::StringArray named;

        // Lists each recording of the title except the one that stood there, naming its album and
        // the date part of created_at, the text before the first space.
        for (const auto& recording : *store["recordings"].getArray())
        {
            if (recording["hashid"].toString().toStdString() == standingHashid)
                continue;

            named.add ("\"Intro\" by \"Ada Lane\" on " + recording["albums"][0]["album_title"].toString().quoted()
                       + " (added " + recording["created_at"].toString().upToFirstOccurrenceOf (" ", false, false) + ")");
        }

        EXPECT_EQ (worker->getServerMessage(),
                   "\"intro-second.rin\" may have been published by an upload that got no answer, and it cannot be told "
                   "whether one of these recordings is the one that upload made: " + named.joinIntoString ("; ")
                   + ". Nothing of the file was sent. If none of them was published from elsewhere, delete them on "
                     "\"Published Credits\" and upload the file again: it then goes up as new.\n\nNothing was uploaded.");
    }
}

TEST (UploadThread, ALostCreateInARecordOfTheEarlierVersionTakesOverNothingThatCannotBeTold)
{
    // Both cases expect only the look-up to be sent; they differ in whether the worker refuses or
    // asks.
    struct Case { const char* name; bool anotherOfTheTitle; std::vector<std::string> sent; };
    const Case cases[] = {
        { "another recording of the title stands there", true, { "GET recordings" } },
        { "none of the title stands there", false, { "GET recordings" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInUser user;
        const auto file = writeRin (user.folder().getChildFile ("intro.rin"), intro ("Second Album", "Sam Fielding"));

        if (c.anotherOfTheTitle)
            user.publish ("Intro", "Ada Lane", { { "First Album", "1" } });

        // That version kept neither the credits' digest nor what stood there
        // before the request went out.
        UploadHistory::SentFile lost;
        lost.path = file.getFullPathName();
        lost.mayBePublished = true;
        lost.title = "Intro";
        lost.artistName = "Ada Lane";
        UploadHistory record;
        record.files.add (lost);
        ASSERT_TRUE (record.save (user.session.userId).wasOk());
        user.standin.clearJournal();

        UploadThread worker (nullptr);
        worker.setRinFiles ({ file.getFullPathName() });
        worker.run();

        EXPECT_EQ (requestsSeen (user.standin), c.sent);
        EXPECT_TRUE (worker.hasFailed());

        // Nothing it could have made stands there: the user is asked first.
        EXPECT_EQ (worker.getFilesToConfirm(),
                   c.anotherOfTheTitle ? juce::StringArray() : juce::StringArray (file.getFullPathName()));

        if (c.anotherOfTheTitle)
        {
            EXPECT_TRUE (worker.getServerMessage().startsWith ("\"intro.rin\" may have been published by an upload that "
                                                               "got no answer, and it cannot be told whether one of these "
                                                               "recordings is the one that upload made: \"Intro\" by "
                                                               "\"Ada Lane\" on \"First Album\" (added "));
        }
    }
}

//==============================================================================
TEST (UploadThread, AFileIsItsRecordingOnlyWhileItIsSoAnotherSongAtItsPathGoesUpAndAnEditIsRefused)
{
    struct Case
    {
        const char* name;
        Recording saved;               // what is saved at the uploaded file's path
        size_t creates;
        juce::String refusal;          // empty: the run succeeds
        juce::StringArray recordings;  // on the service at the end
    };

    // Same release and producer as the first upload, only the title differs.
    auto outro = intro ("First Album", "Sam Fielding");
    outro.details.title = "Outro";
    const juce::String first ("Intro / Sam Fielding / First Album");

    // A different title or release at the same path goes up as a new recording; the same song with
    // other credits is refused; the unchanged song creates nothing and succeeds.
    const Case cases[] = {
        { "another song saved over the path", outro, 1, {}, { first, "Outro / Sam Fielding / First Album" } },
        { "the song of another release saved over the path", intro ("Second Album", "Sam Fielding"), 1, {},
          { first, "Intro / Sam Fielding / Second Album" } },
        { "the same song with other credits", intro ("First Album", "Sam Fielder"), 0,
          editedMessage ("intro.rin") + "\n\nNothing was uploaded.", { first } },
        { "the same song as it went up", intro ("First Album", "Sam Fielding"), 0, {}, { first } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInUser user;
        const auto file = writeRin (user.folder().getChildFile ("intro.rin"), intro ("First Album", "Sam Fielding"));
        UploadThread worker (nullptr);
        // The first run creates exactly one recording from the original file.
        ASSERT_EQ (createsOfRun (worker, user, { file }), 1u);
        ASSERT_FALSE (worker.hasFailed()) << worker.getServerMessage();

        // Saves the case's recording over the uploaded file's path.
        writeRin (file, c.saved);
        EXPECT_EQ (createsOfRun (worker, user, { file }), c.creates);
        EXPECT_EQ (worker.hasFailed(), c.refusal.isNotEmpty()) << worker.getServerMessage();
        EXPECT_EQ (worker.getServerMessage(), c.refusal);
        EXPECT_EQ (storedRecordings (user), c.recordings);

        // The earlier recording is named only where the file is still it.
        if (c.creates == 1)
        {
            // A file that became another song is not reported as already published.
            EXPECT_TRUE (worker.getAlreadyPublished().isEmpty());

            // And it is still remembered: its file, saved back, is known.
            writeRin (file, intro ("First Album", "Sam Fielding"));
            // The original content saved back is still recognised as the first recording, so
            // nothing is created.
            EXPECT_EQ (createsOfRun (worker, user, { file }), 0u);
            EXPECT_FALSE (worker.hasFailed()) << worker.getServerMessage();
        }
    }
}

TEST (UploadThread, NoRecordingIsPublishedTwiceFromACopyAnotherHomeOrWithoutARecord)
{
    // Each way leaves one recording standing and then uploads the same song without the worker's
    // usual record: by copy, fresh home, renamed path, or no record at all.
    enum class Way { copyInAnotherFolder, freshHome, noRecordTwinFromElsewhere, freshHomeEdited,
                     twinWithoutRinFile, twinRinFileUnreachable, renamedAfterALostCreate };

    struct Case
    {
        const char* name;
        Way way;
        bool refused;
    };

    // Uploads are refused when credits differ or cannot be compared: an edited file, a twin with
    // no RIN file, or a twin whose RIN file cannot be fetched.
    const Case cases[] = {
        { "a byte-identical copy in another folder", Way::copyInAnotherFolder, false },
        { "the same file from a fresh home folder", Way::freshHome, false },
        { "no record at all, its twin uploaded from elsewhere", Way::noRecordTwinFromElsewhere, false },
        { "the file edited, from a fresh home folder", Way::freshHomeEdited, true },
        { "no record at all, its twin standing without a RIN file", Way::twinWithoutRinFile, true },
        { "no record at all, its twin's RIN file out of reach", Way::twinRinFileUnreachable, true },
        { "the file renamed after its create got no answer", Way::renamedAfterALostCreate, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInUser user;
        const auto file = writeRin (user.folder().getChildFile ("intro.rin"), intro ("First Album", "Sam Fielding"));
        auto worker = std::make_unique<UploadThread> (nullptr);
        std::unique_ptr<TemporaryHome> otherHome;
        auto toUpload = file;

        auto startInAFreshHome = [&]
        {
            // A second temporary home with the same user's session stored, a new worker and a copy
            // of the file: a start with no record of the earlier upload.
            otherHome = std::make_unique<TemporaryHome>();
            ASSERT_TRUE (storeSessionFile (user.session.userId, user.session.token));
            worker = std::make_unique<UploadThread> (nullptr);
            toUpload = otherHome->folder().getChildFile ("intro.rin");
            ASSERT_TRUE (file.copyFileTo (toUpload));
        };

        switch (c.way)
        {
            case Way::copyInAnotherFolder:
                ASSERT_EQ (createsOfRun (*worker, user, { file }), 1u);
                toUpload = user.folder().getChildFile ("copies").getChildFile ("intro.rin");
                ASSERT_TRUE (toUpload.getParentDirectory().createDirectory());
                ASSERT_TRUE (file.copyFileTo (toUpload));
                break;
            case Way::freshHome:
                ASSERT_EQ (createsOfRun (*worker, user, { file }), 1u);
                startInAFreshHome();
                break;
            case Way::freshHomeEdited:
                ASSERT_EQ (createsOfRun (*worker, user, { file }), 1u);
                startInAFreshHome();
                writeRin (toUpload, intro ("First Album", "Sam Fielder"));
                break;
            case Way::noRecordTwinFromElsewhere:
                // Publishes the twin outside the worker and gives it this file's RIN file.
                user.uploadRin (user.publish ("Intro", "Ada Lane", { { "First Album", "1" } }), file);
                break;
            case Way::twinWithoutRinFile:
                user.publish ("Intro", "Ada Lane", { { "First Album", "1" } });
                break;
            case Way::twinRinFileUnreachable:
                user.uploadRin (user.publish ("Intro", "Ada Lane", { { "First Album", "1" } }), file);
                // The fetch of the twin's RIN file fails with a 500, so its credits cannot be
                // compared.
                user.standin.failNext ("GET rin/recording", 1, 500, R"({"response":500,"message":"Server Error"})");
                break;
            case Way::renamedAfterALostCreate:
            {
                StandinClient::Failure cut;
                cut.endpoint = "POST surge/recordings";
                cut.closeConnection = true;
                // The create is stored but its answer lost, then the file is moved to another
                // name.
                cut.handleFirst = true;
                user.standin.inject (cut);
                ASSERT_EQ (createsOfRun (*worker, user, { file }), 1u);
                ASSERT_TRUE (worker->hasFailed());
                toUpload = user.folder().getChildFile ("01 - Intro.rin");
                ASSERT_TRUE (file.moveFileTo (toUpload));
                break;
            }
        }

        const auto standing = storedRecordings (user);
        ASSERT_EQ (standing.size(), 1);

        // No way may create a second recording.
        EXPECT_EQ (createsOfRun (*worker, user, { toUpload }), 0u);
        EXPECT_EQ (storedRecordings (user), standing);
        EXPECT_EQ (worker->hasFailed(), c.refused) << worker->getServerMessage();

        if (c.refused)
        {
            EXPECT_TRUE (worker->getServerMessage().startsWith ("\"intro.rin\" holds " + introOnFirst + ", which stands among "
                                                                "your published recordings already as " + introOnFirst))
                << worker->getServerMessage();
            EXPECT_TRUE (worker->getServerMessage().endsWith ("Nothing was uploaded.")) << worker->getServerMessage();

            const char* reasons[] = { " with other credits.", ", of which the service holds no RIN file, so whether it "
                                      "holds the file's credits cannot be told.", ", whose RIN file could not be fetched "
                                      "to compare its credits with the file's." };
            // Picks the expected reason: an edited file gets index 0, a twin without a RIN file 1,
            // and an unreachable RIN file 2.
            const auto reason = reasons[c.way == Way::freshHomeEdited ? 0 : c.way == Way::twinWithoutRinFile ? 1 : 2];
            EXPECT_TRUE (worker->getServerMessage().contains (introOnFirst + reason)) << worker->getServerMessage();
            continue;
        }

        // Said as for a file remembered whole (a renamed file whose create
        // got no answer gets the RIN file it lacks), and remembered from now on.
        EXPECT_EQ (worker->getAlreadyPublished(),
                   c.way == Way::renamedAfterALostCreate ? juce::StringArray()
                                                         : juce::StringArray (toUpload.getFileName().quoted() + " as " + introOnFirst));
        const auto rinFile = user.standin.rinFileOf (user.standin.store()["recordings"][0]["hashid"].toString().toStdString());
        // The standing recording now holds the uploaded file's bytes.
        EXPECT_EQ (rinFile.data, bytesOf (toUpload));

        const auto again = user.standin.journal().back().sequence;
        worker = std::make_unique<UploadThread> (nullptr);
        worker->setRinFiles ({ toUpload.getFullPathName() });
        worker->run();
        EXPECT_FALSE (worker->hasFailed()) << worker->getServerMessage();
        // A fresh worker sends only the look-up and the batch: the file is remembered from now on.
        EXPECT_EQ (requestsOf (user.standin.journal (again)), (std::vector<std::string> { "GET recordings", "GET batch" }));
    }
}

TEST (UploadThread, AFirstUploadGoesUpWhateverItsTitleSearchAnswers)
{
    struct Case { const char* name; int status; std::string body; std::string contentType; };
    // The title search answers with not found, a web page, an object or a server error; in every
    // case the first upload must still create its recording once.
    const Case cases[] = {
        { "not found", 404, R"({"response":404,"message":"Not found."})", "application/json" },
        { "a web page", 200, "<!DOCTYPE html><html><body>Maintenance</body></html>", "text/html" },
        { "an object", 200, R"({"data":[]})", "application/json" },
        { "a server error", 500, R"({"response":500,"message":"Server Error"})", "application/json" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SignedInUser user;
        const auto file = writeRin (user.folder().getChildFile ("intro.rin"), intro ("First Album", "Sam Fielding"));

        StandinClient::Failure answer;
        answer.endpoint = "GET recordings";
        answer.status = c.status;
        answer.body = c.body;
        answer.contentType = c.contentType;
        user.standin.inject (answer);

        UploadThread worker (nullptr);
        EXPECT_EQ (createsOfRun (worker, user, { file }), 1u);
        EXPECT_FALSE (worker.hasFailed()) << worker.getServerMessage();
        EXPECT_EQ (storedRecordings (user), juce::StringArray ("Intro / Sam Fielding / First Album"));
    }
}

TEST (UploadThread, ALostCreateFollowedByAnEmptyLookUpIsNotMadeAgainUntilTheUserSays)
{
    SignedInUser user;
    const auto file = writeRin (user.folder().getChildFile ("intro.rin"), intro ("First Album", "Sam Fielding"));

    // The create is cut off before the service stored it; its list does not
    // show it either way.
    user.standin.closeConnectionOn ("POST surge/recordings");
    UploadThread worker (nullptr);
    ASSERT_EQ (createsOfRun (worker, user, { file }), 1u);
    ASSERT_TRUE (worker.hasFailed());

    // The look-up finds nothing, so no create is made and the file is listed for confirmation.
    EXPECT_EQ (createsOfRun (worker, user, { file }), 0u);
    EXPECT_TRUE (worker.hasFailed());
    EXPECT_EQ (worker.getFilesToConfirm(), juce::StringArray (file.getFullPathName()));
    EXPECT_TRUE (storedRecordings (user).isEmpty());

    // Asked again on the next run, until the user says it may go up.
    EXPECT_EQ (createsOfRun (worker, user, { file }), 0u);
    // Still asked on the next run: the request to confirm is not dropped after one run.
    EXPECT_EQ (worker.getFilesToConfirm(), juce::StringArray (file.getFullPathName()));

    // Confirming the path lets the following run create the recording.
    worker.confirmNewUploads ({ file.getFullPathName() });
    worker.run();
    EXPECT_FALSE (worker.hasFailed()) << worker.getServerMessage();
    EXPECT_TRUE (worker.getFilesToConfirm().isEmpty());
    EXPECT_EQ (storedRecordings (user), juce::StringArray ("Intro / Sam Fielding / First Album"));
}
