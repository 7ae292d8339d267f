/*
 * Decides whether a file is a whole zip archive by reading only its structures, never its
 * compressed data. It first requires the file to open with a local header or an end record. It
 * then searches the tail backwards for the end record whose comment runs exactly to the end of the
 * file. The directory's offset, size and entry count come from that record, or from the zip64 end
 * record when a field is saturated. checkEntries then reads the directory once and checks that
 * each entry's local header and data end before it.
 */
#include "documents/ZipArchiveCheck.h"

#include <cstdint>
#include <vector>

namespace
{
    constexpr std::uint32_t localHeaderSignature = 0x04034b50;
    constexpr std::uint32_t centralHeaderSignature = 0x02014b50;
    constexpr std::uint32_t endSignature = 0x06054b50;
    constexpr std::uint32_t zip64EndSignature = 0x06064b50;
    constexpr std::uint32_t zip64LocatorSignature = 0x07064b50;

    constexpr juce::int64 endSize = 22;
    constexpr juce::int64 zip64EndSize = 56;
    constexpr juce::int64 zip64LocatorSize = 20;
    constexpr juce::int64 centralHeaderSize = 46;
    constexpr juce::int64 localHeaderSize = 30;

    /** The end record may be followed by a comment of up to 65,535 bytes. */
    constexpr juce::int64 largestTail = endSize + 0xffff;

    // Builds a little-endian value from the last byte down, shifting each earlier byte in below;
    // the bytes {0x34, 0x12} with a count of 2 give 0x1234.
    std::uint64_t little (const std::uint8_t* p, int bytes)
    {
        std::uint64_t value = 0;

        for (int i = bytes; --i >= 0;)
            value = (value << 8) | p[i];

        return value;
    }

    /** Reads size bytes at position; false when the file does not hold them. */
    bool readAt (juce::FileInputStream& in, juce::int64 position, juce::int64 size, std::vector<std::uint8_t>& bytes)
    {
        // The range is checked against the file length before seeking, so a corrupt offset or size
        // is refused without any read; a zero size succeeds with an empty buffer.
        if (position < 0 || size < 0 || position + size > in.getTotalLength() || ! in.setPosition (position))
            return false;

        bytes.resize ((size_t) size);
        return size == 0 || in.read (bytes.data(), (int) size) == (int) size;
    }

    using Verdict = ZipArchiveCheck::Verdict;

    /** The central directory as the end records give it. */
    struct Directory
    {
        juce::int64 offset = 0;
        juce::int64 size = 0;
        std::uint64_t entries = 0;
        juce::int64 end = 0;   // where the records after it begin
    };

    /** The zip64 figures, when the end record leaves them to the zip64 records. */
    bool readZip64End (juce::FileInputStream& in, juce::int64 endAt, Directory& directory)
    {
        std::vector<std::uint8_t> bytes;

        // The zip64 locator lies directly before the classic end record, and its 8-byte field at
        // offset 8 gives the zip64 end record's position.
        if (! readAt (in, endAt - zip64LocatorSize, zip64LocatorSize, bytes) || little (bytes.data(), 4) != zip64LocatorSignature)
            return false;

        const auto zip64EndAt = (juce::int64) little (bytes.data() + 8, 8);

        // The zip64 end record must lie wholly before the locator; this bounds a corrupt position
        // before it is read.
        if (zip64EndAt < 0 || zip64EndAt + zip64EndSize > endAt - zip64LocatorSize
            || ! readAt (in, zip64EndAt, zip64EndSize, bytes) || little (bytes.data(), 4) != zip64EndSignature)
            return false;

        // The count, size and offset are taken from the 8-byte fields at 32, 40 and 48. end moves
        // back to the zip64 end record, so the directory must finish before it.
        directory.entries = little (bytes.data() + 32, 8);
        directory.size = (juce::int64) little (bytes.data() + 40, 8);
        directory.offset = (juce::int64) little (bytes.data() + 48, 8);
        directory.end = zip64EndAt;
        return true;
    }

