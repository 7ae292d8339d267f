#pragma once

#include <string>
#include <vector>

//==============================================================================
/** Builds a zip archive in memory with its entries stored uncompressed: the
    release archives that the stand-in serves for download. */
class ZipWriter
{
public:
    void addFile (const std::string& name, const std::string& data);

    /** The whole archive: local entries, the central directory and its end. */
    std::string finish() const;

    static unsigned crc32 (const std::string& data);

private:
    struct Entry
    {
        std::string name;
        std::string data;
    };

    std::vector<Entry> entries;
};
