/*
 * Names and writes the files of an album. fileNameFor and targetsIn give one path per title, and
 * existing picks the ones already on disk. write makes one .rin file per title from a copy of the
 * recording, reading targets by title position, so targets needs at least as many entries as
 * titles, which targetsIn gives.
 */
#include "editor/AlbumFiles.h"
#include "documents/FileNameCleaner.h"
#include "documents/RinWriter.h"

juce::String AlbumFiles::fileNameFor (int position, const juce::String& title)
{
    // position counts from 0: position 2 gives "03 - ", and the 100th title gives "100 - ".
    return FileNameCleaner::fileName (juce::String (position + 1).paddedLeft ('0', 2) + " - ", title, ".rin");
}

juce::Array<juce::File> AlbumFiles::targetsIn (const juce::File& folder, const juce::StringArray& titles)
{
    juce::Array<juce::File> targets;

    for (int i = 0; i < titles.size(); ++i)
        targets.add (folder.getChildFile (fileNameFor (i, titles[i])));

    return targets;
}

juce::Array<juce::File> AlbumFiles::existing (const juce::Array<juce::File>& targets)
{
    juce::Array<juce::File> found;

    for (auto& file : targets)
        if (file.exists())
            found.add (file);

    return found;
}

juce::Array<FileWriteError::Failure> AlbumFiles::write (const Recording& record,
                                                        const juce::String& artistName,
                                                        const juce::String& albumTitle,
                                                        const juce::StringArray& titles,
                                                        const juce::Array<juce::File>& targets,
                                                        juce::Array<FileDigest>& bytesWritten)
{
    juce::Array<FileWriteError::Failure> failed;
    bytesWritten.clearQuick();
    // The copy leaves the caller's record unchanged. Each pass overwrites the title, the number
    // and every album entry, so nothing carries over from the previous title.
    auto track = record;
    track.details.artistName = artistName.trim();
    track.details.releaseTitle = albumTitle.trim();

    for (int i = 0; i < titles.size(); ++i)
    {
        track.details.title = titles[i].trim();
        track.details.trackNumber = juce::String (i + 1);

        for (auto& album : track.albums)
        {
            album.albumTitle = track.details.releaseTitle;
            album.artistName = track.details.artistName;
            album.trackNumber = track.details.trackNumber;
        }

        FileDigest bytes;

        // A failed write is recorded and the loop goes on. The digest is added either way, so
        // bytesWritten stays in step with targets.
        if (const auto written = RinWriter (track).writeToFile (targets[i], &bytes); written.failed())
            failed.add ({ targets[i].getFileName(), written });

        bytesWritten.add (bytes);
    }

    return failed;
}
