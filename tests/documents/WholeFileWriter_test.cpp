/*
 * Tests WholeFileWriter::write and finalTargetOf against the kinds of target a save can meet:
 * plain files of several modes, read-only files, symbolic links and chains of them, devices,
 * FIFOs, folders, missing folders and names of the longest length. Each test builds its targets
 * inside a TemporaryHome and writes through the local writeText helper. It then checks the
 * result's success and message, the bytes and mode of the file the write reached, and that the
 * folder holds the same names as before. Size limits and read-only folders are held by scoped
 * helpers only around the writes they concern.
 */
#include "documents/WholeFileWriter.h"
#include "documents/FileWriteError.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Returns the permission and special bits (st_mode & 07777) of the file a path reaches,
    // following links, or -1 when stat fails, so a missing file compares equal to a finalMode of
    // -1.
    int modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }

    // Uses lstat, which does not follow the link, so this is true only when the path itself is a
    // symbolic link; a missing path gives false.
    bool isLink (const juce::File& file)
    {
        struct stat info {};
        return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode);
    }

    // Passes the UTF-8 bytes of the text with their byte count rather than the character count, so
    // multibyte characters are written whole.
    juce::Result writeText (const juce::File& target, const juce::String& text)
    {
        return WholeFileWriter::write (target, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    // At 36 bytes it is longer than the three-byte "old" the prepared files hold and longer than
    // the 10-byte size limit, so a read-back of "old" means nothing was written, and the full-disk
    // row must fail.
    const juce::String newText = "new content, longer than the old one";
}

TEST (WholeFileWriter, AWriteKeepsWhatProtectsTheFileAndLeavesNothingBehind)
{
    TemporaryHome home;
    const auto folder = home.folder().getChildFile ("work");
    // Lives in a sibling folder, so the link in work/ points outside it, and writing through the
    // link must not add any name to work/.
    const auto real = home.folder().getChildFile ("elsewhere").getChildFile ("real.rin");
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (real.getParentDirectory().createDirectory());

    // One row per kind of target; a finalMode of -1 means the reached file must not exist, and -2
    // marks a device whose contents are not read back.
    struct Case
    {
        const char* name;
        std::function<juce::File()> prepare;     // makes the target, gives the file the bytes must reach
        juce::String target;
        bool succeeds;
        juce::String reason;                     // what the failure says
        juce::String finalText;                  // what the reached file then holds
        int finalMode;
        // When set, the write runs under a ScopedFileSizeLimit of this many bytes, which the rows
        // expect to fail with "File too large".
        std::optional<rlim_t> sizeLimit = {};
    };

    // Returns a preparer rather than the file, so each file is made only when its row runs.
    auto plainFile = [&] (const char* name, int mode)
    {
        // Captures folder by reference, since it outlives the loop, but name and mode by value,
        // since plainFile returns before the preparer runs.
        return [&folder, name, mode]
        {
            const auto file = folder.getChildFile (name);
            // The old text is written before chmod, because a 0444 file could not be written
            // afterwards.
            file.replaceWithText ("old");
            ::chmod (file.getFullPathName().toRawUTF8(), (mode_t) mode);
            return file;
        };
    };

    const Case cases[] = {
        { "private file",     plainFile ("private.rin", 0600), "private.rin", true, {}, newText, 0600 },
        { "group file",       plainFile ("group.rin", 0664), "group.rin", true, {}, newText, 0664 },
        { "read-only file",   plainFile ("readonly.rin", 0444), "readonly.rin", false,
                              "is read-only", "old", 0444 },
        { "symbolic link",    [&]
                              {
                                  // The link's target gets mode 0640, and the row expects the
                                  // write through the link to keep that mode.
                                  real.replaceWithText ("old");
                                  ::chmod (real.getFullPathName().toRawUTF8(), 0640);
                                  ::symlink ("../elsewhere/real.rin", folder.getChildFile ("link.rin").getFullPathName().toRawUTF8());
                                  // Returns the file at the far end of the relative link, since
                                  // that is where the bytes must arrive and be read back.
                                  return real;
                              }, "link.rin", true, {}, newText, 0640 },
        { "full disk",        plainFile ("full.rin", 0600), "full.rin", false,
                              "File too large", "old", 0600, rlim_t (10) },
        { "link to a full device", [&]
                              {
                                  ::symlink ("/dev/full", folder.getChildFile ("device.rin").getFullPathName().toRawUTF8());
                                  // /dev/full fails writes with ENOSPC, so the row expects the
                                  // system's reason in the message and skips the read-back.
                                  return juce::File ("/dev/full");
                              }, "device.rin", false, "No space left on device", {}, -2 },
        { "missing folder",   [&] { return folder.getChildFile ("gone").getChildFile ("new.rin"); },
                              "gone/new.rin", false, "does not exist", {}, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto reached = c.prepare();
        const auto target = folder.getChildFile (c.target);
        // Taken after prepare, so the comparison below catches only names the write itself adds or
        // removes, such as a file left beside the target.
        const auto before = childFileNames (folder);

        auto result = juce::Result::ok();
        {
            // The limit lives only in this block, so the read-back and the later rows run without
            // it.
            std::optional<ScopedFileSizeLimit> limit;
            if (c.sizeLimit.has_value())
                limit.emplace (*c.sizeLimit);

            result = writeText (target, newText);
        }

        EXPECT_EQ (result.wasOk(), c.succeeds) << result.getErrorMessage();
        // An empty reason is contained in any message, so successful rows pass this check whatever
        // the message says.
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << result.getErrorMessage();
        EXPECT_EQ (childFileNames (folder), before);

        if (c.finalMode == -2)
            continue;  // a device holds nothing to read back

        // A missing reached file reads as an empty string, matching the empty finalText of the
        // missing-folder row.
        EXPECT_EQ (reached.existsAsFile() ? reached.loadFileAsString() : juce::String(), c.finalText);
        EXPECT_EQ (modeOf (reached), c.finalMode);
    }

    // The link is still a link, the read-only file is named, and the missing
    // folder is named and was not made.
    EXPECT_TRUE (isLink (folder.getChildFile ("link.rin")));
    EXPECT_EQ (writeText (folder.getChildFile ("readonly.rin"), newText).getErrorMessage(),
               "The file \"" + folder.getChildFile ("readonly.rin").getFullPathName() + "\" is read-only");
    EXPECT_EQ (writeText (folder.getChildFile ("gone").getChildFile ("new.rin"), newText).getErrorMessage(),
               "The folder \"" + folder.getChildFile ("gone").getFullPathName() + "\" does not exist");
    // The writer reports the missing folder but must not create it.
    EXPECT_FALSE (folder.getChildFile ("gone").exists());
    // A read-only file is not a case the advice about another program holding the file applies to.
    EXPECT_FALSE (FileWriteError::mayBeOpenElsewhere (writeText (folder.getChildFile ("readonly.rin"), newText)));
}

// Inside the scope, the folder is read-only, so nothing can be created beside song.rin and the
// write has to go into the existing file.
TEST (WholeFileWriter, AFolderThatTakesNoNewFileStillLetsItsWritableFilesBeWritten)
{
    TemporaryHome home;
    const auto folder = home.folder().getChildFile ("locked");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("song.rin");
    // The old text is longer than newText, so if the file were not shortened its tail would remain
    // and the read-back at the end would fail.
    ASSERT_TRUE (file.replaceWithText ("a much longer old content than the new one, which must not remain at the end"));
    ::chmod (file.getFullPathName().toRawUTF8(), 0640);

    {
        ScopedReadOnlyFolder protect (folder);
        ASSERT_TRUE (writeText (file, newText));

        // A full disk found before the first byte leaves the old text whole.
        ScopedFileSizeLimit limit (10);
        // Four copies of newText make 144 bytes against a 10-byte limit, so this write fails, and
        // the final read-back shows the file still holds newText.
        EXPECT_FALSE (writeText (file, newText + newText + newText + newText));

        // A new name in the locked folder fails with the system's text alone, without a path.
        const auto created = writeText (folder.getChildFile ("other.rin"), newText);
        EXPECT_EQ (created.getErrorMessage(), "Permission denied");
    }

    EXPECT_EQ (file.loadFileAsString(), newText);
    EXPECT_EQ (modeOf (file), 0640);
    // Only song.rin remains, so no write left another file in the folder.
    EXPECT_EQ (childFileNames (folder), juce::StringArray ("song.rin"));
}

TEST (WholeFileWriter, SpecialFilesAreNeverReplaced)
{
    TemporaryHome home;
    const auto fifo = home.folder().getChildFile ("pipe");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const auto refused = writeText (fifo, newText);
    // The FIFO is refused with a message that quotes its full path.
    EXPECT_EQ (refused.getErrorMessage(), "\"" + fifo.getFullPathName() + "\" is not a regular file");

    struct stat info {};
    // lstat shows the pipe is still a FIFO, so it was not replaced by a regular file.
    ASSERT_EQ (::lstat (fifo.getFullPathName().toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISFIFO (info.st_mode));

    // A character device takes the bytes directly and stays what it is.
    EXPECT_TRUE (writeText (juce::File ("/dev/null"), newText));
    ASSERT_EQ (::lstat ("/dev/null", &info), 0);
    EXPECT_TRUE (S_ISCHR (info.st_mode));

    // A folder as target fails with the system's text for EISDIR, without a path.
    EXPECT_EQ (writeText (home.folder(), newText).getErrorMessage(), "Is a directory");
}

TEST (WholeFileWriter, AChainOfLinksLeadsToTheFileAtItsEnd)
{
    TemporaryHome home;
    const auto folder = home.folder();
    // first is a relative link to second, which holds an absolute path to end.rin, not yet
    // existing.
    ASSERT_EQ (::symlink ("second", folder.getChildFile ("first").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (::symlink (folder.getChildFile ("end.rin").getFullPathName().toRawUTF8(),
                          folder.getChildFile ("second").getFullPathName().toRawUTF8()), 0);

    // A dangling link makes the file it names.
    EXPECT_EQ (WholeFileWriter::finalTargetOf (folder.getChildFile ("first")), folder.getChildFile ("end.rin"));
    // Writing through first creates end.rin and leaves both links in place.
    ASSERT_TRUE (writeText (folder.getChildFile ("first"), newText));
    EXPECT_EQ (folder.getChildFile ("end.rin").loadFileAsString(), newText);
    EXPECT_TRUE (isLink (folder.getChildFile ("first")));
    EXPECT_TRUE (isLink (folder.getChildFile ("second")));

    // A link naming itself fails with the system's text for ELOOP.
    ASSERT_EQ (::symlink ("loop", folder.getChildFile ("loop").getFullPathName().toRawUTF8()), 0);
    EXPECT_EQ (writeText (folder.getChildFile ("loop"), newText).getErrorMessage(), "Too many levels of symbolic links");
}

TEST (WholeFileWriter, AFileWhoseNameIsAsLongAsAFileSystemTakesIsWrittenAndLeavesNothingBehind)
{
    TemporaryHome home;

    // Its temporary file beside it would once have needed a longer name.
    for (const auto* ending : { ".pdf", "" })
    {
        SCOPED_TRACE (ending);
        // With ".pdf" the name is 251 letters plus the ending and without it 255 letters, so both
        // come to 255 bytes.
        const auto name = juce::String::repeatedString ("n", 255 - (int) std::strlen (ending)) + ending;
        const auto target = home.folder().getChildFile (name);

        const juce::String text ("whole");
        ASSERT_TRUE (WholeFileWriter::write (target, text.toRawUTF8(), text.getNumBytesAsUTF8()).wasOk());
        EXPECT_EQ (target.loadFileAsString(), text);
        // Counting with and without hidden files must agree, so no dot-named file is left beside
        // the target.
        EXPECT_EQ (home.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
                   home.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"));
        // Deleted so the next pass counts only its own file.
        ASSERT_TRUE (target.deleteFile());
    }
}
