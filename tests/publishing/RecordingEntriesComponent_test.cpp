#include "publishing/PublishedPage.h"

#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "documents/SessionConfig.h"
#include "service/ApiWrapper.h"
#include "service/ServiceAddress.h"
#include "service/ServiceReplies.h"
#include "support/RinFixtures.h"

namespace
{
    using Message = ScriptedDialogs::Message;

    /** The success message of a file saved under that name in that folder. */
    Message downloaded (const juce::File& folder, const juce::String& savedAs)
    {
        // The folder appears by its full path and the file by the name it was saved under.
        return { juce::MessageBoxIconType::NoIcon, "Success!",
                 "Your file was successfully downloaded as \"" + savedAs + "\" in the folder \"" + folder.getFullPathName() + "\"." };
    }
    const Message downloadFailed { juce::MessageBoxIconType::WarningIcon, "An error occurred",
                                   "An error occurred downloading your file. Please try again later." };
    // Shown when a download is asked for while an earlier one is running or its outcome has not
    // yet been read.
    const Message busy { juce::MessageBoxIconType::WarningIcon, "Please wait",
                         "Another download is still under way. Please try again when it has finished." };

    /** The page with one published recording whose RIN file the service
        holds, and a folder to download into. */
    struct PublishedRecording
    {
        explicit PublishedRecording (const juce::String& title = "Song")
        {
            auto record = RinFixtures::typicalRecording();
            // Track number 3 and the title give the saved name "3-Song.rin" that the tests expect.
            record.details.trackNumber = "3";
            record.details.title = title;

            rinFile = page.user.home.folder().getChildFile ("upload.rin");
            EXPECT_TRUE (RinWriter (record).writeToFile (rinFile));

            recording = page.user.publish (title, "Ada Lane");
            page.user.uploadRin (recording, rinFile);

            folder = page.user.home.folder().getChildFile ("Chosen");
            EXPECT_TRUE (folder.createDirectory());
            EXPECT_TRUE (page.load());
            // Cleared after loading, so each test's journal holds only the requests made by its
            // own actions.
            page.user.standin.clearJournal();
        }

        /** Picks "Download RIN File" on the row, choosing the folder, and
            waits for the message that ends it. */
        bool download (const juce::File& chosen)
        {
            // Counting first lets the wait stop at exactly one more message, whatever came before;
            // the chooser's answer is set before the action that opens it.
            const auto shown = page.dialogs->messages().size();
            page.dialogs->answerDirectoryChooser (chosen);
            PublishedPage::choose (page.recordings(), recording.id, RecordingEntry::Action::downloadRinFile);
            return page.waitForMessages (shown + 1);
        }

        juce::StringArray savedNames() const { return childFileNames (folder); }

        PublishedPage page;
        SignedInStandin::Published recording;
        juce::File rinFile;
        juce::File folder;
    };
}

TEST (RecordingEntriesComponent, CopyShareLinkPutsTheEncodedHashidLinkOnTheClipboardAndSaysSo)
{
    PublishedPage published;
    const auto recording = published.user.publish ("Night Drive", "Ada Lane");

    // A hashid the service might one day send with characters a path cannot hold.
    published.user.standin.setAnswer ("GET recordings", 200, R"([{"id":"7","hashid":"aB3/dE 5?é","title":"T","artist_name":"A"},
                                                                 {"id":"8","title":"No hashid","artist_name":"A"}])");
    ASSERT_TRUE (published.load());
    published.user.standin.clearJournal();

    struct Case { const char* rowId; juce::String link; const char* name; };
    // Characters that a path segment cannot hold are percent-encoded in the expected link, and a
    // row without a hashid gives a link that simply ends in "recordings/".
    const Case cases[] = {
        { "7", serviceRootUrl() + "recordings/aB3%2FdE%205%3F%C3%A9", "\"T\" by A" },
        { "8", serviceRootUrl() + "recordings/", "\"No hashid\" by A" },
    };
    std::vector<ScriptedDialogs::Message> said;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rowId);
        // Setting a known text first lets the wait tell when the copy has happened.
        juce::SystemClipboard::copyTextToClipboard ("before");
        PublishedPage::choose (published.recordings(), c.rowId, RecordingEntry::Action::copyShareLink);
        ASSERT_TRUE (pumpUntil ([] { return juce::SystemClipboard::getTextFromClipboard() != "before"; }));

        EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), c.link);
        said.push_back ({ juce::MessageBoxIconType::NoIcon, "Share Link Copied",
                          "The share link of " + juce::String (c.name) + " was copied to the clipboard:\n" + c.link });
        // The actions box goes back to no selection, id 0, after the copy.
        ASSERT_TRUE (pumpUntil ([&] { return PublishedPage::row (published.recordings(), c.rowId)->getActionsBox().getSelectedId() == 0; }));
        EXPECT_EQ (PublishedPage::row (published.recordings(), c.rowId)->getActionsBox().getSelectedId(), 0);
    }

    // Each copy says so, naming the recording and the link.
    EXPECT_EQ (published.dialogs->messages(), said);
    // Copying a link makes no request to the service.
    EXPECT_TRUE (published.user.standin.journal().empty());
    EXPECT_TRUE (RecordingEntriesComponent::shareLinkFor (recording.hashid).endsWith ("/recordings/" + recording.hashid));
}

