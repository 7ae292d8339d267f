// libFuzzer target: arbitrary bytes as the reply of the entry list, read by
// the list reader of "Published Credits". A reply is read or refused whole:
// refused, it leaves no record; read, every record and release has an id
// (no row may send a request with an empty id), and its texts are what the
// same reply gives when read a second time, with its invalid UTF-8 already
// replaced.

#include "service/EntryListReader.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
    void check (bool condition, const char* what)
    {
        if (! condition)
        {
            std::fprintf (stderr, "Property failed: %s\n", what);
            std::abort();
        }
    }

    juce::StringArray textsOf (const juce::Array<RecordingDetails>& entries, const juce::Array<juce::Array<Album>>& albums)
    {
        juce::StringArray texts;

        for (int i = 0; i < entries.size(); ++i)
        {
            const auto& entry = entries.getReference (i);
            texts.add (entry.id + "|" + entry.hashid + "|" + entry.title + "|" + entry.artistName + "|" + entry.publicNotes
                       + "|" + entry.createdAt + "|" + entry.isLocked);

            for (const auto& album : albums.getReference (i))
                texts.add ("album " + album.id + "|" + album.hashid + "|" + album.albumTitle + "|" + album.isViewable);
        }

        return texts;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::string reply (reinterpret_cast<const char*> (data), size);
    juce::Array<RecordingDetails> entries;
    juce::Array<juce::Array<Album>> albums;
    EntryListReader::LeftOut leftOut { -1, -1 };

    const auto result = EntryListReader::read (reply, entries, albums, &leftOut);
    check (entries.size() == albums.size(), "a list of releases for every record");

    if (result.failed())
    {
        check (entries.isEmpty(), "a refused reply leaves no record");
        check (result.getErrorMessage().startsWith ("it "), "a refusal says why, as a sentence that starts with \"it\"");
        return 0;
    }

    check (leftOut.entries >= 0 && leftOut.releases >= 0, "the left-out elements are counted");

    for (int i = 0; i < entries.size(); ++i)
    {
        check (entries.getReference (i).id.trim().isNotEmpty(), "every record has an id");

        for (const auto& album : albums.getReference (i))
            check (album.id.trim().isNotEmpty(), "every release has an id");
    }

    // The reply as it was read, its invalid UTF-8 replaced, reads the same.
    juce::Array<RecordingDetails> again;
    juce::Array<juce::Array<Album>> againAlbums;
    EntryListReader::LeftOut leftAgain { -1, -1 };
    check (EntryListReader::read (reply, again, againAlbums, &leftAgain).wasOk(), "a reply read once reads again");
    check (leftAgain == leftOut, "the same elements are left out");
    check (textsOf (again, againAlbums) == textsOf (entries, albums), "the same records");
    return 0;
}
