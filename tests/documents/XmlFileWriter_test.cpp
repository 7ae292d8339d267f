#include "documents/XmlFileReader.h"
#include "documents/XmlFileWriter.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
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

    const auto ours = home.folder().getChildFile ("new").getChildFile ("ours.xml");
    const auto juces = home.folder().getChildFile ("juce.xml");
    ASSERT_TRUE (XmlFileWriter::write (*document, ours, format));
    ASSERT_TRUE (document->writeTo (juces, format));

    EXPECT_EQ (ours.loadFileAsString(), juces.loadFileAsString());
    EXPECT_EQ (ours.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (XmlFileWriter, PrivateFilesAreUnreadableToOthersFromTheStart)
{
    TemporaryHome home;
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
            EXPECT_FALSE (XmlFileWriter::write (*document, target, {}));
        }
        EXPECT_EQ (target.loadFileAsString(), "old content");
        EXPECT_EQ (home.folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    }

    const auto blocked = home.folder().getChildFile ("keep.xml").getChildFile ("inside.xml");
    EXPECT_FALSE (XmlFileWriter::write (*makeDocument (1), blocked, {}));
    EXPECT_FALSE (XmlFileWriter::write (*makeDocument (1), home.folder(), {}));
    EXPECT_FALSE (XmlFileWriter::write (*makeDocument (1), juce::File(), {}));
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
    const auto overTheLimit = emptyEntries (XmlFileReader::maxElementCount);

    EXPECT_FALSE (XmlFileWriter::write (*overTheLimit, file, {}));
    EXPECT_EQ (file.loadFileAsString(), "old");

    ASSERT_TRUE (XmlFileWriter::write (*atTheLimit, file, {}));
    juce::String error;
    const auto back = XmlFileReader::read (file, &error);
    ASSERT_NE (back, nullptr) << error;
    EXPECT_EQ (back->getNumChildElements(), XmlFileReader::maxElementCount - 1);
}
