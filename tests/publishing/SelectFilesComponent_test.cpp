/*
 * Tests the upload page's file selection through UploadPageHarness. RIN files are written into a
 * temporary home and chosen through scripted dialogs, and the page's rows are then found by
 * component ID, clicked and read. The Page fixture holds the home folder, the dialog script and
 * the harness; its helpers queue each dialog answer before the click that opens the dialog, then
 * pump the message loop until the page has caught up. The tests cover grouping files into release
 * rows, descriptions, images, refusing pictures and RIN files that cannot be read, and where the
 * description box opens. The PNG helpers build chunks byte by byte, so damaged and oversized
 * pictures can be made on purpose.
 */
#include "publishing/UploadPageHarness.h"

#include "documents/PictureReader.h"
#include "documents/RinFormat.h"
#include "documents/RinLoadReport.h"
#include "documents/RinReader.h"
#include "support/ScriptedDialogs.h"
#include "support/TemporaryHome.h"

#include <juce_cryptography/juce_cryptography.h>

#include <algorithm>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
    using namespace UploadFixtures;

    // Members are constructed in the order declared, so the home folder and the dialog script
    // exist before the harness, and the harness is destroyed first.
    struct Page
    {
        TemporaryHome home;
        ScriptedDialogs::Installation dialogs;
        UploadPageHarness ui;

        /** A file of that release; an empty artist names none at all. */
        juce::File rin (const juce::String& name, const juce::String& releaseTitle, const juce::String& releaseArtist)
        {
            // The final flag is set exactly when the artist is empty.
            return writeRin (home.folder(), name, { name, releaseTitle, releaseArtist, "", "", "", releaseArtist.isEmpty() });
        }

        juce::File png (const juce::String& name, juce::Colour colour)
        {
            return writePng (home.folder(), name, colour);
        }

        void select (const juce::Array<juce::File>& files)
        {
            // The answer is queued first because the click opens the chooser; the wait lasts until
            // the last file's row exists, since file rows carry their full path as ID.
            dialogs->answerOpenChooser (files);
            ASSERT_TRUE (ui.click ("SELECT RINS"));
            ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return ui.find (files.getLast().getFullPathName()) != nullptr; }));
        }

        /** Chooses the images; the credits question that follows is answered
            "No", and only pictures that were added are asked about. */
        void attach (const juce::String& rowId, const juce::String& buttonId, const juce::Array<juce::File>& images,
                     bool asksCredits = true)
        {
            dialogs->answerOpenChooser (images);

            // A "No" is queued only when a credits question is expected; refused pictures ask
            // nothing.
            if (asksCredits)
                dialogs->answerQuestion (false);

            ASSERT_TRUE (ui.click (rowId, buttonId));
            UploadPageHarness::pump();
        }

        /** The release rows' texts as "title / description", after opening each row's description. */
        juce::StringArray releaseRows()
        {
            juce::StringArray rows;

            // Release rows are numbered from 1 with no gaps, so the loop stops at the first number
            // that has no row.
            for (int i = 1; ui.find ("Release " + juce::String (i)) != nullptr; ++i)
            {
                const auto id = "Release " + juce::String (i);
                EXPECT_TRUE (ui.click (id, "Add Description"));
                const auto description = dynamic_cast<juce::TextEditor*> (ui.find ("Description", "Description Text"))->getText();
                // The box is closed with CANCEL, not Save, so reading a row never changes its
                // description.
                EXPECT_TRUE (ui.click ("Description", "CANCEL"));
                rows.add (rowLabel (id) + " / " + description);
            }

            return rows;
        }

        juce::String rowLabel (const juce::String& rowId)
        {
            // Returns the text of the row's first Label child, or "<no label>" when the row has
            // none.
            for (auto* child : ui.find (rowId)->getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    return label->getText();

            return "<no label>";
        }

        void describe (const juce::String& rowId, const juce::String& text)
        {
            ASSERT_TRUE (ui.click (rowId, "Add Description"));
            auto* editor = dynamic_cast<juce::TextEditor*> (ui.find ("Description", "Description Text"));
            // The editor is cleared without a change notification, so the typed text replaces
            // anything there before.
            editor->setText ({}, false);
            UploadPageHarness::type (editor, text);
            ASSERT_TRUE (ui.click ("Description", "Save"));
        }

        /** The number on the row's "+N" square; 0 when it is not shown. */
        int hiddenImagesOf (const juce::String& rowId)
        {
            for (auto* child : ui.find (rowId)->getChildren())
                if (auto* more = dynamic_cast<AdditionalImagesComponent*> (child))
                    return more->isVisible() ? more->hiddenCount : 0;

            // -1 tells a row with no "+N" square at all apart from one whose square is hidden.
            return -1;
        }

        int thumbnailsOf (const juce::String& rowId)
        {
            int count = 0;

            // Only visible image components are counted, so hidden thumbnails do not add to the
            // total.
            for (auto* child : ui.find (rowId)->getChildren())
                if (dynamic_cast<juce::ImageComponent*> (child) != nullptr && child->isVisible())
                    ++count;

            return count;
        }
    };

    //==============================================================================
    juce::uint32 crc32Of (const juce::MemoryBlock& bytes)
    {
        // CRC-32 as PNG uses it: start from all ones, shift in each byte bit by bit with the
        // reflected polynomial 0xedb88320, and invert at the end.
        juce::uint32 crc = 0xffffffff;

        for (size_t i = 0; i < bytes.getSize(); ++i)
        {
            crc ^= (juce::uint8) bytes[i];

            // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is XORed in only on a set bit, without a branch.
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
        }

        return ~crc;
    }

    void appendBigEndian (juce::MemoryOutputStream& out, juce::uint32 value)
    {
        // The cast to int keeps the bit pattern, so values above INT_MAX, such as checksums, are
        // still written as their four big-endian bytes.
        out.writeIntBigEndian ((int) value);
    }

    /** A PNG chunk with its length and a right checksum. */
    void appendChunk (juce::MemoryOutputStream& out, const char* type, const juce::MemoryBlock& data)
    {
        // The length field counts the data only, while the checksum covers type and data together.
        juce::MemoryBlock typeAndData (type, 4);
        typeAndData.append (data.getData(), data.getSize());
        appendBigEndian (out, (juce::uint32) data.getSize());
        out << typeAndData;
        appendBigEndian (out, crc32Of (typeAndData));
    }

    /** A well-formed grey PNG of the given size whose rows are all zeros,
        compressed: a few hundred kilobytes that decode to far more. */
    juce::MemoryBlock pngOfZeros (int width, int height, juce::int64 zeroBytes)
    {
        juce::MemoryOutputStream out;
        // The eight-byte PNG signature.
        out.write ("\x89PNG\r\n\x1a\n", 8);

        juce::MemoryOutputStream header;
        appendBigEndian (header, (juce::uint32) width);
        appendBigEndian (header, (juce::uint32) height);
        header.writeByte (8);   // bit depth
        header.writeByte (0);   // grey
        // Compression method, filter method and interlace, all 0.
        header.writeByte (0);
        header.writeByte (0);
        header.writeByte (0);
        appendChunk (out, "IHDR", header.getMemoryBlock());

        juce::MemoryOutputStream compressed;
        {
            // Level 1 keeps compressing long runs of zeros fast; the inner scope closes the
            // compressor, which finishes its output before the IDAT chunk is built from it.
            juce::GZIPCompressorOutputStream zlib (compressed, 1);
            const juce::HeapBlock<char> zeros (1 << 20, true);

            // Zeros go in 1 MiB pieces, the last one cut to what is left: 8193 × 8192 is 64 MiB
            // plus 8192 bytes, so that call makes 64 full pieces and one of 8192 bytes.
            for (auto left = zeroBytes; left > 0; left -= 1 << 20)
                zlib.write (zeros, (size_t) juce::jmin (left, (juce::int64) (1 << 20)));
        }

        appendChunk (out, "IDAT", compressed.getMemoryBlock());
        appendChunk (out, "IEND", {});
        return out.getMemoryBlock();
    }

    juce::MemoryBlock bytesOfFile (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (file.loadFileAsData (bytes));
        return bytes;
    }

    juce::File writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    long peakMegabytes()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        // ru_maxrss is taken as kilobytes, as Linux reports it, so dividing by 1024 gives the peak
        // resident size in megabytes.
        return usage.ru_maxrss / 1024;
    }
}

