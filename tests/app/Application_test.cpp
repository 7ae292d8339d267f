/*
 * Checks the static command-line and start-up rules of Application through table-driven cases,
 * each run under SCOPED_TRACE so that a failure names its row. Two groups check that the
 * --enable-tests switch counts only as a whole, exact argument, both for suppression and for the
 * rule that starts the self-tests once per process. Another group writes a session file into a
 * temporary home, runs clearUnpersistedSession, and checks both the boxes it raised and what the
 * file keeps. A fourth resolves arguments against a folder of near-miss files to find the .rin
 * file that gets opened, and one checks that linking the application registers its vocabulary unit
 * test.
 */
#include "app/Application.h"
#include "documents/FileLocations.h"
#include "documents/SessionConfig.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <optional>

TEST (ApplicationCommandLine, EnableTestsCountsOnlyAsAWholeArgument)
{
    struct Case { const char* name; juce::StringArray arguments; bool suppressed; };

    // Each row differs from the switch in one way: its position, its case, surrounding characters
    // or a suffix. Only an exact match, wherever it sits in the list, suppresses the tests.
    const Case cases[] = {
        { "no arguments",        {},                                         false },
        { "switch alone",        { "--enable-tests" },                       true  },
        { "switch after a file", { "/tmp/song.rin", "--enable-tests" },      true  },
        { "inside a file name",  { "/tmp/x--enable-tests.rin" },             false },
        { "different case",      { "--ENABLE-TESTS" },                       false },
        { "with a suffix",       { "--enable-tests=1" },                     false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (Application::selfTestsSuppressed (c.arguments), c.suppressed);
    }
}

//==============================================================================
TEST (ApplicationStart, EmptiesAnUnpersistedSessionAndReportsAFailureOnce)
{
    // stored saves a session before the call, noFile saves none, and writesFail also saves one but
    // then caps file sizes so that rewriting it fails.
    enum class Setup { stored, noFile, writesFail };
    // warnings is the exact number of message boxes expected; tokenKept says whether the id and
    // the token survive the call.
    struct Case { const char* name; Setup setup; bool persist; int warnings; bool tokenKept; };
    // A persisted session is left alone and an unpersisted one is emptied, except when the rewrite
    // fails: then the stored values stay and exactly one warning appears.
    const Case cases[] = {
        { "not persisted",                Setup::stored,         false, 0, false },
        { "persisted",                    Setup::stored,         true,  0, true },
        { "no session file yet",          Setup::noFile,         false, 0, false },
        { "file cannot be written",       Setup::writesFail, false, 1, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row gets its own home and its own dialog script, so files and messages do not carry
        // over between rows.
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        const auto file = sessionConfigFile();

        if (c.setup != Setup::noFile)
        {
            SessionConfig config;
            config.setSessionId ("42");
            config.setSessionToken ("secret");
            config.setShouldPersist (c.persist);
            ASSERT_TRUE (config.save());
        }

        {
            // The optional makes the limit exist only for the writesFail row, and the enclosing
            // block ends it before the file is read back below.
            std::optional<ScopedFileSizeLimit> writesFail;

            if (c.setup == Setup::writesFail)
                writesFail.emplace (10);

            // Under the limit the write fails, which this row expects to be reported once.
            Application::clearUnpersistedSession();
        }

        const auto messages = dialogs->messages();
        // ASSERT ends the row on a wrong count, so messages[0] below is only read when it exists.
        ASSERT_EQ ((int) messages.size(), c.warnings);

        if (c.warnings > 0)
        {
            EXPECT_EQ (messages[0].icon, juce::MessageBoxIconType::WarningIcon);
            EXPECT_EQ (messages[0].text, "Could not write session file");
        }

        // The first start writes nothing: the first window is not delayed by
        // a file that has nothing to forget.
        EXPECT_EQ (file.existsAsFile(), c.setup != Setup::noFile);

        if (c.setup != Setup::noFile)
        {
            // A fresh SessionConfig reads back what is on disk after the call.
            SessionConfig config;
            EXPECT_EQ (config.getSessionToken(), c.tokenKept ? "secret" : "");
            EXPECT_EQ (config.getSessionId(), c.tokenKept ? "42" : "");
        }
    }
}

//==============================================================================
TEST (ApplicationSelfTests, VocabularyTestIsRegisteredInAProgramThatHoldsTheApplication)
{
    // Nothing here names the test itself: linking the application must be
    // enough to register it before main runs.
    int found = 0;

    // Walks every registered juce::UnitTest and counts matches on both name and category, so a
    // missing registration and a doubled one both fail.
    for (auto* test : juce::UnitTest::getAllTests())
        if (test->getName() == "Role Testing" && test->getCategory() == "Model Tests")
            ++found;

    EXPECT_EQ (found, 1);
}

//==============================================================================
TEST (ApplicationCommandLine, OpensTheFirstArgumentThatNamesAnExistingRinFile)
{
    TemporaryFolder folder;
    const auto root = folder.getFolder();
    const auto song = root.getChildFile ("song.rin");
    const auto spaced = root.getChildFile ("My Song.rin");
    const auto plus = root.getChildFile ("a+b.rin");
    const auto backup = root.getChildFile ("a.rin.bak");
    const auto upper = root.getChildFile ("LOUD.RIN");
    const auto folderNamedRin = root.getChildFile ("x.rin");

    for (const auto& file : { song, spaced, plus, backup, upper })
        ASSERT_TRUE (file.replaceWithText ("<x/>"));

    ASSERT_TRUE (folderNamedRin.createDirectory());
    // a.rin also sits beside a.rin.bak; the backup row still expects nothing, so the match is on
    // the whole name and not on a prefix.
    ASSERT_TRUE (root.getChildFile ("a.rin").replaceWithText ("<x/>"));

    // A path long enough that decoding it outlives the first blocks of its
    // output: a decoder that read a text already freed would go wrong here
    // (and AddressSanitizer reports it on every file address with a host).
    const auto deep = root.getChildFile (juce::String::repeatedString ("long folder ", 20))
                          .getChildFile (juce::String::repeatedString ("x", 200) + " song.rin");
    ASSERT_TRUE (deep.getParentDirectory().createDirectory());
    ASSERT_TRUE (deep.replaceWithText ("<x/>"));
    // Spaces become %20 to build the escaped file-URI rows for the deep path.
    const auto escapedDeep = deep.getFullPathName().replace (" ", "%20");

    struct Case { const char* name; juce::StringArray arguments; juce::File expected; };
    // Relative names resolve against root, the second argument of findRinFile. A file URI counts
    // only with an empty host or localhost in any case, and only an existing regular file with the
    // lower-case .rin ending qualifies. The first qualifying argument wins: in the last-but-two
    // row gone.rin is missing and x.rin is a folder, so My Song.rin is returned before song.rin.
    const Case cases[] = {
        { "absolute",                    { song.getFullPathName() },                                song },
        { "relative",                    { "song.rin" },                                            song },
        { "relative with a dot folder",  { "./sub/../song.rin" },                                   song },
        { "with a space",                { spaced.getFullPathName() },                              spaced },
        { "file URI",                    { "file://" + song.getFullPathName() },                    song },
        { "file URI, escaped space",     { "file://" + spaced.getFullPathName().replace (" ", "%20") }, spaced },
        { "file URI, plus sign kept",    { "file://" + plus.getFullPathName() },                    plus },
        { "file URI, localhost",         { "file://localhost" + song.getFullPathName() },           song },
        { "file URI, other host",        { "file://elsewhere" + song.getFullPathName() },           {} },
        { "file URI, long and escaped",  { "file://" + escapedDeep },                               deep },
        { "file URI, localhost, long",   { "file://localhost" + escapedDeep },                      deep },
        { "file URI, LOCALHOST",         { "FILE://LOCALHOST" + escapedDeep },                      deep },
        { "http address",                { "http://127.0.0.1/song.rin" },                           {} },
        { ".rin.bak is not a RIN file",  { backup.getFullPathName() },                              {} },
        { "upper-case extension",        { upper.getFullPathName() },                               {} },
        { "folder named x.rin",          { folderNamedRin.getFullPathName() },                      {} },
        { "missing file",                { root.getChildFile ("gone.rin").getFullPathName() },     {} },
        { "switch alone",                { "--enable-tests" },                                      {} },
        { "switch and a path",           { "--enable-tests", "song.rin" },                          song },
        { "path and the switch",         { song.getFullPathName(), "--enable-tests" },              song },
        { "first usable one wins",       { "gone.rin", "x.rin", "My Song.rin", "song.rin" },        spaced },
        { "nothing",                     {},                                                        {} },
        { "empty argument",              { "" },                                                    {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // An empty juce::File as the expected value means that no argument qualified.
        EXPECT_EQ (Application::findRinFile (c.arguments, root), c.expected);
    }
}

TEST (ApplicationSelfTests, StartRule)
{
    struct Case { const char* name; juce::StringArray arguments; bool alreadyStarted; bool start; };
    // alreadyStarted gives false whatever the arguments; otherwise only the switch, as a whole
    // argument, prevents the start.
    const Case cases[] = {
        { "plain start",                      {},                                   false, true  },
        { "with a file",                      { "/tmp/song.rin" },                  false, true  },
        { "switch",                           { "--enable-tests" },                 false, false },
        { "switch after a file",              { "/tmp/song.rin", "--enable-tests" }, false, false },
        { "already started in this process",  {},                                   true,  false },
        { "switch only inside a file name",   { "/tmp/x--enable-tests.rin" },       false, true  },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (Application::shouldStartSelfTests (c.arguments, c.alreadyStarted), c.start);
    }
}
