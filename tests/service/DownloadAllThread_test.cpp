/*
 * Tests DownloadAllThread, which asks the service for a release's archive link and downloads the
 * archive. It saves the archive in a chosen folder under a cleaned-up release title, then notifies
 * its owner through the message loop. The worker shows no dialogs: the outcome, target file, save
 * result and whether the folder took no file are read after waitUntilHandled. Each case gets a
 * fresh worker and owner, while the fixture's folder collects every saved archive.
 */
#include "service/DownloadAllThread.h"

#include "documents/RinWriter.h"
#include "support/MessageLoop.h"
#include "support/OwnerProbe.h"
#include "support/RinFixtures.h"
#include "support/ScriptedDialogs.h"
#include "support/SignedInStandin.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    /** A signed-in user with a published release of two recordings whose RIN
        files the service holds, a folder to download into and scripted dialogs. */
    struct ReleaseDownload
    {
        ReleaseDownload()
        {
            // Both recordings are published into the same release, "Roads", as track 1. The
            // release archive therefore holds two RIN files, and releaseHashid is the same from
            // either one.
            for (const auto* title : { "Night Drive", "Morning" })
            {
                auto record = RinFixtures::typicalRecording();
                record.details.title = title;
                const auto file = user.home.folder().getChildFile (juce::String (title) + ".rin");
                EXPECT_TRUE (RinWriter (record).writeToFile (file));

                const auto recording = user.publish (title, "Ada Lane", { { "Roads", "1" } });
                user.uploadRin (recording, file);
                releaseHashid = recording.albumHashids[0];
            }

            folder = user.home.folder().getChildFile ("Chosen");
            EXPECT_TRUE (folder.createDirectory());
            // The journal is cleared so later checks see only the worker's requests.
            user.standin.clearJournal();
        }

        juce::StringArray savedNames() const { return childFileNames (folder); }

        SignedInStandin user;
        ScriptedDialogs::Installation dialogs;
        juce::String releaseHashid;
        juce::File folder;
    };
}