TEST (SelectFilesComponent, OneReleaseRowPerDistinctTitleAndArtist)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, juce::String>> releases; // title, artist of each file
        juce::StringArray expectedRows;
    };

    // Files are grouped by exact title and artist: titles differing in case stay apart, an empty
    // artist is its own release shown as "(no artist)", and rows follow first appearance. No
    // description is set, so every row ends in " / ".
    const std::vector<Case> cases {
        { "two files of one release", { { "Roads", "Ada" }, { "Roads", "Ada" } }, { "Roads by Ada / " } },
        { "one title by two artists", { { "Roads", "Ada" }, { "Roads", "Bo" } }, { "Roads by Ada / ", "Roads by Bo / " } },
        { "one title with and without artist", { { "Hits", "Bo Ray" }, { "Hits", "" } },
          { "Hits by Bo Ray / ", "Hits (no artist) / " } },
        { "first appearance decides the order", { { "Rivers", "Ada" }, { "Roads", "Ada" }, { "Rivers", "Ada" } },
          { "Rivers by Ada / ", "Roads by Ada / " } },
        { "titles differing in case", { { "Roads", "Ada" }, { "ROADS", "Ada" } }, { "Roads by Ada / ", "ROADS by Ada / " } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Page page;
        juce::Array<juce::File> files;

        for (size_t i = 0; i < c.releases.size(); ++i)
            files.add (page.rin ("file" + juce::String ((int) i) + ".rin", c.releases[i].first, c.releases[i].second));

        page.select (files);

        for (const auto& file : files)
            EXPECT_EQ (page.rowLabel (file.getFullPathName()), file.getFileName());

        EXPECT_EQ (page.releaseRows(), c.expectedRows);
    }
}