TEST (RecordingEntriesComponent, DownloadRinFileSavesIntoTheChosenFolder)
{
    PublishedRecording published;

    ASSERT_TRUE (published.download (published.folder));

    EXPECT_EQ (published.page.dialogs->messages(), std::vector<Message> { downloaded (published.folder, "3-Song.rin") });
    EXPECT_EQ (published.savedNames(), juce::StringArray ("3-Song.rin"));
    EXPECT_EQ (published.folder.getChildFile ("3-Song.rin").loadFileAsString(), published.rinFile.loadFileAsString());

    // The link is asked for by the recording's id.
    const auto links = published.page.user.standin.journalFor ("rin/recording");
    ASSERT_EQ (links.size(), 1u);
    // Only the link is asked for by the recording's id; the file itself is then requested through
    // the "files" endpoint.
    EXPECT_EQ (links[0].target, "/api/rin/recording/" + published.recording.id.toStdString());
}

TEST (RecordingEntriesComponent, ADownloadThatFailsIsReportedAndSavesNothing)
{
    PublishedRecording published;
    auto& standin = published.page.user.standin;

    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        const char* serviceMessage;   // shown under the warning's own text
        bool linkAskedOnly;           // no file request follows
    };

    // Failures of the file request itself (an HTML 404, a dropped connection) still follow a link
    // request, while failures of the link request end there. Only a JSON reply with a message adds
    // that message after a blank line. The dropped-link case closes both the first and the second
    // link call.
    const Case cases[] = {
        { "404 page",          [&] { standin.failNext ("files", 1, 404, "<html><body><h1>404 Not Found</h1></body></html>"); }, "", false },
        { "connection closed", [&] { standin.closeConnectionOn ("files", 1); }, "", false },
        { "link refused with a message",
          [&] { standin.failNext ("rin/recording", 1, 404, R"({"response":404,"message":"No RIN file was uploaded for this recording."})"); },
          "No RIN file was uploaded for this recording.", true },
        { "link request answers 500", [&] { standin.failNext ("rin/recording", 1, 500, "Internal Server Error"); }, "", true },
        { "link request dropped",
          [&] { standin.closeConnectionOn ("rin/recording", 1); standin.closeConnectionOn ("rin/recording", 2); }, "", true },
        { "empty link reply",  [&] { standin.failNext ("rin/recording", 1, 200, ""); }, "", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        standin.clearJournal();
        c.arrange();
        const auto shown = published.page.dialogs->messages().size();

        ASSERT_TRUE (published.download (published.folder));

        auto expected = downloadFailed;
        // An empty service message leaves the warning's text as it is.
        if (*c.serviceMessage != 0)
            expected.text << "\n\n" << c.serviceMessage;

        EXPECT_EQ (published.page.dialogs->messages().size(), shown + 1);
        EXPECT_EQ (published.page.dialogs->messages().back(), expected);
        EXPECT_TRUE (published.savedNames().isEmpty());
        // A failed download leaves no temporary file behind.
        EXPECT_FALSE (published.page.recordings().getDownloadThread().getTempFile().exists());
        EXPECT_FALSE (standin.journalFor ("rin/recording").empty());
        EXPECT_EQ (standin.journalFor ("files").empty(), c.linkAskedOnly);
        // Failures a case did not use must not carry over into the next case.
        standin.clearFailures();
    }
}

