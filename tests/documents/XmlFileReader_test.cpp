/*
 * Tests XmlFileReader::read and parse: which files and texts become an element tree, which are
 * refused with a message, and that an accepted tree matches what juce::parseXML builds from the
 * same text. Files are written into a TemporaryHome either as text or as raw bytes, so encodings,
 * byte-order marks and malformed sequences reach the reader exactly as given. Refused inputs cover
 * special files, oversized files, document type declarations, invalid UTF-8 and UTF-16, and limits
 * on nesting and element count. Each refusal must return null and put a non-empty message in the
 * error string when one is passed.
 */
#include "documents/RinWriter.h"
#include "documents/XmlFileReader.h"
#include "support/RinFixtures.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
    // Writes as UTF-8 without a byte-order mark and with \n line endings, so the file holds the
    // text's bytes as given.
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

    // A FIFO named like a document must be refused rather than read.
    auto fifo = folder.getChildFile ("pipe.rin");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Seventeen zero-filled 1 MiB blocks between <a> and </a> make a file just over 16 MiB, which
    // the last row expects to be refused.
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
        // Accepted files give a tree and leave error empty; refused ones give null and a non-empty
        // error, checked as a pair.
        const auto element = XmlFileReader::read (c.file, &error);
        EXPECT_EQ (element != nullptr, c.accepted);
        EXPECT_EQ (error.isEmpty(), c.accepted) << error;
    }
}

TEST (XmlFileReader, KeepsTextExactly)
{
    TemporaryHome home;
    // The spaces around the name and the &amp; reference must come back as given, the reference
    // resolved to one ampersand.
    const auto file = writeText (home.folder(), "t.xml",
                                 juce::String::fromUTF8 ("<Root><Name>  Zo\xc3\xab &amp; Co </Name></Root>"));
    const auto element = XmlFileReader::read (file);
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getChildByName ("Name")->getAllSubText(), juce::String::fromUTF8 ("  Zo\xc3\xab & Co "));
}

