#include "service/DownloadThread.h"

#include "documents/XmlFileReader.h"

#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "service/ApiWrapper.h"
#include "service/ServiceReplies.h"
#include "support/MessageLoop.h"
#include "support/OwnerProbe.h"
#include "support/RinFixtures.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/SignedInStandin.h"
#include "support/UnlimitedRequests.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{
    /** A signed-in user with one published recording whose RIN file the
        service holds, a folder to download into and scripted dialogs. */
    struct Download
    {
        /** The service lists the recording under listedTitle, or under its title when none is given. */
        explicit Download (const juce::String& trackNumber = "3", const juce::String& title = "Song",
                           const juce::String& listedTitle = {})
        {
            // The record's own track number and title decide the saved name, not the title the
            // service lists.
            auto record = RinFixtures::typicalRecording();
            record.details.trackNumber = trackNumber;
            record.details.title = title;

            rinFile = user.home.folder().getChildFile ("upload.rin");
            EXPECT_TRUE (RinWriter (record).writeToFile (rinFile));

            // Publishing under a separate listed title lets a test tell the listed name apart from
            // the record's.
            recording = user.publish (listedTitle.isEmpty() ? title : listedTitle, "Ada Lane");
            user.uploadRin (recording, rinFile);

            folder = user.home.folder().getChildFile ("Chosen");
            EXPECT_TRUE (folder.createDirectory());
            // Clearing the journal leaves only the worker's own requests for the checks.
            user.standin.clearJournal();
        }

        /** Starts the download and waits until its owner was told. */
        bool run (DownloadThread& worker, int timeoutMs = 20000)
        {
            // A refused start returns false at once instead of waiting for a notification that
            // never comes.
            if (! worker.startDownload (folder, recording.id))
                return false;

            return owner.waitUntilHandled (timeoutMs);
        }

        juce::StringArray savedNames() const { return childFileNames (folder); }

        /** The link the service names for the recording, asked afresh. */
        juce::String freshLink() const
        {
            const auto reply = juce::JSON::parse (ApiWrapper::getItem ("rin/recording", recording.id));
            return getStringProperty (reply[0], "file_path");
        }

        SignedInStandin user;
        ScriptedDialogs::Installation dialogs;
        OwnerProbe owner;
        SignedInStandin::Published recording;
        juce::File rinFile;
        juce::File folder;
    };

    /** The titles of the alerts that the owner shows of the read of a downloaded file. */
    juce::String alertsOf (const RinReadNotes& notes)
    {
        // Titles are joined with "|" in a fixed order, root problem first, so one string can be
        // compared; no notes give "".
        juce::StringArray titles;

        if (notes.irregularRoot)
            titles.add (RinReader::invalidRinTitle);

        if (notes.originUnknown)
            titles.add (RinReader::originUnknownTitle);

        return titles.joinIntoString ("|");
    }

    /** Lowers the time limits of every request while it lives. */
    struct QuickLimits
    {
        // saved is set from getRequestLimits before this body runs, so the destructor puts back
        // the limits that were in place before.
        QuickLimits()
        {
            auto quick = saved;
            // Only the JSON request limit drops to one second; the other limits keep their values.
            quick.jsonSeconds = 1;
            ApiWrapper::setRequestLimits (quick);
        }

        ~QuickLimits() { ApiWrapper::setRequestLimits (saved); }

        const ApiWrapper::RequestLimits saved = ApiWrapper::getRequestLimits();
    };
}

