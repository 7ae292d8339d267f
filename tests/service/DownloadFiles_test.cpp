/*
 * Tests the file helpers used to save downloads. createFreeFile makes a new empty file under the
 * first unused cleaned name and returns an open descriptor for it. createPrivateTemporaryFile
 * makes a distinct owner-only file in the temp folder, and copyContent writes a source file
 * through such a descriptor. Because writing goes through the descriptor rather than the path,
 * data reaches the created file wherever it has been moved, and whatever later takes its name is
 * untouched.
 */
#include "service/DownloadFiles.h"

#include "support/TemporaryHome.h"
#include "support/WaitBounds.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

TEST (DownloadFiles, FreeFileTakesTheFirstNameNotInUse)
{
    TemporaryHome home;
    const auto folder = home.folder();
    ASSERT_TRUE (folder.getChildFile ("3-Song.rin").replaceWithText ("mine"));
    // A directory at "3-Song (2).rin" counts as taken just like a file, so the first case gets
    // "(3)".
    ASSERT_TRUE (folder.getChildFile ("3-Song (2).rin").createDirectory());

    struct Case { const char* name; juce::String base, extension, expected; };
    // Cases run in order in one folder, so "again" finds "(3)" already created and gets "(4)".
    const Case cases[] = {
        { "taken twice",        "3-Song",     ".rin", "3-Song (3).rin" },
        { "again",              "3-Song",     ".rin", "3-Song (4).rin" },
        { "free",               "4-Other",    ".rin", "4-Other.rin" },
        { "home folder sign",   "~",          ".zip", "~.zip" },
        { "parent folder",      "..",         ".zip", "__.zip" },
        { "separators cleaned", "../x",       ".rin", "___x.rin" },
        { "empty base",         "",           ".zip", "Download.zip" },
        { "hidden name",        ".._.._tmp_evil: Part_2?*", ".zip", "___.._tmp_evil: Part_2?*.zip" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FileDescriptor written;
        const auto file = DownloadFiles::createFreeFile (folder, c.base, c.extension, written);

        EXPECT_EQ (file.getParentDirectory(), folder);
        EXPECT_EQ (file.getFileName(), c.expected);
        EXPECT_TRUE (file.existsAsFile());
        // Each created file is empty and its descriptor is still open, ready for copyContent.
        EXPECT_EQ (file.getSize(), 0);
        EXPECT_TRUE (written.isOpen());
    }

    // The file that already existed keeps its contents.
    EXPECT_EQ (folder.getChildFile ("3-Song.rin").loadFileAsString(), "mine");
    FileDescriptor none;
    auto whyNot = juce::Result::ok();
    // With a missing folder the result is an empty File, the descriptor stays closed and the
    // optional Result receives the system's error text.
    EXPECT_EQ (DownloadFiles::createFreeFile (folder.getChildFile ("missing"), "a", ".rin", none, &whyNot), juce::File());
    EXPECT_FALSE (none.isOpen());
    EXPECT_EQ (whyNot.getErrorMessage(), "No such file or directory");
}

TEST (DownloadFiles, PrivateTemporaryFileIsNewAndOnlyItsOwnersToRead)
{
    FileDescriptor firstWritten, secondWritten;
    const auto first = DownloadFiles::createPrivateTemporaryFile ("tmpRinFile", firstWritten);
    const auto second = DownloadFiles::createPrivateTemporaryFile ("tmpRinFile", secondWritten);

    ASSERT_TRUE (first.existsAsFile());
    EXPECT_NE (first, second);
    EXPECT_EQ (first.getParentDirectory(), juce::File::getSpecialLocation (juce::File::tempDirectory));
    EXPECT_TRUE (first.getFileName().endsWith ("tmpRinFile"));

    struct stat info {};
    ASSERT_EQ (::stat (first.getFullPathName().toRawUTF8(), &info), 0);
    // Only the owner's read and write bits are set, 0600, so other users cannot read the file.
    EXPECT_EQ (info.st_mode & 0777, 0600u);

    first.deleteFile();
    second.deleteFile();
}

TEST (DownloadFiles, CopyContentReplacesTheWholeOfAnEmptyTarget)
{
    TemporaryHome home;
    const auto source = home.folder().getChildFile ("source");
    const auto target = home.folder().getChildFile ("target");
    // 300000 bytes of a repeating three-byte pattern, including a zero byte, check that binary
    // data is copied unchanged.
    juce::MemoryBlock bytes ((size_t) 3 * 100000);
    for (size_t i = 0; i < bytes.getSize(); i += 3)
        bytes.copyFrom ("\0\x01\xff", (int) i, 3);
    ASSERT_TRUE (source.replaceWithData (bytes.getData(), bytes.getSize()));
    ASSERT_TRUE (target.replaceWithText ("longer text than nothing"));
    // Opening with O_WRONLY and without O_TRUNC makes writing start at offset zero of the existing
    // file.
    const FileDescriptor open (::open (target.getFullPathName().toRawUTF8(), O_WRONLY));

    EXPECT_TRUE (DownloadFiles::copyContent (source, open));

    juce::MemoryBlock copied;
    ASSERT_TRUE (target.loadFileAsData (copied));
    EXPECT_EQ (copied, bytes);
    // A missing source makes the copy fail.
    EXPECT_FALSE (DownloadFiles::copyContent (home.folder().getChildFile ("missing"), open));
}

TEST (DownloadFiles, ACopyOnAThreadAskedToStopEndsFailed)
{
    TemporaryHome home;
    const auto source = home.folder().getChildFile ("source");
    const auto target = home.folder().getChildFile ("target");
    ASSERT_TRUE (source.replaceWithText (juce::String::repeatedString ("archive ", 100000)));

    struct Copier final : public juce::Thread
    {
        Copier (const juce::File& from, const juce::File& to, bool stop)
            : juce::Thread ("Download Copy"), source (from), target (to), askedToStop (stop) {}

        void run() override
        {
            // Signalling exit before the copy starts means copyContent runs on a thread that
            // should stop.
            if (askedToStop)
                signalThreadShouldExit();

            ASSERT_TRUE (target.replaceWithText ({}));
            const FileDescriptor open (::open (target.getFullPathName().toRawUTF8(), O_WRONLY));
            result = DownloadFiles::copyContent (source, open);
        }

        const juce::File source, target;
        const bool askedToStop;
        juce::Result result = juce::Result::fail ("not run");
    };

    for (const auto stop : { false, true })
    {
        SCOPED_TRACE (stop ? "asked to stop" : "left to copy");
        Copier copier (source, target, stop);
        copier.startThread();
        ASSERT_TRUE (copier.waitForThreadToExit (WaitBounds::scaled (20000)));

        // When asked to stop, the copy fails and writes nothing, leaving the target at size 0;
        // otherwise the whole source arrives.
        EXPECT_EQ (copier.result.failed(), stop);
        EXPECT_EQ (target.getSize(), stop ? 0 : source.getSize());
    }
}

TEST (DownloadFiles, ALinkSwappedInAfterCreationIsNeverWrittenThrough)
{
    TemporaryHome home;
    const auto folder = home.folder().getChildFile ("downloads");
    ASSERT_TRUE (folder.createDirectory());
    const auto victim = home.folder().getChildFile ("victim.txt");
    ASSERT_TRUE (victim.replaceWithText ("keep me"));
    const auto source = home.folder().getChildFile ("source");
    ASSERT_TRUE (source.replaceWithText ("downloaded"));

    FileDescriptor written;
    const auto saved = DownloadFiles::createFreeFile (folder, "3-Song", ".rin", written);
    ASSERT_TRUE (written.isOpen());

    // Someone replaces the new name with a link to another file.
    const auto moved = folder.getChildFile ("moved.rin");
    // The created file is renamed while its descriptor stays open, then a symbolic link to another
    // file takes its old name.
    ASSERT_TRUE (saved.moveFileTo (moved));
    ASSERT_EQ (::symlink (victim.getFullPathName().toRawUTF8(), saved.getFullPathName().toRawUTF8()), 0);

    // The descriptor still refers to the renamed file, so the data lands in "moved.rin" and the
    // link's target keeps its text.
    EXPECT_TRUE (DownloadFiles::copyContent (source, written));
    EXPECT_EQ (victim.loadFileAsString(), "keep me");
    EXPECT_EQ (moved.loadFileAsString(), "downloaded");
}
