/*
 * Tests LogSender, which copies the AppLog text with CRLF line ends into a temporary file and
 * uploads it as one multipart part named "log". withCrLfLineEnds is checked on its own. The run()
 * tests point TMPDIR at a fresh folder through TemporaryTmpDir, so the copy can be watched and its
 * removal checked, and they read the upload from SignedInStandin's journal. They check that
 * secrets are redacted, that the copy is private while it is sent and gone afterwards, and that a
 * session-file error sends nothing and reports 304.
 */
#include "service/LogSender.h"

#include "documents/SessionConfig.h"
#include "service/AppLog.h"
#include "support/ClientStandin.h"
#include "support/SignedInStandin.h"
#include "support/TemporaryHome.h"
#include "support/WaitBounds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sys/stat.h>

TEST (LogSender, EveryLineFeedIsWrittenAsCrLf)
{
    struct Case { const char* name; const char* text; const char* expected; };
    const Case cases[] = {
        { "empty",              "",                 "" },
        { "one line feed",      "a\nb",             "a\r\nb" },
        { "CRLF kept",          "a\r\nb",           "a\r\nb" },
        { "leading feeds",      "\n\nx\n",          "\r\n\r\nx\r\n" },
        { "lone CR kept",       "a\rb",             "a\rb" },
        { "non-ASCII",          "\xc3\xa9\n\xe2\x82\xac", "\xc3\xa9\r\n\xe2\x82\xac" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each bare line feed becomes CRLF, an existing CRLF is not doubled, a lone CR stays as it
        // is, and multibyte letters are untouched.
        EXPECT_EQ (LogSender::withCrLfLineEnds (juce::String::fromUTF8 (c.text)), juce::String::fromUTF8 (c.expected));
    }
}

//==============================================================================
namespace
{
    /** Points the temporary folder at a fresh folder for its lifetime. */
    struct TemporaryTmpDir
    {
        // Keeps the earlier TMPDIR so the destructor can restore it. An empty earlier value is
        // treated as unset and is unset again on exit.
        TemporaryTmpDir()
        {
            if (const auto* existing = std::getenv ("TMPDIR"))
                previous = existing;

            ::setenv ("TMPDIR", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~TemporaryTmpDir()
        {
            if (previous.isNotEmpty())
                ::setenv ("TMPDIR", previous.toRawUTF8(), 1);
            else
                ::unsetenv ("TMPDIR");
        }

        juce::Array<juce::File> files() const
        {
            // Looks only at the folder's direct children, counts folders as well as files and
            // follows no symlinks, so anything left behind shows up.
            return folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no);
        }

        TemporaryFolder temporary;
        // Declared after temporary, so the folder already exists when this reference is bound and
        // when the constructor reads it.
        const juce::File& folder = temporary.getFolder();
        juce::String previous;
    };

    using Signed = SignedInStandin;
}

TEST (LogSender, UploadsTheWholeLogWithCrLfLinesAndNoSecrets)
{
    Signed user;
    TemporaryTmpDir tmp;

    // Requests that carried the password and the token are in the log.
    ApiWrapper wrapper;
    // The login puts the password in the log, and getItem puts a request that carries the token
    // there; neither may reach the upload.
    wrapper.login ("ada@example.org", "pw-of-ada");
    ApiWrapper::getItem ("users", "first-time");

    LogSender sender;
    sender.run();

    EXPECT_EQ (sender.getStatus(), 200);

    const auto sent = user.standin.journalFor ("log");
    ASSERT_EQ (sent.size(), 1u);
    ASSERT_EQ (sent[0].parts.size(), 1u);

    const auto& part = sent[0].parts[0];
    EXPECT_EQ (part.name, "log");
    EXPECT_TRUE (juce::String (part.fileName).matchesWildcard ("temp_*.rin", false)) << part.fileName;
    EXPECT_EQ (sent[0].header ("Publisher-User-Token"), user.session.token);

    // The copy was taken before its own upload was logged: a prefix of the log.
    const auto expected = LogSender::withCrLfLineEnds (AppLog::getInstance().getText()).toStdString();
    ASSERT_FALSE (part.data.empty());
    // The copy must be a prefix of the current log, because the upload's own log lines were
    // written after the copy was taken.
    EXPECT_EQ (expected.compare (0, part.data.size(), part.data), 0);
    // rfind at position 0 returns 0 only when the data begins with a blank line in CRLF form.
    EXPECT_EQ (part.data.rfind ("\r\n\r\n", 0), 0u);
    EXPECT_NE (part.data.find ("\r\nVellum API\r\nPOST Request (ApiWrapper::sendMultipartFormdata) : \r\n"), std::string::npos);

    // Every line feed must have a CR just before it; the check i > 0 also rejects a line feed as
    // the first byte.
    for (size_t i = part.data.find ('\n'); i != std::string::npos; i = part.data.find ('\n', i + 1))
        ASSERT_TRUE (i > 0 && part.data[i - 1] == '\r') << "bare line feed at " << i;

    EXPECT_EQ (part.data.find ("pw-of-ada"), std::string::npos);
    EXPECT_EQ (part.data.find (user.session.token), std::string::npos);
    EXPECT_NE (part.data.find ("password : [redacted] ;"), std::string::npos);

    EXPECT_TRUE (tmp.files().isEmpty());
}

TEST (LogSender, CopyIsPrivateWhileItIsSentAndGoneWhateverTheOutcome)
{
    Signed user;
    TemporaryTmpDir tmp;
    AppLog::getInstance().append ("Vellum API\nsomething to send");

    struct Case { const char* name; int replyStatus; bool closeConnection; int status; };
    // A refused upload reports the server's 500, while a closed connection reports 304.
    const Case cases[] = {
        { "accepted",          0,   false, 200 },
        { "refused",           500, false, 500 },
        { "connection closed", 0,   true,  304 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        user.standin.clearJournal();

        // The stand-in holds the upload, so that the file can be looked at
        // while it is being sent.
        StandinClient::Failure failure;
        failure.endpoint = "log";
        failure.status = c.replyStatus;
        failure.body = "{}";
        // hold keeps the upload waiting until release("log"), which gives the test time to inspect
        // the file.
        failure.hold = true;
        failure.closeConnection = c.closeConnection;
        user.standin.inject (failure);

        // The upload runs on its own thread, because the test thread must look at the file while
        // the upload is held.
        struct SendThread final : public juce::Thread
        {
            SendThread() : juce::Thread ("send log") {}
            void run() override { sender.run(); }
            LogSender sender;
        };

        SendThread thread;
        thread.startThread();

        ASSERT_TRUE (user.standin.waitForCall ("log"));
        const auto seen = tmp.files();

        ASSERT_EQ (seen.size(), 1);
        struct stat info {};
        ASSERT_EQ (::stat (seen[0].getFullPathName().toRawUTF8(), &info), 0);
        // Only the owner may read and write the copy while it is being sent.
        EXPECT_EQ (info.st_mode & 0777, 0600u);
        EXPECT_TRUE (S_ISREG (info.st_mode));

        EXPECT_EQ (user.standin.release ("log"), 1);
        ASSERT_TRUE (thread.waitForThreadToExit (WaitBounds::scaled (20000)));
        EXPECT_EQ (thread.sender.getStatus(), c.status);
        // Whatever the outcome, the temporary copy is removed.
        EXPECT_TRUE (tmp.files().isEmpty());
    }
}

TEST (LogSender, SessionFileErrorSendsNothingAndLeavesNoFile)
{
    auto& standin = ClientStandin::fresh();
    TemporaryHome home;
    TemporaryTmpDir tmp;
    const auto notAFolder = home.folder().getChildFile ("home-file");
    // With HOME pointing at a plain file, the session file cannot be read.
    ASSERT_TRUE (notAFolder.replaceWithText ("x"));
    ::setenv ("HOME", notAFolder.getFullPathName().toRawUTF8(), 1);

    LogSender sender;
    sender.run();

    // The session-file error is reported as 304, with no request sent and no temporary file left.
    EXPECT_EQ (sender.getStatus(), 304);
    EXPECT_TRUE (standin.journal().empty());
    EXPECT_TRUE (tmp.files().isEmpty());
}
