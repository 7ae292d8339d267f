#pragma once

#include "documents/RinWriter.h"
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
}
