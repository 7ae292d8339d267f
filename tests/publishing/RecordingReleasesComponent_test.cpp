/*
 * Tests the "Download All RINs" action on a published release. Each test publishes one recording,
 * with an uploaded RIN file, on a release through PublishedPage, loads the page, queues a folder
 * answer for the directory chooser, picks the action and waits for the message it shows. The
 * standin's journal records the requests the page made, and failNext sets the reply to the next
 * call of an endpoint, so a download can be made to succeed or to meet a refused link, a body that
 * is no archive or a cut archive. The folder answer must be queued before the action is chosen,
 * because choosing it opens the chooser.
 */
#include "publishing/PublishedPage.h"

#include "documents/RinWriter.h"
#include "support/RinFixtures.h"

namespace
{
    using Message = ScriptedDialogs::Message;

    /** Publishes a recording with its RIN file on a release of that title. */
    SignedInStandin::Published publishOnRelease (PublishedPage& page, const juce::String& releaseTitle)
    {
        // The fixture record is renamed to track 1, "Opener", the same title the recording is then
        // published under.
        auto record = RinFixtures::typicalRecording();
        record.details.trackNumber = "1";
        record.details.title = "Opener";

        // The RIN file is written into the test's home folder; if the write fails, the upload has
        // nothing to send.
        const auto rinFile = page.user.home.folder().getChildFile ("upload.rin");
        EXPECT_TRUE (RinWriter (record).writeToFile (rinFile));

        // The release is given as a { title, track number } pair, and the tests then address it as
        // index 0 of the recording's albumIds and albumHashids.
        const auto recording = page.user.publish ("Opener", "Ada Lane", { { releaseTitle, "1" } });
        page.user.uploadRin (recording, rinFile);
        return recording;
    }

    /** Publishes a recording on a release of that title, has the service
        answer the next call of the endpoint as given, picks "Download All
        RINs" on the release into a new folder, and returns the folder once
        a message was shown. */
    juce::File downloadAllAnswered (PublishedPage& published, const juce::String& releaseTitle,
                                    const std::string& endpoint, int status, const std::string& body)
    {
        // Publishing comes first, so the release exists by the time the page loads.
        const auto recording = publishOnRelease (published, releaseTitle);
        const auto folder = published.user.home.folder().getChildFile ("Chosen");
        EXPECT_TRUE (folder.createDirectory());
        // The page is loaded before the reply is set, so none of the loading requests is the one
        // that gets the scripted answer.
        EXPECT_TRUE (published.load());
        published.user.standin.failNext (endpoint, 1, status, body);

        published.dialogs->answerDirectoryChooser (folder);
        PublishedPage::choose (published.releases(), recording.albumIds[0], ReleaseEntry::Action::downloadAllRins);
        EXPECT_TRUE (published.waitForMessages (1));
        return folder;
    }
}

TEST (RecordingReleasesComponent, DownloadAllRinsSavesTheArchiveUnderTheReleaseTitle)
{
    struct Case { const char* name; juce::String releaseTitle; juce::String savedAs; };
    // The hostile title holds parent-directory steps and both kinds of slash, and the expected
    // name has none of them, so the archive stays inside the chosen folder.
    const Case cases[] = {
        { "plain title",   "Night Drive",        "Night Drive.zip" },
        { "hostile title", "../../up\\and/away", "___.._up_and_away.zip" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case builds a fresh page, so neither journal nor messages carry over from the case
        // before.
        PublishedPage published;
        const auto recording = publishOnRelease (published, c.releaseTitle);
        const auto folder = published.user.home.folder().getChildFile ("Chosen");
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (published.load());
        // The journal is cleared after loading, so only the download's requests are counted at the
        // end.
        published.user.standin.clearJournal();
        // Entries in the home folder before the download; the count is compared afterwards to show
        // that nothing new appeared beside Chosen.
        const auto around = published.user.home.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories);

        published.dialogs->answerDirectoryChooser (folder);
        PublishedPage::choose (published.releases(), recording.albumIds[0], ReleaseEntry::Action::downloadAllRins);
        ASSERT_TRUE (published.waitForMessages (1));

        EXPECT_EQ (published.dialogs->messages()[0],
                   (Message { juce::MessageBoxIconType::NoIcon, "Success!",
                              "Your files were successfully downloaded as \"" + c.savedAs + "\" in the folder \""
                                  + folder.getFullPathName() + "\"." }));
        // A non-recursive search for files only: exactly one archive, and nothing else, must land
        // in the chosen folder.
        const auto saved = folder.findChildFiles (juce::File::findFiles, false, "*");
        ASSERT_EQ (saved.size(), 1);
        EXPECT_EQ (saved[0].getFileName(), c.savedAs);
        EXPECT_EQ (published.user.home.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), around);

        // The archive link is asked for by the release's hashid, nothing else by anything.
        const auto sent = published.user.standin.journal();
        // Exactly two requests: first the link by hashid, then the archive from the files
        // endpoint.
        ASSERT_EQ (sent.size(), 2u);
        EXPECT_EQ (sent[0].target, "/api/rin/album/" + recording.albumHashids[0].toStdString());
        EXPECT_EQ (sent[1].endpoint, "files");
    }
}