TEST (SelectFilesComponent, DescriptionsStayWithTheirReleaseWhenRowsAreRebuilt)
{
    Page page;
    const auto roads = page.rin ("roads.rin", "Roads", "Ada");
    const auto rivers = page.rin ("rivers.rin", "Rivers", "Ada");
    const auto roadsByBo = page.rin ("roads-bo.rin", "Roads", "Bo");
    page.select ({ roads, rivers, roadsByBo });

    // Releases 2 and 3 are Rivers by Ada and Roads by Bo, in order of first appearance.
    page.describe ("Release 2", "River notes");
    page.describe ("Release 3", "Bo's road");
    EXPECT_EQ (page.releaseRows(), juce::StringArray ({ "Roads by Ada / ", "Rivers by Ada / River notes", "Roads by Bo / Bo's road" }));

    ASSERT_TRUE (page.ui.click (roads.getFullPathName(), "Remove RIN"));
    ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return page.ui.find (roads.getFullPathName()) == nullptr; }));

    // With roads.rin gone, its release row goes and the others move up one number, each keeping
    // its own description.
    EXPECT_EQ (page.releaseRows(), juce::StringArray ({ "Rivers by Ada / River notes", "Roads by Bo / Bo's road" }));

    // "CANCEL" keeps what was saved.
    ASSERT_TRUE (page.ui.click ("Release 1", "Add Description"));
    UploadPageHarness::type (page.ui.find ("Description", "Description Text"), " and more");
    ASSERT_TRUE (page.ui.click ("Description", "CANCEL"));
    EXPECT_EQ (page.releaseRows()[0], "Rivers by Ada / River notes");
}

