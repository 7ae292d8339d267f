/*
 * Tests XmlFileWriter::write against juce::XmlElement::writeTo and against failures, and the
 * messages FileWriteError builds. A write must give the same text writeTo gives for the same
 * format, make missing parent folders, and give private files and folders owner-only modes. It
 * must also leave the old file whole when it fails or is cut short, carry the system's reason in
 * its Result, and refuse a tree that XmlFileReader would refuse. FileWriteError::describe joins a
 * heading with each reason and adds advice only when another program holding the file may be the
 * cause.
 */
#include "documents/XmlFileReader.h"
#include "documents/XmlFileWriter.h"
#include "documents/FileWriteError.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedReadOnlyFolder.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>

namespace
{
    // A Root with the given number of Entry children, each holding "value N", so the text's size
    // grows with entries.
    std::unique_ptr<juce::XmlElement> makeDocument (int entries)
    {
        auto document = std::make_unique<juce::XmlElement> ("Root");
        for (int i = 0; i < entries; ++i)
            document->createNewChildElement ("Entry")->addTextElement ("value " + juce::String (i));
        return document;
    }

    int modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? (int) (info.st_mode & 07777) : -1;
    }
}

TEST (XmlFileWriter, WritesTheSameTextAsJuceAndLeavesNoTemporaryFile)
{
    TemporaryHome home;
    const auto document = makeDocument (50);
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 80;

    // ours.xml sits in a folder that does not exist yet, so the write must make it.
    const auto ours = home.folder().getChildFile ("new").getChildFile ("ours.xml");
    const auto juces = home.folder().getChildFile ("juce.xml");
    ASSERT_TRUE (XmlFileWriter::write (*document, ours, format));
    ASSERT_TRUE (document->writeTo (juces, format));

    EXPECT_EQ (ours.loadFileAsString(), juces.loadFileAsString());
    // The new folder holds only ours.xml, so no other file was left beside it.
    EXPECT_EQ (ours.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (XmlFileWriter, PrivateFilesAreUnreadableToOthersFromTheStart)
{
    TemporaryHome home;
    // With umask 0, the modes seen come from the writer alone: owner-only for private files and
    // their new folders, 0666 for a shared file.
    const auto previousMask = ::umask (0);

    const auto folder = home.folder().getChildFile ("a").getChildFile ("b");
    const auto target = folder.getChildFile ("secret");
    ASSERT_TRUE (XmlFileWriter::write (*makeDocument (1), target, {}, XmlFileWriter::Access::privateToUser));
    EXPECT_EQ (modeOf (target), 0600);
    EXPECT_EQ (modeOf (folder), 0700);
    EXPECT_EQ (modeOf (folder.getParentDirectory()), 0700);

    const auto shared = home.folder().getChildFile ("shared.xml");
    ASSERT_TRUE (XmlFileWriter::write (*makeDocument (1), shared, {}));
    EXPECT_EQ (modeOf (shared), 0666);

    ::umask (previousMask);
}

TEST (XmlFileWriter, AFailedOrCutOffWriteKeepsTheOldFile)
{
    TemporaryHome home;
    const auto target = home.folder().getChildFile ("keep.xml");
    ASSERT_TRUE (target.replaceWithText ("old content"));

    const auto document = makeDocument (2000);
    // Byte length of the document's default text, so the last row lets all but 10 bytes through.
    const auto fullSize = (rlim_t) document->toString().getNumBytesAsUTF8();

    // The last case is the one juce::XmlElement::writeTo reports as success:
    // only its final write comes up short.
    struct Case { const char* name; rlim_t limit; };
    const Case cases[] = {
        { "no byte can be written",      0 },
        { "cut off early",               100 },
        { "only the last bytes missing", fullSize - 10 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        {
            ScopedFileSizeLimit limit (c.limit);
            // Every limit, down to cutting only the last bytes, must fail the whole write.
            EXPECT_FALSE (XmlFileWriter::write (*document, target, {}));
        }
        EXPECT_EQ (target.loadFileAsString(), "old content");
        // Only keep.xml remains in the home folder after each row.
        EXPECT_EQ (home.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }

    // A path under a regular file, the home folder itself and a default File are all refused.
    const auto blocked = home.folder().getChildFile ("keep.xml").getChildFile ("inside.xml");
    EXPECT_FALSE (XmlFileWriter::write (*makeDocument (1), blocked, {}));
    EXPECT_FALSE (XmlFileWriter::write (*makeDocument (1), home.folder(), {}));
    EXPECT_FALSE (XmlFileWriter::write (*makeDocument (1), juce::File(), {}));
}

TEST (XmlFileWriter, AFailedWriteCarriesTheSystemsReason)
{
    TemporaryHome home;
    const auto document = makeDocument (100);
    const auto readOnly = home.folder().getChildFile ("read-only");
    const auto kept = readOnly.getChildFile ("kept.xml");
    ASSERT_TRUE (readOnly.createDirectory());
    ASSERT_TRUE (kept.replaceWithText ("old content"));
    const auto plainFile = home.folder().getChildFile ("plain");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));

    struct Case { const char* name; juce::File target; juce::String reason; bool limitSize; };
    const Case cases[] = {
        { "read-only folder, new file",      readOnly.getChildFile ("new.xml"),       "Permission denied", false },
        { "private file in it",              readOnly.getChildFile ("a").getChildFile ("b"), "Permission denied", false },
        { "folder under a plain file",       plainFile.getChildFile ("inside.xml"),   "Not a directory", false },
        { "target is a folder",              home.folder(),                           "Is a directory", false },
        { "file size limit",                 home.folder().getChildFile ("big.xml"),  "File too large", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row runs with the folder made read-only and, where limitSize is set, a 10-byte size
        // limit.
        ScopedReadOnlyFolder protect (readOnly);
        std::optional<ScopedFileSizeLimit> limit;
        if (c.limitSize)
            limit.emplace (10);

        // The row whose name starts with "private" writes with privateToUser, to a path whose
        // parent does not exist and cannot be made in the read-only folder.
        const auto access = juce::String (c.name).startsWith ("private") ? XmlFileWriter::Access::privateToUser
                                                                        : XmlFileWriter::Access::shared;
        const auto result = XmlFileWriter::write (*document, c.target, {}, access);
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), c.reason);
        // None of these reasons points at another program holding the file, so no advice is due.
        EXPECT_FALSE (FileWriteError::mayBeOpenElsewhere (result));
    }

    EXPECT_EQ (kept.loadFileAsString(), "old content");
    EXPECT_EQ (childFileNames (readOnly), juce::StringArray ("kept.xml"));

    // A writable file in that folder is written in place, and nothing is
    // left beside it.
    {
        ScopedReadOnlyFolder protect (readOnly);
        // kept.xml is writable though its folder is not, so the write must go into the file
        // itself.
        EXPECT_TRUE (XmlFileWriter::write (*document, kept, {}));
    }
    EXPECT_EQ (kept.loadFileAsString(), document->toString());
    EXPECT_EQ (childFileNames (readOnly), juce::StringArray ("kept.xml"));
}

TEST (FileWriteError, MessagesGiveTheReasonAndTheAdviceOnlyWhereAnotherProgramMayBeTheCause)
{
    // The system texts for EACCES, ENOSPC and ETXTBSY appear in the expected strings; only ETXTBSY
    // and a failure with an empty message add the advice.
    const auto denied = FileWriteError::fromErrorNumber (EACCES);
    const auto noSpace = FileWriteError::fromErrorNumber (ENOSPC);
    const auto busy = FileWriteError::fromErrorNumber (ETXTBSY);
    const auto unknown = juce::Result::fail ({});

    EXPECT_EQ (FileWriteError::describe ("Your file could not be saved.", denied),
               "Your file could not be saved.\n\nReason: Permission denied.");
    EXPECT_EQ (FileWriteError::describe ("Your file could not be saved.", busy),
               "Your file could not be saved.\n\nReason: Text file busy.\n\n"
               "Make sure the file isn't open in another program, and try again");
    EXPECT_TRUE (FileWriteError::describe ("Not saved.", unknown).endsWith (FileWriteError::openElsewhereAdvice));

    using Failure = FileWriteError::Failure;
    using Failures = juce::Array<Failure>;
    // Several failures give one line each, name then reason ending in a full stop, with the advice
    // once at the end when any of them calls for it.
    EXPECT_EQ (FileWriteError::describe ("Not written:", Failures ({ Failure { "a.rin", noSpace }, Failure { "b.rin", denied } })),
               "Not written:\n\na.rin: No space left on device.\nb.rin: Permission denied.");
    EXPECT_TRUE (FileWriteError::describe ("Not written:", Failures ({ Failure { "a.rin", noSpace }, Failure { "b.rin", busy } }))
                     .endsWith ("b.rin: Text file busy.\n\nMake sure the file isn't open in another program, and try again"));
}

TEST (XmlFileWriter, ADocumentTheReaderWouldRefuseIsNotWrittenAndTheOldFileStays)
{
    TemporaryHome home;
    const auto file = home.folder().getChildFile ("many.xml");
    ASSERT_TRUE (file.replaceWithText ("old"));

    // Prepending takes constant time, appending walks the whole list.
    auto emptyEntries = [] (int count)
    {
        auto document = std::make_unique<juce::XmlElement> ("Root");
        for (int i = 0; i < count; ++i)
            document->prependChildElement (new juce::XmlElement ("Entry"));
        return document;
    };

    // The root counts as one element.
    const auto atTheLimit = emptyEntries (XmlFileReader::maxElementCount - 1);
    // maxElementCount children plus the root is one element over the limit.
    const auto overTheLimit = emptyEntries (XmlFileReader::maxElementCount);

    const auto refused = XmlFileWriter::write (*overTheLimit, file, {});
    EXPECT_TRUE (refused.failed());
    EXPECT_TRUE (refused.getErrorMessage().contains ("elements")) << refused.getErrorMessage();
    // The refusal names elements, and the file still holds its old text.
    EXPECT_EQ (file.loadFileAsString(), "old");

    ASSERT_TRUE (XmlFileWriter::write (*atTheLimit, file, {}));
    juce::String error;
    const auto back = XmlFileReader::read (file, &error);
    ASSERT_NE (back, nullptr) << error;
    // The file written at the limit reads back with maxElementCount - 1 children, so the writer's
    // bound matches the reader's.
    EXPECT_EQ (back->getNumChildElements(), XmlFileReader::maxElementCount - 1);
}