TEST (RecordingEntriesComponent, WhatTheDownloadedFileReadAsAndAFolderThatTookNoFileAreTold)
{
    PublishedRecording published;
    auto& standin = published.page.user.standin;
    const auto gone = published.folder.getChildFile ("gone");
    // These use the RIN reader's own titles and texts, so the expectations follow any change made
    // to them.
    const Message invalidRin { juce::MessageBoxIconType::NoIcon, RinReader::invalidRinTitle, RinReader::invalidRinText };
    const Message originUnknown { juce::MessageBoxIconType::WarningIcon, RinReader::originUnknownTitle, RinReader::originUnknownText };
    // The "gone" folder is never created, so saving fails and the system's reason is appended.
    const Message notSaved { juce::MessageBoxIconType::WarningIcon, "An error occurred",
                             "The file could not be saved to the location specified: the folder \"" + gone.getFullPathName()
                                 + "\" does not take new files\n\nReason: No such file or directory." };

    // Trying again fetches the same page: the message says what was wrong instead.
    const Message notRin { juce::MessageBoxIconType::WarningIcon, "An error occurred",
                           "Your file could not be downloaded: what the service sent is not a RIN file." };

    struct Case { const char* name; std::function<void()> arrange; juce::File folder; std::vector<Message> told; };
    // A 200 page that is not a RIN file is still read: the reader's two messages come first, then
    // the one saying nothing was saved.
    const Case cases[] = {
        // Read as a RIN file, which it is not: what the read found, then why nothing was saved.
        { "an error page with 200", [&] { standin.failNext ("files", 1, 200, "<html><h1>Sorry</h1></html>"); },
          published.folder, { invalidRin, originUnknown, notRin } },
        { "a log-in page of 55 bytes with 200", [&] { standin.failNext ("files", 1, 200, "<html><body>Login required</body></html>\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"); },
          published.folder, { invalidRin, originUnknown, notRin } },
        { "a folder gone before the file came", [] {}, gone, { notSaved } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.arrange();
        const auto shown = published.page.dialogs->messages().size();

        // Waits for the whole expected sequence; settling afterwards gives any extra message time
        // to appear, which the exact comparison would then catch.
        const auto tellsAll = [&] { return published.page.dialogs->messages().size() >= shown + c.told.size(); };
        published.page.dialogs->answerDirectoryChooser (c.folder);
        PublishedPage::choose (published.page.recordings(), published.recording.id, RecordingEntry::Action::downloadRinFile);
        ASSERT_TRUE (pumpUntil (tellsAll));
        ASSERT_TRUE (published.page.settle());

        const auto& messages = published.page.dialogs->messages();
        // Only this case's messages, counted from the size taken before it.
        EXPECT_EQ (std::vector<Message> (messages.begin() + (long) shown, messages.end()), c.told);
        EXPECT_TRUE (published.savedNames().isEmpty());
        standin.clearFailures();
    }
}

TEST (RecordingEntriesComponent, AHostileTitleIsSavedInsideTheChosenFolder)
{
    PublishedRecording published ("../../evil\nname");
    const auto around = published.page.user.home.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories);

    ASSERT_TRUE (published.download (published.folder));

    // The slashes and the newline become "_" after the "3-" track prefix, and the home folder's
    // count of children is unchanged, so nothing was written beside the chosen folder.
    EXPECT_EQ (published.page.dialogs->messages(), std::vector<Message> { downloaded (published.folder, "3-.._.._evil_name.rin") });
    EXPECT_EQ (published.savedNames(), juce::StringArray ("3-.._.._evil_name.rin"));
    EXPECT_EQ (published.page.user.home.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), around);
}