TEST (SelectFilesComponent, ImagesAttachReplaceAndGoWithTheRows)
{
    Page page;
    const auto first = page.rin ("one.rin", "Roads", "Ada");
    const auto second = page.rin ("two.rin", "Roads", "Ada");
    page.select ({ first, second });

    // A file row holds one image: a second attach replaces the first.
    page.attach (first.getFullPathName(), "Attach Image", { page.png ("a.png", juce::Colours::red) });
    page.attach (first.getFullPathName(), "Attach Image", { page.png ("b.png", juce::Colours::blue) });
    // Two attaches on a file row leave one thumbnail.
    EXPECT_EQ (page.thumbnailsOf (first.getFullPathName()), 1);

    juce::Array<juce::File> eight;

    for (int i = 0; i < 8; ++i)
        eight.add (page.png ("r" + juce::String (i) + ".png", juce::Colours::green));

    page.attach ("Release 1", "Attach Images", eight);
    // Eight images show seven thumbnails and a "+1" square for the eighth.
    EXPECT_EQ (page.thumbnailsOf ("Release 1"), 7);
    EXPECT_EQ (page.hiddenImagesOf ("Release 1"), 1);

    // "Remove Image" takes the latest image away.
    ASSERT_TRUE (page.ui.click ("Release 1", "Remove Image"));
    // The seven images left all fit, so the square is hidden and counts as 0.
    EXPECT_EQ (page.thumbnailsOf ("Release 1"), 7);
    EXPECT_EQ (page.hiddenImagesOf ("Release 1"), 0);

    // Removing a file rebuilds the rows; the others keep their images.
    ASSERT_TRUE (page.ui.click (second.getFullPathName(), "Remove RIN"));
    ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return page.ui.find (second.getFullPathName()) == nullptr; }));
    // Both files belong to one release, so Release 1 stays with all its images.
    EXPECT_EQ (page.thumbnailsOf (first.getFullPathName()), 1);
    EXPECT_EQ (page.thumbnailsOf ("Release 1"), 7);
    EXPECT_EQ (page.hiddenImagesOf ("Release 1"), 0);

    // Choosing again replaces the selection and its images.
    page.select ({ first, second });
    // A new selection starts without images on either row.
    EXPECT_EQ (page.thumbnailsOf (first.getFullPathName()), 0);
    EXPECT_EQ (page.thumbnailsOf ("Release 1"), 0);
}