TEST (DownloadAllThread, SavesTheArchiveUnderTheReleaseTitle)
{
    ReleaseDownload download;

    struct Case { const char* name; juce::String archiveName; const char* savedAs; };
    // Names are cleaned before use. Slashes, backslashes and control characters become
    // underscores, and ".." and leading dots become underscores, so the name is neither hidden nor
    // a parent reference. Other punctuation stays, an empty title becomes "Release", and a name
    // already in use gets " (2)".
    const Case cases[] = {
        { "plain title",              "Roads",             "Roads.zip" },
        { "the same title again",     "Roads",             "Roads (2).zip" },
        { "separators and a newline", "AC/DC\\Live\nTour", "AC_DC_Live_Tour.zip" },
        { "home folder sign",         "~root",             "~root.zip" },
        { "parent folder",            "..",                "__.zip" },
        { "hidden name",              ".._.._tmp_evil: Part_2?*", "___.._tmp_evil: Part_2?*.zip" },
        { "no name",                  "",                  "Release.zip" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScriptedDialogs::Installation dialogs;
        OwnerProbe owner;
        DownloadAllThread worker (&owner);

        ASSERT_TRUE (worker.startDownload (download.folder, download.releaseHashid, c.archiveName));
        ASSERT_TRUE (owner.waitUntilHandled());

        EXPECT_TRUE (worker.hasSucceeded());
        EXPECT_EQ (owner.handledOffMessageThread, 0);
        // getChildFile resolves the "./" prefix, so this compares against the plain child path.
        EXPECT_EQ (worker.getTargetFile(), download.folder.getChildFile ("./" + juce::String (c.savedAs)));
        // The temporary file is gone after a successful save.
        EXPECT_FALSE (worker.getTempFile().exists());

        juce::ZipFile archive (worker.getTargetFile());
        ASSERT_EQ (archive.getNumEntries(), 2);
        EXPECT_EQ (archive.getEntry (0)->filename, "1-Night Drive.rin");

        // Saved, which its owner tells; the worker itself shows nothing.
        EXPECT_TRUE (worker.getSaveResult().wasOk());
        EXPECT_TRUE (dialogs->messages().empty());
    }

    // Each of the seven cases saved its own archive, the repeated "Roads" included, so nothing was
    // overwritten.
    EXPECT_EQ (download.savedNames().size(), 7);

    const auto linkRequests = download.user.standin.journalFor ("rin/album");
    ASSERT_FALSE (linkRequests.empty());
    // The archive link is requested by the release hashid.
    EXPECT_EQ (linkRequests[0].target, "/api/rin/album/" + download.releaseHashid.toStdString());
}

TEST (DownloadAllThread, FailuresSaveNothingAndAreLeftToTheOwnerToTell)
{
    ReleaseDownload download;
    auto& standin = download.user.standin;

    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        bool reported;              // the owner is told
        bool succeeded;
        juce::String saveReason;    // why a complete archive was not saved, if it was not
        juce::File folder;
    };

    // Each arrange call scripts one failure. In the last case the download works but the save into
    // a missing folder fails, so hasSucceeded is true and the save result carries the system's
    // reason.
    const Case cases[] = {
        { "no archive_link: nothing downloaded, the owner told",
          [&] { standin.failNext ("rin/album", 1, 200, R"({"response":200})"); }, true, false, {}, download.folder },
        { "unknown release",
          [&] { standin.failNext ("rin/album", 1, 404, R"({"response":404})"); }, true, false, {}, download.folder },
        { "404 page",
          [&] { standin.failNext ("files", 1, 404, "<html>Not Found</html>"); }, true, false, {}, download.folder },
        { "truncated archive",
          [&] { standin.truncateNext ("files", 1, 10); }, true, false, {}, download.folder },
        { "plain http elsewhere",
          [&] { standin.failNext ("rin/album", 1, 200, R"({"archive_link":"http://example.com/a.zip"})"); }, true, false, {}, download.folder },
        { "folder that does not exist",
          [] {}, true, true, "No such file or directory", download.folder.getChildFile ("gone") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.arrange();
        ScriptedDialogs::Installation dialogs;
        OwnerProbe owner;
        DownloadAllThread worker (&owner);

        ASSERT_TRUE (worker.startDownload (c.folder, download.releaseHashid, "Roads"));

        if (c.reported)
        {
            // The owner is notified in every listed case, failures included.
            ASSERT_TRUE (owner.waitUntilHandled());
        }
        else
        {
            EXPECT_TRUE (worker.waitForThreadToExit (WaitBounds::scaled (20000)));
            ASSERT_TRUE (pumpPostedMessages());
            EXPECT_EQ (owner.handled, 0);
        }

        EXPECT_FALSE (worker.isDownloading());
        EXPECT_EQ (worker.hasSucceeded(), c.succeeded);
        EXPECT_TRUE (download.savedNames().isEmpty());
        // No temporary file survives a failed download.
        EXPECT_FALSE (worker.getTempFile().exists());

        EXPECT_EQ (worker.getSaveResult().getErrorMessage(), c.saveReason);
        // folderTookNoFile is true exactly when a complete archive failed to be saved.
        EXPECT_EQ (worker.folderTookNoFile(), c.saveReason.isNotEmpty());
        EXPECT_TRUE (dialogs->messages().empty());

        // Clearing failures stops an unused scripted failure from leaking into the next case.
        standin.clearFailures();
    }
}

TEST (DownloadAllThread, ANewStartIsRefusedWhileADownloadRuns)
{
    ReleaseDownload download;
    // Holding the file reply keeps the first download running while the second start is tried.
    download.user.standin.holdNext ("files");
    OwnerProbe owner;
    DownloadAllThread worker (&owner);

    ASSERT_TRUE (worker.startDownload (download.folder, download.releaseHashid, "Roads"));
    ASSERT_TRUE (download.user.standin.waitForCall ("files"));
    EXPECT_FALSE (worker.startDownload (download.folder, "other", "Other"));
    // The refused start leaves the running download's archive name unchanged.
    EXPECT_EQ (worker.getArchiveName(), "Roads");

    // release returns how many held calls it let through, here the single download.
    EXPECT_EQ (download.user.standin.release ("files"), 1);
    ASSERT_TRUE (owner.waitUntilHandled());
    EXPECT_EQ (download.savedNames(), juce::StringArray ("Roads.zip"));
}