TEST (DownloadThread, SavesTheRinFileUnderTrackNumberAndTitle)
{
    Download download;
    DownloadThread worker (&download.owner);

    ASSERT_TRUE (download.run (worker));

    EXPECT_TRUE (worker.hasSucceeded());
    EXPECT_FALSE (worker.isDownloading());
    EXPECT_EQ (download.savedNames(), juce::StringArray ("3-Song.rin"));
    // The name is the track number, a hyphen and the title: "3" and "Song" give "3-Song.rin".
    EXPECT_EQ (worker.getTargetFile(), download.folder.getChildFile ("3-Song.rin"));
    EXPECT_EQ (worker.getTargetFile().loadFileAsString(), download.rinFile.loadFileAsString());
    EXPECT_FALSE (worker.getTempFile().exists());
    // The temporary name ends with the suffix passed to createPrivateTemporaryFile, and the file
    // is removed after the save.
    EXPECT_TRUE (worker.getTempFile().getFileName().endsWith ("tmpRinFile"));
    EXPECT_TRUE (worker.getSaveResult().wasOk());
    EXPECT_EQ (alertsOf (worker.getReadNotes()), "");

    // The worker shows nothing: its owner tells the user.
    EXPECT_TRUE (download.dialogs->messages().empty());

    // The owner's update came once, through the message loop.
    EXPECT_EQ (download.owner.handled, 1);
    EXPECT_EQ (download.owner.handledOffMessageThread, 0);

    const auto linkRequests = download.user.standin.journalFor ("rin/recording");
    ASSERT_EQ (linkRequests.size(), 1u);
    EXPECT_EQ (linkRequests[0].target, "/api/rin/recording/" + download.recording.id.toStdString());

    // The file itself is fetched without the user's identity.
    const auto fileRequests = download.user.standin.journalFor ("files");
    ASSERT_EQ (fileRequests.size(), 1u);
    EXPECT_EQ (fileRequests[0].method, "GET");
    // The file request carries neither identity header, so the user's id and token go only to the
    // API routes.
    EXPECT_FALSE (fileRequests[0].hasHeader ("Publisher-User-Id"));
    EXPECT_FALSE (fileRequests[0].hasHeader ("Publisher-User-Token"));
    EXPECT_EQ (worker.getUrl().toString (true), juce::String (download.user.standin.baseUrl() + fileRequests[0].target.substr (1)));
}

TEST (DownloadThread, RecordWithoutTrackNumberIsSavedUnderAHyphenAndItsTitle)
{
    Download download ("", "Song");
    DownloadThread worker (&download.owner);

    ASSERT_TRUE (download.run (worker));

    EXPECT_TRUE (worker.hasSucceeded());
    // An empty track number still leaves the hyphen in front of the title.
    EXPECT_EQ (download.savedNames(), juce::StringArray ("-Song.rin"));
}