TEST (SelectFilesComponent, FilesThatAreNoPictureItCanReadAreRefusedWhenChosenQuicklyAndInBoundedMemory)
{
    Page page;
    const auto rin = page.rin ("one.rin", "Roads", "Ada");
    page.select ({ rin });
    // The release row's own calls report its thumbnails and images directly.
    auto& row = *dynamic_cast<RinListEntry*> (page.ui.find ("Release 1"));
    const auto folder = page.home.folder();

    // A whole PNG whose bytes are the base for the damaged copies below.
    const auto whole = bytesOfFile (writePng (folder, "whole.png", juce::Colours::red, 40));

    auto badChecksum = whole;
    const auto* bytes = static_cast<const char*> (badChecksum.getData());
    const std::string_view idat ("IDAT");
    // Offset of the IDAT type name; the chunk's data starts 4 bytes later, so at + 8 is the fifth
    // byte of data, and flipping it with 0x55 makes the stored checksum no longer match.
    const auto at = std::search (bytes, bytes + badChecksum.getSize(), idat.begin(), idat.end()) - bytes;
    // The flipped byte must lie inside the file.
    ASSERT_LT (at + 8, (long) badChecksum.getSize());
    badChecksum[(size_t) at + 8] ^= 0x55;

    // Random noise compresses poorly, which gives a JPEG with real scan data; seed 3 keeps it the
    // same on every run.
    juce::Image noise (juce::Image::RGB, 64, 64, true);
    juce::Random random (3);

    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noise.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000));

    juce::MemoryOutputStream jpeg;
    ASSERT_TRUE (juce::JPEGImageFormat().writeImageToStream (noise, jpeg));

    // A JPEG whose header claims 60,000 by 60,000 pixels, with the data of 64 by 64.
    auto claimsMore = juce::MemoryBlock (jpeg.getData(), jpeg.getDataSize());
    auto* jpegBytes = static_cast<unsigned char*> (claimsMore.getData());

    for (size_t i = 0; i + 8 < claimsMore.getSize(); ++i)
    {
        // 0xff 0xc0 is the baseline start-of-frame marker; after two length bytes and one
        // precision byte come the height at i+5 and the width at i+7, two big-endian bytes each,
        // and both are set to 0xea60, which is 60000.
        if (jpegBytes[i] == 0xff && jpegBytes[i + 1] == 0xc0)
        {
            jpegBytes[i + 5] = jpegBytes[i + 7] = 0xea;
            jpegBytes[i + 6] = jpegBytes[i + 8] = 0x60;
            break;
        }
    }

    const auto fifo = folder.getChildFile ("fifo.png");
    // Opening a FIFO for reading blocks until something writes to it, so a plain read of it never
    // returns here.
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto zero = folder.getChildFile ("zero.png");
    // Reading a link to /dev/zero never reaches an end.
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (zero, true));
    const auto empty = folder.getChildFile ("empty.png");
    ASSERT_TRUE (empty.create());

    struct Case
    {
        const char* name;
        juce::File file;
        juce::String refusal;   // why it is not attached
        bool decoded = false;   // a whole picture, of any size: attached with its thumbnail
    };

    const juce::String damaged ("It is damaged or cut short.");
    // 30000 × 30000 is 900 million pixels, over the 256 million limit, while 8192 × 8192 is
    // 67,108,864, under it, so the zeros bomb is decoded. Its 8193 × 8192 zeros are a filter byte
    // plus 8192 greys for each of 8192 rows. The 1000 zeros of the huge PNGs fill no whole row,
    // and the 60,000 JPEG is expected as damaged, not refused by size.
    const auto claims = [] (const char* size) { return "It claims to be " + juce::String (size) + " pixels, more than the 256 million pixels a picture may have."; };

    // Each is refused with the message a FIFO gets: it would otherwise go up
    // as the recording's image, which the program cannot show.
    const Case cases[] {
        { "cut PNG", writeBytes (folder.getChildFile ("cut.png"), juce::MemoryBlock (whole.getData(), 69)), damaged },
        { "bad checksum", writeBytes (folder.getChildFile ("checksum.png"), badChecksum), damaged },
        { "truncated JPEG", writeBytes (folder.getChildFile ("cut.jpg"), juce::MemoryBlock (jpeg.getData(), jpeg.getDataSize() / 2)), damaged },
        { "huge dimensions, few rows", writeBytes (folder.getChildFile ("huge.png"), pngOfZeros (30000, 30000, 1000)), claims ("30000 by 30000") },
        { "a PNG claiming 100,000 by 100,000", writeBytes (folder.getChildFile ("vast.png"), pngOfZeros (100000, 100000, 1000)),
          claims ("100000 by 100000") },
        { "a JPEG claiming 60,000 by 60,000", writeBytes (folder.getChildFile ("vast.jpg"), claimsMore), damaged },
        { "a text named .jpg", writeBytes (folder.getChildFile ("notes.jpg"), juce::MemoryBlock ("Liner notes\n", 12)),
          "It is not a PNG or JPEG picture." },
        { "zeros bomb, whole", writeBytes (folder.getChildFile ("zeros.png"), pngOfZeros (8192, 8192, 8193LL * 8192)), {}, true },
        { "empty file", empty, "It is empty." },
        { "FIFO", fifo, "It is not a regular file." },
        { "link to /dev/zero", zero, "It is not a regular file." },
    };

    // Messages build up across cases; this holds the count after the last refusal, so each refusal
    // must add exactly one.
    size_t messagesSoFar = 0;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto thumbnailsBefore = row.getNumThumbnails();

        // What this guards against froze the window for good: the test's
        // time limit catches that; the speed is BM_AttachPicture's.
        const auto questionsBefore = page.dialogs->questions().size();
        page.attach ("Release 1", "Attach Images", { c.file }, c.decoded);
        // Only a decoded picture asks the credits question.
        EXPECT_EQ (page.dialogs->questions().size(), questionsBefore + (c.decoded ? 1 : 0));

        if (c.decoded)
        {
            // A black picture of 8192 by 8192 pixels, shown as a black thumbnail.
            ASSERT_EQ (row.getNumThumbnails(), thumbnailsBefore + 1);
            auto* thumbnail = dynamic_cast<juce::ImageComponent*> (row.getChildren().getLast());
            ASSERT_NE (thumbnail, nullptr);
            // The thumbnail is scaled down to the preview side, not kept at 8192.
            EXPECT_EQ (thumbnail->getImage().getWidth(), PictureReader::maxPreviewSide);
            EXPECT_EQ (thumbnail->getImage().getPixelAt (100, 100), juce::Colours::black);
            const juce::uint8 blackPixel[3] {};
            // The expected hash is the MD5 of three zero bytes, that is, one black RGB pixel.
            EXPECT_EQ (row.getImages().getLast().pathHash, juce::MD5 (blackPixel, 3).toHexString());
            // An accepted picture shows no message.
            EXPECT_EQ (page.dialogs->messages().size(), messagesSoFar);
        }
        else
        {
            EXPECT_EQ (row.getNumThumbnails(), thumbnailsBefore);
            ASSERT_EQ (page.dialogs->messages().size(), messagesSoFar + 1);
            const auto message = page.dialogs->messages().back();
            EXPECT_EQ (message.icon, juce::MessageBoxIconType::WarningIcon);
            // The text names the file, then gives its reason for refusal.
            EXPECT_EQ (message.text, "This picture cannot be uploaded and was not added.\n\n"
                                     + c.file.getFileName() + ": " + c.refusal);
            messagesSoFar = page.dialogs->messages().size();
        }
    }

    // Decoding any of them whole would have taken gigabytes; the bomb is
    // read row by row into its thumbnail.
    EXPECT_LT (peakMegabytes(), 600);
}