TEST (RecordingEntriesComponent, ASignedLinkIsRequestedExactlyAsTheServiceSentIt)
{
    PublishedRecording published;
    auto& standin = published.page.user.standin;
    // The real link the service gives for the recording, to which a signed query is then appended.
    const auto link = getStringProperty (juce::JSON::parse (ApiWrapper::getItem ("rin/recording", published.recording.id))[0],
                                         "file_path");
    // Plus signs, percent escapes and colons must reach the file request untouched, neither
    // decoded nor encoded again.
    const std::string query = "?Signature=a+b/c%2Fd%3D&Expires=12:30:00&Key-Pair-Id=K%2BL";
    standin.failNext ("rin/recording", 1, 200, "[{\"file_path\":\"" + link.toStdString() + query + "\"}]");
    standin.clearJournal();

    ASSERT_TRUE (published.download (published.folder));

    const auto files = standin.journalFor ("files");
    ASSERT_EQ (files.size(), 1u);
    // The expected target is the link after the base URL (minus the base URL's last character),
    // with the query exactly as sent.
    EXPECT_EQ (files[0].target, link.fromFirstOccurrenceOf (juce::String (standin.baseUrl()).dropLastCharacters (1), false, false).toStdString() + query);
    EXPECT_EQ (published.page.dialogs->messages(), std::vector<Message> { downloaded (published.folder, "3-Song.rin") });
}

TEST (RecordingEntriesComponent, ASecondDownloadWhileOneRunsIsRefusedWithAMessage)
{
    PublishedRecording published;
    auto& standin = published.page.user.standin;
    // The file request is held, so the first download stays under way.
    standin.holdNext ("files");

    published.page.dialogs->answerDirectoryChooser (published.folder);
    PublishedPage::choose (published.page.recordings(), published.recording.id, RecordingEntry::Action::downloadRinFile);
    // Waiting for the held call makes sure the download is running before the second choice is
    // made.
    ASSERT_TRUE (standin.waitForCall ("files"));
    EXPECT_TRUE (published.page.recordings().getDownloadThread().isDownloading());

    // No folder is asked for: the chooser would fail the test.
    PublishedPage::choose (published.page.recordings(), published.recording.id, RecordingEntry::Action::downloadRinFile);
    ASSERT_TRUE (published.page.waitForMessages (1));
    EXPECT_EQ (published.page.dialogs->messages()[0], busy);

    // Releasing the held call lets the first download finish and be reported; a single link
    // request shows that the second download never started.
    EXPECT_EQ (standin.release ("files"), 1);
    ASSERT_TRUE (published.page.waitForMessages (2));
    EXPECT_EQ (published.page.dialogs->messages()[1], downloaded (published.folder, "3-Song.rin"));
    EXPECT_EQ (published.savedNames(), juce::StringArray ("3-Song.rin"));
    EXPECT_EQ (published.page.user.standin.journalFor ("rin/recording").size(), 1u);
}

