/*
 * Tests a single-instance lock kept in a private folder. The first SingleInstance whose
 * becomePrimary succeeds becomes the running one, and once it calls startListening it receives the
 * argument lists that later launches pass to handOver. Those lists reach the callback only while
 * the message loop is pumped, so each test waits with pumpUntil rather than checking right after
 * handOver. The cases cover the folder's mode, relative-path resolution, leftovers of a killed
 * process or a directory at the socket's name, a link in place of the folder, a burst of
 * hand-overs, a primary that never listens, and release before destruction.
 */
#include "app/SingleInstance.h"

#include "support/MessageLoop.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The list holds a space, an option, an empty string and non-ASCII text, so it must arrive whole,
// with no splitting on spaces, no dropped empty entry and no change of encoding.
TEST (SingleInstance, SecondLaunchHandsItsArgumentsToTheFirst)
{
    TemporaryFolder parent;
    const auto folder = parent.getFolder().getChildFile ("instance");

    SingleInstance first (folder);
    ASSERT_TRUE (first.becomePrimary());

    // The folder did not exist before becomePrimary; afterwards it must exist with mode 0700,
    // readable only by its owner.
    struct stat info {};
    ASSERT_EQ (::stat (folder.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 0777, 0700u);

    std::vector<juce::StringArray> received;
    // Only the primary installs a callback; it runs inside pumpUntil below, never inside handOver
    // itself.
    first.startListening ([&] (const juce::StringArray& arguments) { received.push_back (arguments); });

    const juce::StringArray sent { "/music/My Song.rin", "--enable-tests", "", "Ünïcode ♫.rin" };
    SingleInstance second (folder);
    ASSERT_FALSE (second.becomePrimary());
    ASSERT_TRUE (second.handOver (sent));

    ASSERT_TRUE (pumpUntil ([&] { return received.size() == 1; }));
    EXPECT_EQ (received[0], sent);

    // An empty launch hands over an empty list.
    SingleInstance third (folder);
    ASSERT_FALSE (third.becomePrimary());
    // An empty launch still counts as one call with nothing in it, not as no call.
    ASSERT_TRUE (third.handOver ({}));
    ASSERT_TRUE (pumpUntil ([&] { return received.size() == 2; }));
    EXPECT_TRUE (received[1].isEmpty());
}

// resolveArguments is static and is given the folder to resolve against, so the folder here need
// not exist.
TEST (SingleInstance, SecondLaunchResolvesRelativePathsAgainstItsOwnFolder)
{
    const juce::File cwd ("/home/someone/music");

    struct Case { juce::String given, sent; };
    // For example "../other/My Song.rin" against /home/someone/music climbs one level to
    // /home/someone/other/My Song.rin; absolute paths, file URLs and options pass through
    // unchanged.
    const Case cases[] = {
        { "song.rin",               "/home/someone/music/song.rin" },
        { "../other/My Song.rin",   "/home/someone/other/My Song.rin" },
        { "/abs/song.rin",          "/abs/song.rin" },
        { "file:///abs/song.rin",   "file:///abs/song.rin" },
        { "--enable-tests",         "--enable-tests" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.given);
        EXPECT_EQ (SingleInstance::resolveArguments ({ c.given }, cwd), juce::StringArray (c.sent));
    }
}

// A forked child takes the lock and waits in pause; the one-byte pipe tells the parent that
// becomePrimary has returned, so the parent never races the child's start. The child writes 'p' if
// it became primary.
TEST (SingleInstance, ALockLeftByAKilledInstanceDoesNotStopTheNextStart)
{
    TemporaryFolder parent;
    const auto folder = parent.getFolder().getChildFile ("instance");

    int ready[2];
    ASSERT_EQ (::pipe (ready), 0);
    const auto child = ::fork();
    ASSERT_GE (child, 0);

    if (child == 0)
    {
        SingleInstance crashed (folder);
        const char result = crashed.becomePrimary() ? 'p' : 's';
        [[maybe_unused]] auto written = ::write (ready[1], &result, 1);
        ::pause();
        ::_exit (0);
    }

    char result = 0;
    ASSERT_EQ (::read (ready[0], &result, 1), 1);
    EXPECT_EQ (result, 'p');

    {
        SingleInstance whileRunning (folder);
        // While the child lives, its lock holds, so a launch in the parent is not primary.
        EXPECT_FALSE (whileRunning.becomePrimary());
    }

    ::kill (child, SIGKILL);
    ::waitpid (child, nullptr, 0);
    ::close (ready[0]);
    ::close (ready[1]);

    // The killed process left its socket file behind.
    EXPECT_TRUE (folder.getChildFile ("socket").exists());

    SingleInstance next (folder);
    // SIGKILL runs no cleanup, so the old socket file is still there; becomePrimary must succeed
    // over it, and the hand-over below shows the new primary really receives.
    ASSERT_TRUE (next.becomePrimary());

    juce::StringArray received;
    next.startListening ([&] (const juce::StringArray& arguments) { received = arguments; });

    SingleInstance launch (folder);
    ASSERT_FALSE (launch.becomePrimary());
    ASSERT_TRUE (launch.handOver ({ "/a.rin" }));
    ASSERT_TRUE (pumpUntil ([&] { return received.size() == 1; }));
}

TEST (SingleInstance, FoldersForDifferentHomesDiffer)
{
    TemporaryFolder one, two;
    // HOME is saved and restored around the two calls, so later tests see the original value.
    const auto previous = juce::SystemStats::getEnvironmentVariable ("HOME", {});

    ::setenv ("HOME", one.getFolder().getFullPathName().toRawUTF8(), 1);
    const auto first = SingleInstance::defaultFolder();
    ::setenv ("HOME", two.getFolder().getFullPathName().toRawUTF8(), 1);
    const auto second = SingleInstance::defaultFolder();
    ::setenv ("HOME", previous.toRawUTF8(), 1);

    EXPECT_NE (first, second);
}

TEST (SingleInstance, AFolderLeftAtTheSocketsNameDoesNotStopLaterLaunches)
{
    TemporaryFolder parent;
    const auto folder = parent.getFolder().getChildFile ("instance");
    ASSERT_EQ (::mkdir (folder.getFullPathName().toRawUTF8(), 0700), 0);
    // A directory with a file inside sits at the socket's path; becomePrimary must still win and
    // serve hand-overs.
    ASSERT_TRUE (folder.getChildFile ("socket").getChildFile ("inside").create());

    SingleInstance first (folder);
    ASSERT_TRUE (first.becomePrimary());

    juce::StringArray received;
    first.startListening ([&] (const juce::StringArray& arguments) { received = arguments; });

    SingleInstance second (folder);
    ASSERT_FALSE (second.becomePrimary());
    ASSERT_TRUE (second.handOver ({ "/a.rin" }));
    ASSERT_TRUE (pumpUntil ([&] { return received.size() == 1; }));
}

TEST (SingleInstance, ALinkPlantedAsTheFolderNeverAllowsTwoInstances)
{
    TemporaryFolder parent;
    const auto folder = parent.getFolder().getChildFile ("instance");
    const auto elsewhere = parent.getFolder().getChildFile ("elsewhere");
    ASSERT_EQ (::mkdir (elsewhere.getFullPathName().toRawUTF8(), 0700), 0);
    ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8()), 0);

    // Someone else's link is passed over: every launch then meets in the
    // same next name. Only root can plant a link in another user's name.
    const auto othersLink = parent.getFolder().getChildFile ("shared");
    ASSERT_EQ (::symlink (elsewhere.getFullPathName().toRawUTF8(), othersLink.getFullPathName().toRawUTF8()), 0);
    // lchown changes the owner of the link itself and succeeds only for root, so the other-user
    // case runs only there.
    const auto canPlantForOthers = ::getuid() == 0 && ::lchown (othersLink.getFullPathName().toRawUTF8(), 4242, 4242) == 0;

    struct Case { const char* name; juce::File folder; bool run; };
    const Case cases[] = {
        { "a link of this user", folder, true },
        { "a link of another user", othersLink, canPlantForOthers },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        if (! c.run)
            continue;

        SingleInstance first (c.folder);
        ASSERT_TRUE (first.becomePrimary());

        struct stat info {};
        // lstat does not follow links, so this checks that the folder actually used is a real
        // directory of mode 0700.
        ASSERT_EQ (::lstat (first.getFolder().getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_TRUE (S_ISDIR (info.st_mode));
        EXPECT_EQ (info.st_mode & 0777, 0700u);

        SingleInstance second (c.folder);
        EXPECT_FALSE (second.becomePrimary());
        // getFolder reports the folder in use, which may differ from the name given; both
        // instances must agree on it.
        EXPECT_EQ (second.getFolder(), first.getFolder());
    }

    // Nothing was made in the folder the links pointed to.
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST (SingleInstance, ABurstOfHandOversArrivesWholeAndInOrder)
{
    TemporaryFolder parent;
    const auto folder = parent.getFolder().getChildFile ("instance");

    SingleInstance first (folder);
    ASSERT_TRUE (first.becomePrimary());

    std::vector<juce::StringArray> received;
    first.startListening ([&] (const juce::StringArray& arguments) { received.push_back (arguments); });

    // Every hand-over returns before any pumping, so all 300 queue up; each list must then arrive
    // once, unsplit, unmerged and in sending order.
    constexpr int launches = 300;

    for (int i = 0; i < launches; ++i)
    {
        SingleInstance launch (folder);
        ASSERT_FALSE (launch.becomePrimary());
        ASSERT_TRUE (launch.handOver ({ "/song " + juce::String (i) + ".rin" }));
    }

    ASSERT_TRUE (pumpUntil ([&] { return received.size() == (size_t) launches; }));

    for (int i = 0; i < launches; ++i)
        EXPECT_EQ (received[(size_t) i], juce::StringArray ("/song " + juce::String (i) + ".rin"));
}

TEST (SingleInstance, AHandOverThatTheRunningInstanceDoesNotTakeFailsAndTheLockNamesItsProcess)
{
    TemporaryFolder parent;
    const auto folder = parent.getFolder().getChildFile ("instance");

    // Its socket listens, but nothing takes what arrives: a process that is
    // ending, or that hangs.
    SingleInstance stuck (folder);
    ASSERT_TRUE (stuck.becomePrimary());

    SingleInstance launch (folder);
    ASSERT_FALSE (launch.becomePrimary());
    // stuck never calls startListening, so nothing takes the list and handOver must give up and
    // return false.
    EXPECT_FALSE (launch.handOver ({ "/a.rin" }, 1500, 200));
    // stuck lives in this process, so the process id read from the lock is this test's own.
    EXPECT_EQ (launch.getPrimaryProcessId(), (int) ::getpid());
}

TEST (SingleInstance, AReleasedInstanceLetsTheNextStartBecomeTheRunningOneAtOnce)
{
    TemporaryFolder parent;
    const auto folder = parent.getFolder().getChildFile ("instance");

    auto ending = std::make_unique<SingleInstance> (folder);
    ASSERT_TRUE (ending->becomePrimary());
    ending->startListening ([] (const juce::StringArray&) {});

    // The ending process gives everything up while it still runs.
    ending->release();

    // next must win before ending is destroyed.
    SingleInstance next (folder);
    ASSERT_TRUE (next.becomePrimary());

    juce::StringArray received;
    next.startListening ([&] (const juce::StringArray& arguments) { received = arguments; });

    // The ending instance going away for good leaves the new one's socket alone.
    ending = nullptr;

    // This hand-over arrives only if destroying ending left next's socket in place.
    SingleInstance launch (folder);
    ASSERT_FALSE (launch.becomePrimary());
    ASSERT_TRUE (launch.handOver ({ "/a.rin" }));
    ASSERT_TRUE (pumpUntil ([&] { return received.size() == 1; }));
}