TEST (SelectFilesComponent, FilesThatCannotBeUploadedAreNamedInOneMessageAndNotAdded)
{
    Page page;
    const auto good = page.rin ("good.rin", "Roads", "Ada");
    const auto foreign = page.home.folder().getChildFile ("foreign.rin");
    // A copy of a valid file with originPartyId replaced by another ID: it still loads, but its
    // origin is not known.
    ASSERT_TRUE (foreign.replaceWithText (page.rin ("x.rin", "Roads", "Ada").loadFileAsString()
                                              .replace (originPartyId, "PADPIDA0000000000X")));
    const auto broken = page.home.folder().getChildFile ("broken.rin");
    ASSERT_TRUE (broken.replaceWithText ("this is no RIN file"));
    const auto empty = page.home.folder().getChildFile ("empty.rin");
    ASSERT_TRUE (empty.create());
    const auto otherDocument = page.home.folder().getChildFile ("other.rin");
    ASSERT_TRUE (otherDocument.replaceWithText ("<?xml version=\"1.0\"?>\n<Playlist><Item/></Playlist>\n"));

    // The expected reasons come from the same reader run quietly, so the test checks that the page
    // passes them on, not their exact wording.
    auto reasonFor = [] (const juce::File& file)
    {
        RinReadNotes notes;
        readRinFileQuietly (file, notes);
        return notes.failureReason;
    };

    // good.rin comes last because select waits for the last file's row.
    page.select ({ broken, foreign, empty, otherDocument, good });
    ASSERT_TRUE (page.ui.settle());

    // One message: each refused file with why, then the taken file of
    // unknown origin; nothing else pops up, no stack of nameless alerts.
    ASSERT_EQ (page.dialogs->messages().size(), 1u);
    const auto message = page.dialogs->messages()[0];
    EXPECT_EQ (message.icon, juce::MessageBoxIconType::WarningIcon);
    EXPECT_EQ (message.title, RinLoadReport::cannotLoadTitle);
    EXPECT_EQ (message.text, "These files cannot be uploaded and were not added.\n\n"
                             "These files could not be read:\n\n"
                             "broken.rin: " + reasonFor (broken) + "\n"
                             "empty.rin: " + reasonFor (empty) + "\n"
                             "other.rin: " + reasonFor (otherDocument) + "\n\n"
                             "foreign.rin\n" + RinReader::originUnknownText);

    // Each refused file has a reason and no row.
    for (const auto& refused : { broken, empty, otherDocument })
    {
        EXPECT_TRUE (reasonFor (refused).isNotEmpty()) << refused.getFileName();
        EXPECT_EQ (page.ui.find (refused.getFullPathName()), nullptr) << refused.getFileName();
    }

    EXPECT_NE (page.ui.find (good.getFullPathName()), nullptr);
    EXPECT_NE (page.ui.find (foreign.getFullPathName()), nullptr);

    // A choice of nothing but such files keeps the selection there was.
    page.dialogs->answerOpenChooser ({ broken });
    ASSERT_TRUE (page.ui.click ("SELECT RINS"));
    ASSERT_TRUE (UploadPageHarness::pumpUntil ([&] { return page.dialogs->messages().size() == 2; }));
    // A single refusal uses the one-file wording, with its reason after "The file could not be
    // read."
    EXPECT_EQ (page.dialogs->messages()[1].text, "This file cannot be uploaded and was not added.\n\n"
                                                 "broken.rin\nThe file could not be read. " + reasonFor (broken));
    ASSERT_TRUE (page.ui.settle());
    // The earlier rows are still there.
    EXPECT_NE (page.ui.find (good.getFullPathName()), nullptr);
    EXPECT_NE (page.ui.find (foreign.getFullPathName()), nullptr);
}

