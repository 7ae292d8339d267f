/*
 * Inline helpers that let tests pick a written PDF apart: the text of one object by number, the
 * raw bytes of a stream, those bytes inflated, a whole file read into memory, and a check that the
 * cross-reference table and trailer match where the objects really are. They work on the file as a
 * std::string and rely on the writer's fixed layout: a two-line header, each object starting on a
 * new line, and "\n" line ends throughout.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string>

//==============================================================================
// Checks shared by the PDF writer and report tests.
namespace pdftest
{
    /** The text of object n, from its "n 0 obj" line to "endobj". */
    inline std::string objectText (const std::string& pdf, int number)
    {
        // Searching with the leading newline keeps "1 0 obj" from matching inside "11 0 obj"; the
        // blank header line puts a newline before even the first object.
        const auto start = pdf.find ("\n" + std::to_string (number) + " 0 obj\n");

        if (start == std::string::npos)
            return {};

        const auto end = pdf.find ("endobj\n", start);
        // The result starts after that newline and runs through the 7 characters of "endobj\n"; if
        // no endobj follows, it runs to the end of the file.
        return pdf.substr (start + 1, end == std::string::npos ? std::string::npos : end + 7 - start - 1);
    }

    /** Every cross-reference entry points at its object, startxref at the table,
        and /Size counts the objects plus the free entry. */
    inline void expectConsistentFileStructure (const std::string& pdf)
    {
        ASSERT_EQ (pdf.rfind ("%PDF-1.2\n\n", 0), 0u);
        ASSERT_GE (pdf.size(), 6u);
        EXPECT_EQ (pdf.substr (pdf.size() - 6), "%%EOF\n");

        const auto startxrefAt = pdf.rfind ("startxref\n");
        ASSERT_NE (startxrefAt, std::string::npos);
        // stoull reads the digits after "startxref\n" and stops at the newline that follows them.
        const auto xrefOffset = (std::size_t) std::stoull (pdf.substr (startxrefAt + 10));
        ASSERT_EQ (pdf.compare (xrefOffset, 5, "xref\n"), 0);

        const auto countLineEnd = pdf.find ('\n', xrefOffset + 5);
        const auto countLine = pdf.substr (xrefOffset + 5, countLineEnd - xrefOffset - 5);
        // The subsection line must read "0 N": a single subsection that starts at object 0 and has
        // N entries.
        ASSERT_EQ (countLine.rfind ("0 ", 0), 0u);
        const auto size = std::stoi (countLine.substr (2));

        auto entry = countLineEnd + 1;
        // Each entry is exactly 20 bytes, and the first is the free entry for object 0.
        ASSERT_EQ (pdf.substr (entry, 20), "0000000000 65535 f \n");

        for (int object = 1; object < size; ++object)
        {
            entry += 20;
            const auto line = pdf.substr (entry, 20);
            ASSERT_EQ (line.substr (10), " 00000 n \n") << "entry of object " << object;
            const auto offset = (std::size_t) std::stoull (line.substr (0, 10));
            const auto header = std::to_string (object) + " 0 obj\n";
            // The recorded offset must land on that object's "n 0 obj" header.
            EXPECT_EQ (pdf.compare (offset, header.size(), header), 0) << "offset of object " << object;
        }

        // The trailer must follow the last entry directly.
        EXPECT_EQ (pdf.substr (entry + 20, 8), "trailer\n");
        EXPECT_NE (pdf.find ("   /Size " + std::to_string (size) + "\n", entry), std::string::npos);
    }

    /** The bytes between "stream" and "endstream" of an object's text. */
    inline std::string streamDataOf (const std::string& object)
    {
        // ">>\nstream\n" is 10 characters, and the data begins right after it.
        const auto start = object.find (">>\nstream\n");
        const auto end = object.rfind ("\nendstream\n");

        // If either marker is missing, or the end comes before the data start, the result is an
        // empty string.
        if (start == std::string::npos || end == std::string::npos || end < start + 10)
            return {};

        return object.substr (start + 10, end - start - 10);
    }

    /** The bytes of a zlib stream, as /FlateDecode reads it. */
    inline std::string inflate (const std::string& compressed)
    {
        juce::MemoryInputStream source (compressed.data(), compressed.size(), false);
        juce::GZIPDecompressorInputStream zlib (source);
        juce::MemoryOutputStream out;
        // A length of -1 reads until the decompressed stream ends.
        out.writeFromInputStream (zlib, -1);
        return std::string ((const char*) out.getData(), out.getDataSize());
    }

    inline std::string readFile (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return std::string ((const char*) block.getData(), block.getSize());
    }
}