TEST (RecordingReleasesComponent, AFailedArchiveDownloadIsReported)
{
    // Each case sets which endpoint answers, with what status and body, and the warning text the
    // user must see.
    struct Case { const char* name; const char* endpoint; int status; const char* body; const char* shownText; };
    // A 404 page from files shows only the general text; a refused link with a JSON message gets
    // that message after a blank line; a 200 reply without a link is also a failure.
    const Case cases[] = {
        { "archive answers a 404 page", "files", 404, "<html><body><h1>404 Not Found</h1></body></html>",
          "An error occurred downloading your file. Please try again later." },
        { "link refused with a message", "rin/album", 404, R"({"response":404,"message":"Release not found."})",
          "An error occurred downloading your file. Please try again later.\n\nRelease not found." },
        { "link reply without a link", "rin/album", 200, R"({"response":200})",
          "An error occurred downloading your file. Please try again later." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PublishedPage published;
        const auto folder = downloadAllAnswered (published, "Night Drive", c.endpoint, c.status, c.body);
        ASSERT_FALSE (published.dialogs->messages().empty());

        EXPECT_EQ (published.dialogs->messages()[0],
                   (Message { juce::MessageBoxIconType::WarningIcon, "An error occurred", c.shownText }));
        // No failure leaves anything in the chosen folder.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        // The link is requested once, so a failure is reported without being retried.
        EXPECT_EQ (published.user.standin.journalFor ("rin/album").size(), 1u);
    }
}

TEST (RecordingReleasesComponent, ADownloadThatIsNoWholeArchiveIsRefusedSayingWhatWasWrong)
{
    // A whole archive of two RIN files, as the service makes one.
    juce::MemoryOutputStream archive;
    {
        // Two small entries at compression level 9 with a fixed time make a real archive to cut
        // from; the builder takes the streams, and each stream keeps its own copy of the bytes.
        juce::ZipFile::Builder builder;
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ("<rin/>", 6), true), 9, "1-Opener.rin", juce::Time (2026, 0, 1, 12, 0));
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock ("<rin></rin>", 11), true), 9, "2-Closer.rin", juce::Time (2026, 0, 1, 12, 0));
        ASSERT_TRUE (builder.writeToStream (archive, nullptr));
    }

    // The archive's bytes are copied into a string so that substrings can serve as cut-short
    // bodies.
    const std::string whole (static_cast<const char*> (archive.getData()), archive.getDataSize());
    const std::string loginPage ("<html><body>Login required</body></html>\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
    ASSERT_EQ (loginPage.size(), 55u);

    struct Case { const char* name; std::string body; juce::String told; bool saved; };
    // Half the archive and the archive less its last 10 bytes both lose the
    // end-of-central-directory record that closes a zip file, and both are reported as cut short;
    // an HTML page sent with 200 is reported as no zip at all.
    const Case cases[] = {
        { "a log-in page with 200", loginPage,
          "Your RIN files could not be downloaded: what the service sent is not a zip archive.", false },
        { "an archive cut short", whole.substr (0, whole.size() / 2),
          "Your RIN files could not be downloaded: the archive arrived cut short. Please try again.", false },
        { "an archive without its directory's end", whole.substr (0, whole.size() - 10),
          "Your RIN files could not be downloaded: the archive arrived cut short. Please try again.", false },
        { "a whole archive", whole, {}, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PublishedPage published;
        const auto folder = downloadAllAnswered (published, "Roads", "files", 200, c.body);
        ASSERT_FALSE (published.dialogs->messages().empty());

        if (c.saved)
        {
            EXPECT_EQ (published.dialogs->messages()[0].title, "Success!");
            juce::MemoryBlock saved;
            ASSERT_TRUE (folder.getChildFile ("Roads.zip").loadFileAsData (saved));
            // The saved file must equal the received bytes exactly.
            EXPECT_EQ (saved, juce::MemoryBlock (whole.data(), whole.size()));
        }
        else
        {
            EXPECT_EQ (published.dialogs->messages()[0], (Message { juce::MessageBoxIconType::WarningIcon, "An error occurred", c.told }));
            // A refused body leaves no file behind, not even a partial one.
            EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        }
    }
}

TEST (RecordingReleasesComponent, AnArchiveThatCannotBeSavedIsReportedWithItsReason)
{
    PublishedPage published;
    const auto recording = publishOnRelease (published, "Night Drive");
    // Neither Chosen nor gone is ever created, so the folder the user chose does not exist when
    // the archive arrives.
    const auto gone = published.user.home.folder().getChildFile ("Chosen").getChildFile ("gone");
    ASSERT_TRUE (published.load());

    // Chosen, then gone before the archive arrived.
    published.dialogs->answerDirectoryChooser (gone);
    PublishedPage::choose (published.releases(), recording.albumIds[0], ReleaseEntry::Action::downloadAllRins);
    ASSERT_TRUE (published.waitForMessages (1));

    // Exactly one message, naming the folder and ending with the system's reason for the failed
    // write.
    EXPECT_EQ (published.dialogs->messages(),
               (std::vector<Message> { { juce::MessageBoxIconType::WarningIcon, "An error occurred",
                                         "Your RIN files could not be downloaded at this time: the folder \""
                                             + gone.getFullPathName() + "\" does not take new files\n\nReason: No such file or directory." } }));
    // The failed download does not create the missing folder.
    EXPECT_FALSE (gone.exists());
}