TEST (SelectFilesComponent, TheDescriptionBoxNamesTheReleaseWithItsArtistAndSavesOnlyForIt)
{
    Page page;
    // The same title, once with an artist and once without, makes two releases.
    page.select ({ page.rin ("bo.rin", "Hits", "Bo Ray"), page.rin ("nameless.rin", "Hits", "") });

    auto boxTitle = [&]
    {
        for (auto* child : page.ui.find ("Description")->getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label->getText();

        return juce::String ("<no title>");
    };

    ASSERT_TRUE (page.ui.click ("Release 1", "Add Description"));
    EXPECT_EQ (boxTitle(), "Edit description for 'Hits' by Bo Ray:");
    ASSERT_TRUE (page.ui.click ("Description", "CANCEL"));

    page.describe ("Release 2", "Nameless notes");
    ASSERT_TRUE (page.ui.click ("Release 2", "Add Description"));
    EXPECT_EQ (boxTitle(), "Edit description for 'Hits' (no artist):");
    ASSERT_TRUE (page.ui.click ("Description", "CANCEL"));

    // Only Release 2 received the description.
    EXPECT_EQ (page.releaseRows(), juce::StringArray ({ "Hits by Bo Ray / ", "Hits (no artist) / Nameless notes" }));
}

TEST (SelectFilesComponent, TheDescriptionBoxOpensWhereTheUserIsLooking)
{
    Page page;
    juce::Array<juce::File> files;

    for (int i = 0; i < 35; ++i)
        files.add (page.rin ("song" + juce::String (i).paddedLeft ('0', 2) + ".rin", "Roads", "Ada"));

    page.select (files);

    // The release row sits below the 35 file rows: scrolled to it, as the
    // user must be to click its button.
    auto* row = page.ui.find ("Release 1");
    ASSERT_NE (row, nullptr);
    // Rows sit in nested components, so their bounds are mapped into the page's coordinates before
    // being compared with the view area.
    const auto rowInPage = page.ui.page.getLocalArea (row->getParentComponent(), row->getBounds());
    // Places the view so the row's bottom sits 50 pixels above the view's bottom: for a row ending
    // at 2000 in a view 600 high, the view starts at 1450; jmax keeps the start from going below
    // 0.
    page.ui.viewport.setViewPosition (0, juce::jmax (0, rowInPage.getBottom() - page.ui.viewport.getHeight() + 50));
    const auto view = page.ui.viewport.getViewArea();
    ASSERT_TRUE (view.contains (rowInPage));

    ASSERT_TRUE (page.ui.click ("Release 1", "Add Description"));
    auto* box = page.ui.find ("Description");
    auto* editor = page.ui.find ("Description", "Description Text");
    auto* save = page.ui.find ("Description", "Save");
    ASSERT_TRUE (box->isVisible());

    // The editor and Save must both lie inside the view the click came from.
    for (auto* part : { editor, save })
    {
        const auto inPage = page.ui.page.getLocalArea (part->getParentComponent(), part->getBounds());
        EXPECT_TRUE (view.contains (inPage)) << part->getComponentID() << " at " << inPage.toString() << " outside " << view.toString();
    }

    // Scrolled elsewhere while it is open, the box follows the view.
    page.ui.viewport.setViewPosition (0, 0);
    juce::Image canvas (juce::Image::ARGB, 10, 10, true);
    // The box is painted once into a small off-screen image, which runs its paint code before its
    // place is checked.
    juce::Graphics g (canvas);
    box->paintEntireComponent (g, false);
    const auto top = page.ui.viewport.getViewArea();
    const auto saveInPage = page.ui.page.getLocalArea (save->getParentComponent(), save->getBounds());
    EXPECT_TRUE (top.contains (saveInPage)) << saveInPage.toString() << " outside " << top.toString();
}
