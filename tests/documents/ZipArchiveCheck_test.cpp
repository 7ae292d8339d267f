/*
 * Checks that ZipArchiveCheck::check sorts a file into a whole archive, an archive cut short, or
 * something that is not an archive. Archives are built in memory with JUCE's ZipFile::Builder,
 * then damaged byte by byte or truncated. They are written to a temporary file, because the check
 * reads from a file.
 */
#include "documents/ZipArchiveCheck.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
    // Each entry is 200 zero bytes at compression level i % 10, named "1-Track.rin", "2-Track.rin"
    // and so on.
    juce::MemoryBlock archiveOf (int entries, const juce::String& comment = {})
    {
        juce::ZipFile::Builder builder;

        for (int i = 0; i < entries; ++i)
            builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (200, true), true), i % 10,
                              juce::String (i + 1) + "-Track.rin", juce::Time (2026, 0, 1, 12, 0));

        juce::MemoryOutputStream out;
        EXPECT_TRUE (builder.writeToStream (out, nullptr));
        auto bytes = out.getMemoryBlock();

        // The end record's comment, with its length.
        if (comment.isNotEmpty())
        {
            // The end record closes the archive, and its last two bytes hold the comment's length,
            // least significant byte first. Only the low byte is set, so comments must stay under
            // 256 bytes; the comment text is then appended after the record.
            auto* length = static_cast<unsigned char*> (bytes.getData()) + bytes.getSize() - 2;
            length[0] = (unsigned char) comment.length();
            bytes.append (comment.toRawUTF8(), (size_t) comment.length());
        }

        return bytes;
    }

    ZipArchiveCheck::Verdict checkBytes (const juce::MemoryBlock& bytes)
    {
        TemporaryFolder folder;
        const auto file = folder.getFolder().getChildFile ("download.zip");
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return ZipArchiveCheck::check (file);
    }

    /** Where the central directory begins, as the end record gives it. */
    size_t firstCentralHeader (const juce::MemoryBlock& bytes)
    {
        // Without a comment, the end record is the last 22 bytes, and its bytes 16 to 19 hold the
        // directory's offset, least significant byte first.
        const auto* end = static_cast<const unsigned char*> (bytes.getData()) + bytes.getSize() - 22;
        return (size_t) end[16] | ((size_t) end[17] << 8) | ((size_t) end[18] << 16) | ((size_t) end[19] << 24);
    }

    juce::MemoryBlock changed (juce::MemoryBlock bytes, size_t at, unsigned char value)
    {
        static_cast<unsigned char*> (bytes.getData())[at] = value;
        return bytes;
    }
}

TEST (ZipArchiveCheck, AWholeArchiveIsWholeAndEveryOtherFileSaysWhatItIs)
{
    using Verdict = ZipArchiveCheck::Verdict;
    const auto three = archiveOf (3);

    struct Case { const char* name; juce::MemoryBlock bytes; Verdict verdict; };
    // "A directory beyond its end record" sets byte 17 of the end record, the second byte of the
    // directory offset, to 0x7f. "Data beyond its directory" sets the top byte of the first
    // entry's compressed size, byte 23 of its directory header, so that entry would run past where
    // the directory begins.
    const Case cases[] = {
        { "three entries",            three,                                   Verdict::whole },
        { "no entry",                 archiveOf (0),                           Verdict::whole },
        { "with a comment",           archiveOf (2, "Made by the service"),    Verdict::whole },
        { "a log-in page",            juce::MemoryBlock ("<html><body>Login required</body></html>", 40), Verdict::notAnArchive },
        { "empty",                    juce::MemoryBlock(),                     Verdict::notAnArchive },
        { "two bytes of one",         juce::MemoryBlock (three.getData(), 2),  Verdict::notAnArchive },
        { "its first half",           juce::MemoryBlock (three.getData(), three.getSize() / 2), Verdict::cutShort },
        { "all but its last byte",    juce::MemoryBlock (three.getData(), three.getSize() - 1), Verdict::cutShort },
        { "an entry's header damaged", changed (three, 0, 'X'),                Verdict::notAnArchive },
        { "an entry's data beyond its directory", changed (three, firstCentralHeader (three) + 23, 0x7f), Verdict::notAnArchive },
        { "a directory beyond its end record",    changed (three, three.getSize() - 5, 0x7f),               Verdict::notAnArchive },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (checkBytes (c.bytes), c.verdict);
    }

    // No cut of a whole archive is whole.
    for (size_t size = 0; size < three.getSize(); size += 7)
        EXPECT_NE (checkBytes (juce::MemoryBlock (three.getData(), size)), Verdict::whole) << size << " of " << three.getSize();
}