TEST (DownloadThread, FailedDownloadsSaveNothingAndLeaveNoTemporaryFile)
{
    Download download;
    const QuickLimits quick;
    auto& standin = download.user.standin;
    const auto linkReply = [&] (const juce::String& link)
    {
        // Replaces the service's link reply with one naming the given link, for the cases that
        // test which links are refused.
        standin.failNext ("rin/recording", 1, 200, "[{\"file_path\":\"" + link.toStdString() + "\",\"file_name\":\"a.rin\"}]");
    };

    // fileRequested says whether a download from the files route is expected; alert lists the
    // expected read notes, empty for none.
    struct Case { const char* name; std::function<void()> arrange; bool fileRequested; const char* alert = ""; };
    // Failures in order: bad replies to the file request, bodies that are not a RIN file or are
    // too large, and a closed or stalled connection. Then links refused before any request, for
    // leaving the service's host or using another scheme; the "@" case makes example.com the host.
    // Last come redirects that leave the host, and six in a row, which is too many where the two
    // below are followed.
    const Case cases[] = {
        { "404 page",                [&] { standin.failNext ("files", 1, 404, "<html><h1>404 Not Found</h1></html>"); }, true },
        // Read as a RIN file, which it is not: the reader's own alerts.
        { "error page with 200",     [&] { standin.failNext ("files", 1, 200, "<html><h1>Sorry</h1></html>"); },         true, "Invalid RIN|Warning: Origin Unknown" },
        { "text page with 200",      [&] { standin.failNext ("files", 1, 200, "Service unavailable"); },                  true },
        { "500 with a RIN body",     [&] { standin.failNext ("files", 1, 500, download.rinFile.loadFileAsString().toStdString()); }, true },
        { "truncated body",          [&] { standin.truncateNext ("files", 1, 100); },                                     true },
        { "larger than a RIN file can be",
                                     [&] { standin.failNext ("files", 1, 200, download.rinFile.loadFileAsString().toStdString()
                                                                              + std::string ((size_t) XmlFileReader::maxXmlFileSize, ' ')); }, true },
        { "connection closed",       [&] { standin.closeConnectionOn ("files", 1); },                                     true },
        { "stalled body",            [&] { standin.holdNext ("files"); },                                                 true },
        { "plain http elsewhere",    [&] { linkReply ("http://example.com/files/a.rin"); },                               false },
        { "ftp",                     [&] { linkReply ("ftp://127.0.0.1/a.rin"); },                                         false },
        { "local file",              [&] { linkReply ("file:///etc/passwd"); },                                            false },
        { "user name before the loopback host",
                                     [&] { linkReply ("http://127.0.0.1:80@example.com/a.rin"); },                        false },
        { "redirect to plain http elsewhere",
                                     [&] { standin.redirectNext ("files", 1, "http://example.com/a.rin"); },              true },
        { "six redirects",           [&] { for (int call = 1; call <= 6; ++call)
                                               standin.redirectNext ("files", call, download.freshLink().toStdString()); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.arrange();
        standin.clearJournal();

        ScriptedDialogs::Installation dialogs;
        OwnerProbe owner;
        DownloadThread worker (&owner);
        ASSERT_TRUE (worker.startDownload (download.folder, download.recording.id));
        ASSERT_TRUE (owner.waitUntilHandled());

        EXPECT_FALSE (worker.hasSucceeded());
        EXPECT_FALSE (worker.isDownloading());
        EXPECT_TRUE (download.savedNames().isEmpty());
        EXPECT_EQ (worker.getTargetFile(), juce::File());
        EXPECT_FALSE (worker.getTempFile().exists());
        // Links that fail the rule are refused before anything is fetched from the files route.
        EXPECT_EQ (standin.journalFor ("files").empty(), ! c.fileRequested);

        // The worker notes what the read found; its owner shows it and the
        // warning, the worker itself says nothing.
        EXPECT_EQ (alertsOf (worker.getReadNotes()), c.alert);
        EXPECT_TRUE (dialogs->messages().empty());
        standin.clearFailures();
        // release lets go of a held reply, so the stalled case leaves no blocked call behind.
        standin.release();
    }
}

TEST (DownloadThread, RedirectsAreFollowedWhenTheyMeetTheLinkRule)
{
    Download download;
    const auto link = download.freshLink();
    // The first redirect goes to a fresh absolute link and the second, with status 307, to a
    // relative path on the same host. Both meet the link rule, so three file requests are made.
    download.user.standin.redirectNext ("files", 1, link.toStdString());
    download.user.standin.redirectNext ("files", 2, link.fromFirstOccurrenceOf ("/files/", true, false).toStdString(), 307);

    DownloadThread worker (&download.owner);
    ASSERT_TRUE (download.run (worker));

    EXPECT_TRUE (worker.hasSucceeded());
    EXPECT_EQ (download.savedNames(), juce::StringArray ("3-Song.rin"));
    EXPECT_EQ (download.user.standin.journalFor ("files").size(), 3u);
}

TEST (DownloadThread, NamesFromTheRecordStayInsideTheChosenFolder)
{
    struct Case { const char* name; juce::String trackNumber, title, savedAs; };
    // Separators and control characters become underscores, so "../../evil" cannot climb out and
    // the file sits directly in the chosen folder.
    const Case cases[] = {
        { "parent folders",     "3",    "../../evil",          "3-.._.._evil.rin" },
        { "both separators",    "12",   "a\\b/c",              "12-a_b_c.rin" },
        { "control characters", "4",    "line\nbreak\ttab",    "4-line_break_tab.rin" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Download download (c.trackNumber, c.title);
        const auto filesAround = download.user.home.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories);
        DownloadThread worker (&download.owner);

        ASSERT_TRUE (download.run (worker));

        EXPECT_TRUE (worker.hasSucceeded());
        EXPECT_EQ (download.savedNames().joinIntoString ("|"), c.savedAs);
        EXPECT_EQ (worker.getTargetFile().getParentDirectory(), download.folder);
        // The home folder holds the same number of entries as before the download.
        EXPECT_EQ (download.user.home.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), filesAround);
        EXPECT_EQ (worker.getTargetFile().getFileName(), c.savedAs);
        EXPECT_TRUE (download.dialogs->messages().empty());
    }
}

TEST (DownloadThread, ARecordOfAFiveMillionCharacterTitleIsSavedUnderAShortenedNameAndEnds)
{
    // 5000000 / 12 + 1 = 416667 repeats give 5000004 characters, which are cut to 5000000.
    const auto title = juce::String::repeatedString ("Night Drive ", 5000000 / 12 + 1).substring (0, 5000000);
    // The service lists the recording as plain "Night Drive". A saved name with "Night Drive"
    // repeated therefore proves the name came from the record.
    Download download ("3", title, "Night Drive");
    DownloadThread worker (&download.owner);

    // The bound only catches a download that never ends: building the name
    // once took minutes at 100% of a core.
    ASSERT_TRUE (download.run (worker, 120000));

    EXPECT_TRUE (worker.hasSucceeded());
    const auto names = download.savedNames();
    ASSERT_EQ (names.size(), 1);
    // The name is cut to 255 UTF-8 bytes and keeps both the track-number prefix and ".rin".
    EXPECT_EQ ((int) names[0].getNumBytesAsUTF8(), 255);
    EXPECT_TRUE (names[0].startsWith ("3-Night Drive Night Drive")) << names[0];
    EXPECT_TRUE (names[0].endsWith (".rin")) << names[0];
    EXPECT_EQ (worker.getTargetFile().loadFileAsString(), download.rinFile.loadFileAsString());
}

TEST (DownloadThread, AnExistingFileIsNeverReplaced)
{
    Download download;
    const auto mine = download.folder.getChildFile ("3-Song.rin");
    ASSERT_TRUE (mine.replaceWithText ("my own notes"));

    // A link with the name, even one that points nowhere, counts as taken.
    ASSERT_TRUE (download.folder.getChildFile ("missing").createSymbolicLink (download.folder.getChildFile ("3-Song (2).rin"), false));

    // createSymbolicLink is called on its target, "missing", making "3-Song (2).rin" a dangling
    // link that still counts as taken; the runs then save "(3)" and "(4)".
    for (const auto* expected : { "3-Song (3).rin", "3-Song (4).rin" })
    {
        SCOPED_TRACE (expected);
        // The owner count is reset so waitUntilHandled waits for this run's notification.
        download.owner.handled = 0;
        DownloadThread worker (&download.owner);
        ASSERT_TRUE (download.run (worker));

        EXPECT_TRUE (worker.hasSucceeded());
        EXPECT_EQ (worker.getTargetFile().getFileName(), expected);
        EXPECT_EQ (worker.getTargetFile().loadFileAsString(), download.rinFile.loadFileAsString());
    }

    EXPECT_EQ (mine.loadFileAsString(), "my own notes");
    // Nothing was written through the link, so its missing target still does not exist.
    EXPECT_FALSE (download.folder.getChildFile ("missing").exists());
}

TEST (DownloadThread, WithoutALinkNothingIsDownloadedAndTheOwnerIsToldOfTheFailure)
{
    Download download;
    auto& standin = download.user.standin;

    struct Case { const char* name; int status; const char* body; const char* serviceMessage; };
    // Only a JSON array whose first element names a link is accepted. A 404 carrying a message
    // passes that message to getServiceMessage; other replies leave it empty.
    const Case cases[] = {
        { "object instead of array", 200, R"({"file_path":"http://127.0.0.1:1/a.rin"})", "" },
        { "empty array",             200, "[]", "" },
        { "no RIN file yet",         404, R"({"response":404,"message":"No RIN file was uploaded for this recording."})",
          "No RIN file was uploaded for this recording." },
        { "not JSON",                200, "<html></html>", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        standin.failNext ("rin/recording", 1, c.status, c.body);
        OwnerProbe owner;
        DownloadThread worker (&owner);

        ASSERT_TRUE (worker.startDownload (download.folder, download.recording.id));
        ASSERT_TRUE (owner.waitUntilHandled());

        EXPECT_FALSE (worker.isDownloading());
        EXPECT_FALSE (worker.hasSucceeded());
        EXPECT_EQ (worker.getServiceMessage(), c.serviceMessage);
        EXPECT_TRUE (download.savedNames().isEmpty());

        // The owner says it; the worker itself shows nothing.
        EXPECT_TRUE (download.dialogs->messages().empty());
    }

    // With no link, no file request was made.
    EXPECT_TRUE (standin.journalFor ("files").empty());
}

TEST (DownloadThread, ASecondStartIsRefusedWhileADownloadRuns)
{
    Download download;
    // Holding the file reply keeps the download running during the refused second start.
    download.user.standin.holdNext ("files");
    DownloadThread worker (&download.owner);

    ASSERT_TRUE (worker.startDownload (download.folder, download.recording.id));
    ASSERT_TRUE (download.user.standin.waitForCall ("files"));
    EXPECT_TRUE (worker.isDownloading());
    EXPECT_FALSE (worker.startDownload (download.user.home.folder(), "another"));
    // The refused start changed neither the folder nor the hashid.
    EXPECT_EQ (worker.getFolder(), download.folder);
    EXPECT_EQ (worker.getHashid(), download.recording.id);

    EXPECT_EQ (download.user.standin.release ("files"), 1);
    ASSERT_TRUE (download.owner.waitUntilHandled());
    EXPECT_TRUE (worker.hasSucceeded());
    EXPECT_EQ (download.savedNames(), juce::StringArray ("3-Song.rin"));

    // Once it has ended, the next start is taken.
    download.owner.handled = 0;
    EXPECT_TRUE (download.run (worker));
    // The second run found "3-Song.rin" taken, so it saved "3-Song (2).rin".
    EXPECT_EQ (download.savedNames(), juce::StringArray ("3-Song (2).rin", "3-Song.rin"));
}

TEST (DownloadThread, StartingTheThreadItselfStartsNoDownload)
{
    Download download;
    DownloadThread worker (&download.owner);

    // Without a download: nothing is asked for.
    worker.startThread();
    // Started without startDownload, the thread ends at once and sends no request.
    EXPECT_TRUE (worker.waitForThreadToExit (WaitBounds::scaled (20000)));
    EXPECT_TRUE (download.user.standin.journalFor ("rin/recording").empty());

    // While one runs: it goes on undisturbed and is the only one.
    download.user.standin.holdNext ("files");
    ASSERT_TRUE (worker.startDownload (download.folder, download.recording.id));
    ASSERT_TRUE (download.user.standin.waitForCall ("files"));

    const auto tempFile = worker.getTempFile();
    EXPECT_TRUE (tempFile.existsAsFile());
    // The thread exits while the held download keeps running with the same temporary file, so this
    // start neither ends nor repeats the download.
    worker.startThread();
    EXPECT_TRUE (worker.waitForThreadToExit (WaitBounds::scaled (20000)));
    EXPECT_TRUE (worker.isDownloading());

    EXPECT_EQ (download.user.standin.release ("files"), 1);
    ASSERT_TRUE (download.owner.waitUntilHandled());
    EXPECT_TRUE (worker.hasSucceeded());
    EXPECT_EQ (worker.getTempFile(), tempFile);
    EXPECT_FALSE (tempFile.exists());
    EXPECT_EQ (download.savedNames(), juce::StringArray ("3-Song.rin"));
    // There is still only one link request and one file request, so the extra start began no
    // second download.
    EXPECT_EQ (download.user.standin.journalFor ("rin/recording").size(), 1u);
    EXPECT_EQ (download.user.standin.journalFor ("files").size(), 1u);
    EXPECT_TRUE (download.dialogs->messages().empty());
}

TEST (DownloadThread, DeletingTheWorkerEndsARunningDownloadAtOnce)
{
    Download download;
    // Held back, and no limit ends the download: only deleting the worker
    // can, and were it to wait for the download, the test would hang.
    UnlimitedRequests limits;
    // With UnlimitedRequests in place, no request limit can end the held file request.
    download.user.standin.holdNext ("files");
    juce::File tempFile;

    {
        auto worker = std::make_unique<DownloadThread> (&download.owner);
        ASSERT_TRUE (worker->startDownload (download.folder, download.recording.id));
        ASSERT_TRUE (download.user.standin.waitForCall ("files"));

        tempFile = worker->getTempFile();
        EXPECT_TRUE (tempFile.existsAsFile());

        // Deleting ends the download: the owner hears nothing, the temporary file is removed and
        // nothing is saved.
        worker.reset();
    }

    // Posted messages are pumped first, so a late notification would still be counted.
    ASSERT_TRUE (pumpPostedMessages());
    EXPECT_EQ (download.owner.handled, 0);
    EXPECT_FALSE (tempFile.exists());
    EXPECT_TRUE (download.savedNames().isEmpty());
    EXPECT_TRUE (download.dialogs->messages().empty());
}

TEST (DownloadThread, FileThatCannotBeSavedIsReportedOnceWithItsReasonAndTheTemporaryFileGoes)
{
    Download download;
    const auto chosen = download.folder;

    struct Case { const char* name; juce::File folder; bool readOnly; const char* reason; };
    // A folder that no longer exists and a read-only folder each give their own system reason.
    const Case cases[] = {
        { "a folder that went", chosen.getChildFile ("gone"), false, "No such file or directory" },
        { "a read-only folder", chosen, true, "Permission denied" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        download.folder = c.folder;
        download.owner.handled = 0;
        const auto before = download.dialogs->messages().size();
        DownloadThread worker (&download.owner);

        {
            // The workers that save are started inside, and keep the restriction.
            std::optional<ScopedReadOnlyFolder> protect;
            // The read-only restriction ends with this block, before the checks and before the
            // next case.
            if (c.readOnly)
                protect.emplace (chosen);

            ASSERT_TRUE (download.run (worker));
        }

        // The download itself succeeded; why it was not saved is the
        // owner's to tell.
        EXPECT_TRUE (worker.hasSucceeded());
        // The failed save shows as an empty target file, with folderTookNoFile set and the reason
        // in the save result.
        EXPECT_EQ (worker.getTargetFile(), juce::File());
        EXPECT_FALSE (worker.getTempFile().exists());
        EXPECT_TRUE (download.savedNames().isEmpty());
        EXPECT_TRUE (worker.folderTookNoFile());
        EXPECT_TRUE (worker.getSaveResult().failed());
        EXPECT_TRUE (worker.getSaveResult().getErrorMessage().contains (c.reason)) << worker.getSaveResult().getErrorMessage();
        // The failed save adds no dialog message.
        EXPECT_EQ (download.dialogs->messages().size(), before);
    }

    // The worker never creates a missing folder.
    EXPECT_FALSE (chosen.getChildFile ("gone").exists());
}

TEST (DownloadThread, StartsInTheDownloadsFolder)
{
    TemporaryHome home;

    struct Case { const char* name; std::function<void()> arrange; bool isDownloads; };
    // Cases run in order on one home: first nothing, then a file named Downloads, then that file
    // replaced by a folder.
    const Case cases[] = {
        { "no Downloads folder",        [] {}, false },
        { "Downloads is a file",        [&] { home.folder().getChildFile ("Downloads").replaceWithText ("x"); }, false },
        { "Downloads is a folder",      [&] { home.folder().getChildFile ("Downloads").deleteFile();
                                              home.folder().getChildFile ("Downloads").createDirectory(); }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.arrange();
        // The default is Downloads in home only when it is a folder; otherwise it is an empty
        // File.
        const auto expected = c.isDownloads ? home.folder().getChildFile ("Downloads") : juce::File();

        EXPECT_EQ (defaultDownloadFolder(), expected);
        // A worker may be built with no owner, and it starts in the default folder.
        DownloadThread worker (nullptr);
        EXPECT_EQ (worker.getFolder(), expected);
        EXPECT_EQ (worker.getThreadName(), "RIN Download Thread");
        EXPECT_FALSE (worker.hasSucceeded());
    }
}