TEST (RecordingEntriesComponent, ADownloadStartedBeforeTheLastOnesOutcomeIsReadIsRefusedAndThatOutcomeIsToldWhole)
{
    // Both lists of the page hand their downloads over alike.
    struct Case { const char* name; bool release; juce::String savedAs; const char* said; };
    const Case cases[] = {
        { "a recording's RIN file", false, "3-Song.rin",      "Your file was successfully downloaded" },
        { "a release's archive",    true,  "Night Drive.zip", "Your files were successfully downloaded" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PublishedPage page;
        auto record = RinFixtures::typicalRecording();
        record.details.trackNumber = "3";
        record.details.title = "Song";
        const auto rinFile = page.user.home.folder().getChildFile ("upload.rin");
        ASSERT_TRUE (RinWriter (record).writeToFile (rinFile));
        // The last argument also places the recording on a release named "Night Drive", whose
        // hashid downloadRelease takes.
        const auto recording = page.user.publish ("Song", "Ada Lane", { { "Night Drive", "3" } });
        page.user.uploadRin (recording, rinFile);
        const auto folder = page.user.home.folder().getChildFile ("Chosen");
        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (page.load());

        // Both lists are used through their shared base and their download workers, so one
        // sequence checks each of them.
        EntryListComponent& list = c.release ? static_cast<EntryListComponent&> (page.releases()) : page.recordings();
        const DownloadWorkerThread& worker = c.release ? static_cast<const DownloadWorkerThread&> (page.releases().getDownloadThread())
                                                       : page.recordings().getDownloadThread();
        const auto start = [&]
        {
            if (c.release)
                page.releases().downloadRelease (recording.albumHashids[0], "Night Drive");
            else
                page.recordings().downloadRecording (recording.id);
        };

        // The download ends; its outcome waits for the list to read it, as
        // nothing is handled meanwhile.
        page.dialogs->answerDirectoryChooser (folder);
        start();
        // Waiting without handling messages lets the worker finish while the list cannot yet read
        // its outcome, which is therefore left pending.
        ASSERT_TRUE (waitWithoutMessages ([&] { return ! worker.isDownloading() && ! worker.isThreadRunning(); }));
        ASSERT_TRUE (list.isUpdatePending());

        // No folder is asked for now (the chooser would fail the test).
        start();
        // The refusal is shown first, then the pending outcome in full.
        ASSERT_TRUE (page.waitForMessages (2));
        EXPECT_EQ (page.dialogs->messages(),
                   (std::vector<Message> { busy, { juce::MessageBoxIconType::NoIcon, "Success!",
                                                    juce::String (c.said) + " as \"" + c.savedAs + "\" in the folder \""
                                                        + folder.getFullPathName() + "\"." } }));
        EXPECT_EQ (childFileNames (folder), juce::StringArray (c.savedAs));
        // After settling no third message appears, so the outcome is reported only once.
        ASSERT_TRUE (page.settle());
        EXPECT_EQ (page.dialogs->messages().size(), 2u);
    }
}

TEST (RecordingEntriesComponent, ACancelledFolderChoiceStartsNothing)
{
    PublishedRecording published;
    // An empty File answers the chooser as if it had been cancelled.
    published.page.dialogs->answerDirectoryChooser (juce::File());

    PublishedPage::choose (published.page.recordings(), published.recording.id, RecordingEntry::Action::downloadRinFile);
    // Waits until the answer has been used, so the chooser was indeed asked.
    ASSERT_TRUE (pumpUntil ([&] { return published.page.dialogs->unusedAnswers() == 0; }));
    ASSERT_TRUE (published.page.settle());

    EXPECT_TRUE (published.page.dialogs->messages().empty());
    EXPECT_TRUE (published.page.user.standin.journal().empty());
    EXPECT_FALSE (published.page.recordings().getDownloadThread().isDownloading());
}

TEST (RecordingEntriesComponent, TheDownloadFolderChooserStartsInTheRinFolderOrElseTheHomeFolder)
{
    struct Case { const char* name; bool rinFolderSet; };
    const Case cases[] = { { "no RIN folder set", false }, { "a RIN folder set", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PublishedRecording published;
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        const auto rinFolder = home.getChildFile ("Credits");
        ASSERT_TRUE (rinFolder.createDirectory());

        // No "Downloads" folder either: nothing else to fall back on.
        ASSERT_FALSE (home.getChildFile ("Downloads").exists());
        // The two folders must differ, so that the expected path tells the fallback apart.
        ASSERT_NE (juce::File::getCurrentWorkingDirectory(), home);
        SessionConfig config;
        // An empty string leaves no RIN folder set; the setting is saved before the download asks
        // for a folder.
        config.setRinDirectory (c.rinFolderSet ? rinFolder.getFullPathName() : juce::String());
        ASSERT_TRUE (config.save().wasOk());

        ASSERT_TRUE (published.download (published.folder));
        // Each request is recorded as the chooser's title and its start folder, joined by "|".
        EXPECT_EQ (published.page.dialogs->openChooserRequests(),
                   juce::StringArray ("Select Folder to Download File|" + (c.rinFolderSet ? rinFolder : home).getFullPathName()));
    }
}
