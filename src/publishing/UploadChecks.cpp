/*
 * Runs the two pre-upload checks over the records of the selected files. Each record is matched to
 * the page's release rows by its trimmed release title and its release artist, which falls back to
 * the recording artist. The date check compares the dates of the files within each row. The track
 * check compares track and disc numbers within each row and builds a text that lists every clash.
 * Files that match no row are ignored by both checks.
 */
#include "publishing/UploadChecks.h"

#include "publishing/RinListEntry.h"

#include <algorithm>
#include <vector>

namespace
{
    // The parts of a record that the track check compares and reports; a track of -1 means the
    // record gave no track number.
    struct FileEntry
    {
        int track = -1;
        int disc = 0;
        juce::String title;
        juce::String releaseTitle;
        juce::String releaseArtist;
    };

    // The leading decimal integer, as the service reads these numbers: "01"
    // is track 1 and a text without leading digits is 0.
    int leadingInteger (const juce::String& text)
    {
        return text.getIntValue();
    }

    // The artist a file's release goes up with, as its release row names it.
    juce::String releaseArtistOf (const RecordingDetails& details)
    {
        // The fallback happens only on an empty release artist, and trimming comes after it, so a
        // release artist of only spaces yields an empty artist rather than the recording artist.
        return (details.releaseArtist.isNotEmpty() ? details.releaseArtist : details.artistName).trim();
    }

    FileEntry entryOf (const RecordingDetails& details)
    {
        // An empty track number becomes -1, which the track check skips; a non-empty one without
        // leading digits becomes 0 and is still compared. An empty disc number becomes 0.
        return { details.trackNumber.isEmpty() ? -1 : leadingInteger (details.trackNumber),
                 leadingInteger (details.discNumber),
                 details.title,
                 details.releaseTitle.trim(),
                 releaseArtistOf (details) };
    }
}

namespace UploadChecks
{
    std::optional<juce::String> findReleaseDateConflict (const juce::Array<ReleaseRow>& releaseRows,
                                                         const juce::Array<RecordingDetails>& files)
    {
        struct ReleaseDate
        {
            ReleaseRow row;
            juce::String date;
            bool conflict = false;
        };

        juce::Array<ReleaseDate> releases;

        for (const auto& row : releaseRows)
            releases.add ({ row, {}, false });

        for (const auto& file : files)
        {
            for (auto& release : releases)
            {
                // One title by two artists makes two releases on the service.
                if (release.row.title.toLowerCase() != file.releaseTitle.trim().toLowerCase()
                    || release.row.artist != releaseArtistOf (file))
                    continue;

                // With dates "", A and B for one row, the empty one leaves the date unset, A sets
                // it, and B marks the conflict.
                if (release.date.isEmpty())
                    release.date = file.releaseDate;
                else if (file.releaseDate != release.date)
                    release.conflict = true;
            }
        }

        // Rows are scanned in their given order, so when several rows conflict, only the first is
        // named.
        for (const auto& release : releases)
            if (release.conflict)
                return RinListEntry::describeRelease (release.row.title, release.row.artist);

        return std::nullopt;
    }

    juce::String describeTrackConflicts (const juce::Array<ReleaseRow>& releaseRows,
                                         const juce::Array<RecordingDetails>& files)
    {
        // Duplicate rows collapse into one here, so all files of a release share a single track
        // list, chosen by the row's index in this list.
        juce::Array<ReleaseRow> releases;

        for (const auto& row : releaseRows)
            releases.addIfNotAlreadyThere (row);

        std::vector<std::vector<FileEntry>> tracksOfRelease ((size_t) releases.size());
        std::vector<FileEntry> conflicts;

        for (const auto& details : files)
        {
            const auto entry = entryOf (details);
            // The match is exact, so unlike the date check the title's case matters, and the row's
            // artist must equal the file's trimmed artist.
            const auto releaseIndex = releases.indexOf ({ entry.releaseTitle, entry.releaseArtist });

            if (entry.track == -1 || releaseIndex < 0)
                continue;

            auto& earlier = tracksOfRelease[(size_t) releaseIndex];
            // Each file is compared only with earlier files of its release: for three files with
            // track 2 on disc 1, the second and third are reported.
            const auto clashes = std::any_of (earlier.begin(), earlier.end(), [&entry] (const FileEntry& other)
            {
                return other.track == entry.track && other.disc == entry.disc;
            });

            if (clashes)
                conflicts.push_back (entry);

            // A file that clashes is still kept, so later files are compared with it as well.
            earlier.push_back (entry);
        }

        juce::String text;
        juce::StringArray written;

        for (const auto& conflict : conflicts)
        {
            const auto release = RinListEntry::describeRelease (conflict.releaseTitle, conflict.releaseArtist);

            // This is a case-sensitive match on the release's description, so each heading is
            // written only the first time a conflict of that release comes up.
            if (! written.contains (release, false))
            {
                written.add (release);
                text << "\nConflicting track numbers on " << release << ":\n\n";
            }

            text << conflict.title << " - Track #" << juce::String (conflict.track) << "\n";
        }

        return text;
    }
}
