#pragma once

#include "documents/RinReader.h"
#include "documents/RinWriter.h"
#include "editor/RinDocument.h"
#include "model/Recording.h"

#include <gtest/gtest.h>

/** Records and their files, for the editor's tests that need no widget. */
namespace TrackFiles
{
    /** A track by "Artist" with one singer, on the release given. */
    inline Recording track (const juce::String& title, const juce::String& release = {}, const juce::String& trackNumber = {})
    {
        Recording r;
        r.details = RecordingDetails ("Artist", title);
        r.details.releaseTitle = release;
        r.details.trackNumber = trackNumber;

        Album album;
        album.albumTitle = release;
        album.artistName = "Artist";
        album.trackNumber = trackNumber;
        r.albums.add (album);

        Participant singer;
        singer.name = "Ann Singer";
        singer.index = 1;
        singer.role = { "Voice", "Vocals" };
        r.participants.add (singer);
        return r;
    }

    inline juce::File write (const juce::File& folder, const juce::String& name, const Recording& record)
    {
        auto file = folder.getChildFile (name);
        EXPECT_TRUE (RinWriter (record).writeToFile (file).wasOk()) << name;
        return file;
    }

    /** A file read whole, as the page reads a file to open. */
    inline RinFileRead read (const juce::File& file)
    {
        RinReadNotes notes;
        auto recording = readRinFileQuietly (file, notes);
        EXPECT_FALSE (recording.albums.isEmpty()) << file.getFullPathName();
        return { file, std::move (recording), notes.bytes };
    }

    /** The file's bytes as they stand now. */
    inline FileDigest bytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
        return FileDigest::of (bytes);
    }

    /** Writes a whole record into the document as the forms write their edits. */
    inline void edit (RinDocument& document, const Recording& record)
    {
        document.editDetails (record.details, record.albums.isEmpty() ? Album() : record.albums.getFirst());
        document.editParticipants (record.participants);
        document.editEquipment (record.equipment);
    }
}
