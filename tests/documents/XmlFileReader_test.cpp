#include "documents/XmlFileReader.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    juce::File writeText (const juce::File& folder, const juce::String& name, const juce::String& text)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithText (text, false, false, "\n");
        return file;
    }
}

TEST (XmlFileReader, ReadsWellFormedDocumentsAndRefusesEverythingElse)
{
    TemporaryHome home;
    const auto folder = home.folder();

    auto fifo = folder.getChildFile ("pipe.rin");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    auto huge = folder.getChildFile ("huge.rin");
    {
        juce::FileOutputStream out (huge);
        out << "<a>";
        juce::MemoryBlock block (1024 * 1024, true);
        for (int i = 0; i < 17; ++i)
            out.write (block.getData(), block.getSize());
        out << "</a>";
    }

    struct Case { const char* name; juce::File file; bool accepted; };
    const Case cases[] = {
        { "plain document",    writeText (folder, "a.xml", "<?xml version=\"1.0\"?><Root a=\"1\"><Child>t</Child></Root>"), true },
        { "UTF-8 byte mark",   writeText (folder, "bom.xml", juce::String::fromUTF8 ("\xef\xbb\xbf<Root>\xc3\xa9</Root>")), true },
        { "missing file",      folder.getChildFile ("none.xml"), false },
        { "folder",            folder, false },
        { "not XML",           writeText (folder, "b.xml", "hello, world"), false },
        { "empty",             writeText (folder, "c.xml", ""), false },
        { "doctype",           writeText (folder, "d.xml", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"), false },
        { "doctype lower",     writeText (folder, "e.xml", "<!doctype r><r/>"), false },
        { "fifo",              fifo, false },
        { "device",            juce::File ("/dev/zero"), false },
        { "over 16 MiB",       huge, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String error;
        const auto element = XmlFileReader::read (c.file, &error);
        EXPECT_EQ (element != nullptr, c.accepted);
        EXPECT_EQ (error.isEmpty(), c.accepted) << error;
    }
}

TEST (XmlFileReader, KeepsTextExactly)
{
    TemporaryHome home;
    const auto file = writeText (home.folder(), "t.xml",
                                 juce::String::fromUTF8 ("<Root><Name>  Zo\xc3\xab &amp; Co </Name></Root>"));
    const auto element = XmlFileReader::read (file);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getChildByName ("Name")->getAllSubText(), juce::String::fromUTF8 ("  Zo\xc3\xab & Co "));
}
