/*
 * Builds an uncompressed zip archive in memory. addFile only queues entries, in order; finish then
 * writes, for each entry, a local header followed by its name and data, and builds a matching
 * central-directory record that points back at that header's offset. The directory and its end
 * record go after all entries. Sizes and offsets are cut to 32 bits, and name lengths and counts
 * to 16.
 */
#include "ZipWriter.h"

namespace
{
    // Writes little-endian, low byte first: 0x0201 becomes bytes 0x01, 0x02.
    void put16 (std::string& out, unsigned value)
    {
        out.push_back ((char) (value & 0xff));
        out.push_back ((char) ((value >> 8) & 0xff));
    }

    void put32 (std::string& out, unsigned value)
    {
        put16 (out, value & 0xffff);
        put16 (out, (value >> 16) & 0xffff);
    }

    // 1 January 2024, 00:00: a fixed stamp keeps archives byte-for-byte repeatable.
    constexpr unsigned dosTime = 0;
    // Year since 1980 goes in bits 9 to 15, month in bits 5 to 8 and day in bits 0 to 4, so (44 <<
    // 9) | (1 << 5) | 1 = 22561.
    constexpr unsigned dosDate = ((2024 - 1980) << 9) | (1 << 5) | 1;

    // Bit 11: the names are UTF-8.
    constexpr unsigned utf8NamesFlag = 0x0800;
}

unsigned ZipWriter::crc32 (const std::string& data)
{
    unsigned crc = 0xffffffffu;

    for (auto byte : data)
    {
        crc ^= (unsigned char) byte;

        // Bitwise reflected CRC-32. The mask 0u - (crc & 1) is all ones only when the low bit is
        // set, so the polynomial is XORed in just then.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }

    return ~crc;
}

void ZipWriter::addFile (const std::string& name, const std::string& data)
{
    entries.push_back ({ name, data });
}

std::string ZipWriter::finish() const
{
    std::string archive, directory;

    for (auto& entry : entries)
    {
        // Taken before the header is written, because the central directory records where this
        // entry starts.
        auto offset = (unsigned) archive.size();
        auto crc = crc32 (entry.data);
        auto size = (unsigned) entry.data.size();

        put32 (archive, 0x04034b50);
        put16 (archive, 20);
        put16 (archive, utf8NamesFlag);
        // Method 0 (stored), which is why the compressed and uncompressed sizes below are the same
        // value.
        put16 (archive, 0);
        put16 (archive, dosTime);
        put16 (archive, dosDate);
        put32 (archive, crc);
        put32 (archive, size);
        put32 (archive, size);
        put16 (archive, (unsigned) entry.name.size());
        put16 (archive, 0);
        archive += entry.name;
        archive += entry.data;

        put32 (directory, 0x02014b50);
        put16 (directory, 20);
        put16 (directory, 20);
        put16 (directory, utf8NamesFlag);
        put16 (directory, 0);
        put16 (directory, dosTime);
        put16 (directory, dosDate);
        put32 (directory, crc);
        put32 (directory, size);
        put32 (directory, size);
        put16 (directory, (unsigned) entry.name.size());
        put16 (directory, 0);
        put16 (directory, 0);
        put16 (directory, 0);
        put16 (directory, 0);
        put32 (directory, 0);
        put32 (directory, offset);
        directory += entry.name;
    }

    // The end record gives the entry count twice (this disk and total), then the directory's size
    // and offset.
    auto directoryOffset = (unsigned) archive.size();
    archive += directory;

    put32 (archive, 0x06054b50);
    put16 (archive, 0);
    put16 (archive, 0);
    put16 (archive, (unsigned) entries.size());
    put16 (archive, (unsigned) entries.size());
    put32 (archive, (unsigned) directory.size());
    put32 (archive, directoryOffset);
    put16 (archive, 0);

    return archive;
}