    /** Walks the central directory; every entry's local header and data must
        lie before it. */
    Verdict checkEntries (juce::FileInputStream& in, const Directory& directory)
    {
        // At 46 bytes per fixed header, a 460-byte directory can hold at most 10 entries, so a
        // larger claimed count is refused before the loop runs.
        if (directory.offset < 0 || directory.size < 0 || directory.offset + directory.size > directory.end
            || directory.entries > (std::uint64_t) (directory.size / centralHeaderSize))
            return Verdict::notAnArchive;

        std::vector<std::uint8_t> central, local;

        if (! readAt (in, directory.offset, directory.size, central))
            return Verdict::cutShort;

        juce::int64 at = 0;

        for (std::uint64_t entry = 0; entry < directory.entries; ++entry)
        {
            if (at + centralHeaderSize > directory.size || little (central.data() + at, 4) != centralHeaderSignature)
                return Verdict::notAnArchive;

            const auto* header = central.data() + at;
            // These two are not const because a zip64 extra field may replace them below.
            auto compressedSize = little (header + 20, 4);
            const auto uncompressedSize = little (header + 24, 4);
            const auto nameLength = (juce::int64) little (header + 28, 2);
            const auto extraLength = (juce::int64) little (header + 30, 2);
            const auto commentLength = (juce::int64) little (header + 32, 2);
            auto localAt = little (header + 42, 4);

            if (at + centralHeaderSize + nameLength + extraLength + commentLength > directory.size)
                return Verdict::notAnArchive;

            // Sizes and offsets too large for their fields are in the zip64 extra field.
            const auto* extra = header + centralHeaderSize + nameLength;

            // The extra data is a run of blocks, each an id, a length and that many bytes. A block
            // that overruns the extra field ends the scan, and the 32-bit values are kept.
            for (juce::int64 e = 0; e + 4 <= extraLength;)
            {
                const auto id = little (extra + e, 2);
                const auto length = (juce::int64) little (extra + e + 2, 2);

                if (e + 4 + length > extraLength)
                    break;

                if (id == 0x0001)
                {
                    const auto* field = extra + e + 4;
                    juce::int64 used = 0;

                    // Zip64 values sit in a fixed order: uncompressed size, compressed size, local
                    // header offset. Each is present only when its 32-bit field is 0xffffffff. The
                    // null entry stands for the uncompressed size, which only advances used. For
                    // example, with uncompressed size and offset saturated, the first 8 bytes are
                    // skipped and the next 8 become localAt.
                    for (auto* value : { (std::uint64_t*) nullptr, &compressedSize, &localAt })
                    {
                        const auto stands = value == nullptr ? uncompressedSize == 0xffffffff : *value == 0xffffffff;

                        if (stands && used + 8 <= length)
                        {
                            if (value != nullptr)
                                *value = little (field + used, 8);

                            used += 8;
                        }
                    }
                }

                e += 4 + length;
            }

            // The local header must start before the directory, and its 30 fixed bytes must be
            // readable and carry the local signature.
            if (localAt > (std::uint64_t) directory.offset
                || ! readAt (in, (juce::int64) localAt, localHeaderSize, local)
                || little (local.data(), 4) != localHeaderSignature)
                return Verdict::notAnArchive;

            // The name and extra lengths are read from the local header itself at 26 and 28, since
            // they can differ from the central header's; the compressed data follows them.
            const auto dataEnd = (std::uint64_t) localAt + (std::uint64_t) localHeaderSize + little (local.data() + 26, 2)
                                 + little (local.data() + 28, 2) + compressedSize;

            if (dataEnd > (std::uint64_t) directory.offset)
                return Verdict::notAnArchive;

            at += centralHeaderSize + nameLength + extraLength + commentLength;
        }

        // The entries must fill the directory exactly; any bytes left over mean the count and the
        // directory disagree.
        return at == directory.size ? Verdict::whole : Verdict::notAnArchive;
    }
}

ZipArchiveCheck::Verdict ZipArchiveCheck::check (const juce::File& file)
{
    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return Verdict::notAnArchive;

    const auto size = in.getTotalLength();
    std::vector<std::uint8_t> bytes;

    // A file of fewer than four bytes cannot hold either signature.
    if (! readAt (in, 0, juce::jmin (size, (juce::int64) 4), bytes) || bytes.size() < 4)
        return Verdict::notAnArchive;

    const auto first = little (bytes.data(), 4);

    // An archive with no entries begins directly with its end record.
    if (first != localHeaderSignature && first != endSignature)
        return Verdict::notAnArchive;

    // The end record: the last one whose comment ends with the file.
    const auto tailAt = juce::jmax ((juce::int64) 0, size - largestTail);

    if (! readAt (in, tailAt, size - tailAt, bytes))
        return Verdict::cutShort;

    // The scan runs back from the last place a record fits. For a 1,000-byte file with no comment,
    // the record at 978 matches because 978 + 22 + 0 = 1000. Signature bytes inside a comment
    // whose length field does not reach the end are passed over.
    for (auto at = (juce::int64) bytes.size() - endSize; at >= 0; --at)
    {
        const auto* record = bytes.data() + at;

        if (little (record, 4) != endSignature || at + endSize + (juce::int64) little (record + 20, 2) != (juce::int64) bytes.size())
            continue;

        // An archive in several parts is not one this program can save whole.
        if (little (record + 4, 2) != 0 && little (record + 4, 2) != 0xffff)
            return Verdict::notAnArchive;

        // These are the classic end record's total entry count (at 10), directory size (at 12) and
        // directory offset (at 16); end is the record's position in the file.
        Directory directory;
        directory.entries = little (record + 10, 2);
        directory.size = (juce::int64) little (record + 12, 4);
        directory.offset = (juce::int64) little (record + 16, 4);
        directory.end = tailAt + at;

        // A saturated field means its real value is held in the zip64 records.
        const auto zip64 = directory.entries == 0xffff || directory.size == 0xffffffff || directory.offset == 0xffffffff;

        if (zip64 && ! readZip64End (in, directory.end, directory))
            return Verdict::notAnArchive;

        return checkEntries (in, directory);
    }

    // It begins as an archive, but its end never came.
    return first == localHeaderSignature ? Verdict::cutShort : Verdict::notAnArchive;
}