namespace
{
    // Unlike writeText, writes the bytes unchanged, so invalid sequences and NUL bytes reach the
    // reader.
    juce::File writeBytes (const juce::File& folder, const juce::String& name, const std::string& bytes)
    {
        auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    // Builds a UTF-16 file body: the byte-order mark for the chosen order, then each 16-bit unit
    // of the text split into two bytes, stopping at the terminating zero unit.
    std::string utf16 (const juce::String& text, bool bigEndian)
    {
        std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
        const auto* units = text.toUTF16().getAddress();

        for (; *units != 0; ++units)
        {
            // For the unit 0x003C the high byte is 0x00 and the low 0x3C, written 00 3C big-endian
            // and 3C 00 little-endian.
            const auto high = (char) (*units >> 8), low = (char) (*units & 0xff);
            bytes += bigEndian ? std::string { high, low } : std::string { low, high };
        }

        return bytes;
    }
}

TEST (XmlFileReader, InvalidUtf8IsRefusedAndByteOrderMarksKeepWorking)
{
    TemporaryHome home;
    const auto folder = home.folder();
    const auto title = juce::String::fromUTF8 ("Bj\xc3\xb6rk \xe2\x99\xaa \xf0\x9d\x84\x9e");
    const auto document = "<Root><Title>" + title + "</Title></Root>";

    struct Case { const char* name; std::string bytes; bool accepted; };
    // The NUL row gives the string an explicit length so the NUL and the bytes after it are kept
    // rather than ending the literal.
    const Case cases[] = {
        { "plain UTF-8",              document.toStdString(), true },
        { "UTF-8 byte-order mark",    "\xef\xbb\xbf" + document.toStdString(), true },
        { "UTF-16 little-endian",     utf16 (document, false), true },
        { "UTF-16 big-endian",        utf16 (document, true), true },
        { "one Latin-1 byte",         "<Root><Title>Bj\xf6rk</Title></Root>", false },
        { "a stray continuation",     "<Root><Title>a\x80</Title></Root>", false },
        { "an overlong slash",        "<Root><Title>\xc0\xaf</Title></Root>", false },
        { "an encoded surrogate",     "<Root><Title>\xed\xa0\x80</Title></Root>", false },
        { "above U+10FFFF",           "<Root><Title>\xf4\x90\x80\x80</Title></Root>", false },
        { "cut off at the end",       "<Root><Title>x</Title></Root>\xe2\x99", false },
        { "a NUL byte",               std::string ("<Root><Title>a\0b</Title></Root>", 29), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String error;
        const auto element = XmlFileReader::read (writeBytes (folder, "t.xml", c.bytes), &error);

        if (c.accepted)
        {
            ASSERT_NE (element, nullptr) << error;
            EXPECT_EQ (element->getChildByName ("Title")->getAllSubText(), title);
        }
        else
        {
            EXPECT_EQ (element, nullptr);
            // Every refused row, whatever its fault, must give this same message.
            EXPECT_EQ (error, "It is not valid UTF-8 text.");
        }
    }
}

TEST (XmlFileReader, ADocumentDeclaredAsIso88591IsReadInThatEncoding)
{
    TemporaryHome home;
    const auto folder = home.folder();

    struct Case { const char* name; std::string bytes; const char* title; };
    // In the look-alike row each of the two title bytes becomes its own character, so the expected
    // title is four UTF-8 bytes.
    const Case cases[] = {
        { "declared in double quotes", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Root><Title>Bj\xf6rk \xa9</Title></Root>",
          "Bj\xc3\xb6rk \xc2\xa9" },
        { "declared by another name",  "<?xml version='1.0' encoding = 'latin1' ?>\n<Root><Title>Bj\xf6rk</Title></Root>",
          "Bj\xc3\xb6rk" },
        // Bytes that would also be UTF-8 are read as declared.
        { "declared, UTF-8 look-alike", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Root><Title>\xc3\xb6</Title></Root>",
          "\xc3\x83\xc2\xb6" },
        { "declared UTF-8",            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><Title>Bj\xf6rk</Title></Root>", nullptr },
        { "declared, with a NUL",      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Root><Title>a" + std::string (1, '\0') + "b</Title></Root>", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String error;
        const auto element = XmlFileReader::read (writeBytes (folder, "t.xml", c.bytes), &error);

        if (c.title != nullptr)
        {
            ASSERT_NE (element, nullptr) << error;
            EXPECT_EQ (element->getChildByName ("Title")->getAllSubText(), juce::String::fromUTF8 (c.title));
        }
        else
        {
            EXPECT_EQ (element, nullptr);
            // The declared-UTF-8 and NUL rows may be refused with either encoding message; the
            // test fixes only that one of the two is given.
            EXPECT_TRUE (error == "It is not valid UTF-8 text." || error == "It is not valid ISO-8859-1 text.") << error;
        }
    }
}

TEST (XmlFileReader, AnInvalidByteIsFoundWhereverItStands)
{
    // ASCII text is checked eight bytes at a time: a bad byte must be found
    // at every place within such a group and in the bytes after the last.
    TemporaryHome home;
    const std::string start = "<Root><Title>";
    const std::string end = "</Title></Root>";

    struct Case { const char* name; std::string bad; };
    const Case cases[] = {
        { "a NUL byte", std::string (1, '\0') },
        { "a stray continuation", "\x80" },
        { "a byte that starts nothing", "\xff" },
        { "a sequence cut short", "\xe2\x99" },
    };

    for (const auto& c : cases)
    {
        // Each bad sequence moves one place at a time through 19 ASCII letters, before a's then 19
        // - before b's, so every offset within a group of eight is tried.
        for (size_t before = 0; before < 20; ++before)
        {
            SCOPED_TRACE (juce::String (c.name) + " after " + juce::String ((int) before) + " letters");
            juce::String error;
            const auto bytes = start + std::string (before, 'a') + c.bad + std::string (19 - before, 'b') + end;
            const auto file = home.folder().getChildFile ("t.xml");
            file.replaceWithData (bytes.data(), bytes.size());

            EXPECT_EQ (XmlFileReader::read (file, &error), nullptr);
            EXPECT_EQ (error, "It is not valid UTF-8 text.");
        }
    }

    // The same text with nothing wrong in it reads.
    const auto good = home.folder().getChildFile ("good.xml");
    // Forty letters and one two-byte sequence, so both ASCII runs and a multibyte sequence are
    // seen in valid input.
    good.replaceWithText (start + std::string (40, 'a') + "\xc3\xa9" + end);
    EXPECT_NE (XmlFileReader::read (good), nullptr);
}

TEST (XmlFileReader, AFileGivesTheTreeThatJuceBuildsFromItsText)
{
    // Reading a file cuts out the white space between tags that the parser
    // skips: the tree must be the one that the parser builds from the text
    // as it stands, wherever white space, comments, CDATA and references are.
    TemporaryHome home;

    const std::string texts[] = {
        RinWriter (RinFixtures::typicalRecording()).toText().toStdString(),
        "<r>  a <b/> c  <d> </d>\t<e>x</e>\r\n</r>",
        "<r>  <!-- c -->  <b/>  <!-- d -->x  <c/><!-- e -->  </r>",
        "<r>  <![CDATA[ x ]]>  <b/> <![CDATA[]]> </r>",
        "<r>  &amp;  <b/> &#32; <c/>&lt;  <d/></r>",
        "<r>\xc2\xa0<b/>\xe3\x80\x80 <c/>  \xc2\xa0  <d/> \xe2\x80\x83</r>",
        "<r>\v<b/>\f <c/> \v </r>",
        "<r a=\"x>y\"  b='1'>  <c d=\">\" e = '/>' />  </r>",
        "<?xml version=\"1.0\"?>\n<!-- top -->\n  <r>\n  <a/>\n</r>\n  trailing <x> </x>",
        "<r>\n  <a>\n    <b>\n      <c>  x  </c>\n    </b>\n  </a>\n</r>",
        "<r><a>   </a><b>\n</b><c>\r\n\t</c></r>",
        "<r>     </r>",
        "<r/>",
        "\xef\xbb\xbf  <r>  <a> \xc3\xa9 </a>  </r>",
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.substr (0, 80));
        juce::String error;
        const auto read = XmlFileReader::read (writeBytes (home.folder(), "t.xml", text), &error);

        // The byte-order mark is cut from the text given to parseXML, so both sides compare the
        // text after the mark.
        const auto withoutMark = text.rfind ("\xef\xbb\xbf", 0) == 0 ? text.substr (3) : text;
        const auto parsed = juce::parseXML (juce::String::fromUTF8 (withoutMark.data(), (int) withoutMark.size()));

        ASSERT_NE (read, nullptr) << error;
        ASSERT_NE (parsed, nullptr);
        // Passing false makes attribute order count, and the toString comparison also catches any
        // difference in text nodes.
        EXPECT_TRUE (read->isEquivalentTo (parsed.get(), false));
        EXPECT_EQ (read->toString(), parsed->toString());
    }
}

TEST (XmlFileReader, AFileIsRefusedAsItsTextIs)
{
    TemporaryHome home;

    // One nesting level too deep, the root plus maxElementCount children, a mismatched close tag,
    // a doctype, a processing instruction, an unclosed root and white space alone; each must be
    // refused the same way from a file and from text.
    const juce::String texts[] = {
        juce::String::repeatedString ("<a>\n  ", XmlFileReader::maxNestingDepth + 1),
        "<r>\n" + juce::String::repeatedString ("  <a/>\n", XmlFileReader::maxElementCount) + "</r>",
        "<r>  <a>  </b>  <c  </r>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<r>  <a/>  </r>",
        "<r>  <a/>  <?pi?>  </r>",
        "<r>  <a/>  ",
        "  ",
    };

    for (const auto& text : texts)
    {
        SCOPED_TRACE (text.substring (0, 80));
        juce::String fromFile, fromText;
        EXPECT_EQ (XmlFileReader::read (writeText (home.folder(), "t.xml", text), &fromFile), nullptr);
        EXPECT_EQ (XmlFileReader::parse (text, &fromText), nullptr);
        EXPECT_EQ (fromFile, fromText);
        EXPECT_TRUE (fromFile.isNotEmpty());
    }
}

TEST (XmlFileReader, ElementCountIsBoundedBeforeTheTreeIsBuilt)
{
    juce::String error;
    // The root plus maxElementCount children is one element over the limit, here with no white
    // space between the tags.
    const auto tooMany = "<r>" + juce::String::repeatedString ("<a/>", XmlFileReader::maxElementCount) + "</r>";

    EXPECT_EQ (XmlFileReader::parse (tooMany, &error), nullptr);
    // The message states the limit as a number.
    EXPECT_EQ (error, "It holds more than " + juce::String (XmlFileReader::maxElementCount) + " elements.");
}

TEST (XmlFileReader, BrokenUtf16IsRefused)
{
    TemporaryHome home;

    struct Case { const char* name; std::string bytes; };
    // The first two rows hold a surrogate without its partner; the third has 9 bytes, leaving half
    // a unit after the two-byte mark.
    const Case cases[] = {
        { "a lone high surrogate", std::string ("\xff\xfe<\0r\0>\0\x00\xd8<\0/\0r\0>\0", 18) },
        { "a lone low surrogate",  std::string ("\xfe\xff\0<\0r\0>\xdc\x00\0<\0/\0r\0>", 18) },
        { "an odd length",         std::string ("\xff\xfe<\0r\0/\0>", 9) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::String error;
        EXPECT_EQ (XmlFileReader::read (writeBytes (home.folder(), "u.xml", c.bytes), &error), nullptr);
        EXPECT_EQ (error, "It is not valid UTF-16 text.");
    }
}
