#include "publishing/UploadChecks.h"

#include <algorithm>
#include <vector>

namespace
{
    struct FileEntry
    {
        int track = -1;
        int disc = 0;
        juce::String title;
        juce::String releaseTitle;
    };

    // The leading decimal integer, as the service reads these numbers: "01"
    // is track 1 and a text without leading digits is 0.
    int leadingInteger (const juce::String& text)
    {
        return text.getIntValue();
    }

    FileEntry entryOf (const RecordingDetails& details)
    {
        return { details.trackNumber.isEmpty() ? -1 : leadingInteger (details.trackNumber),
                 leadingInteger (details.discNumber),
                 details.title,
                 details.releaseTitle };
    }
}

namespace UploadChecks
{
    std::optional<juce::String> findReleaseDateConflict (const juce::StringArray& releaseRowTitles,
                                                         const juce::Array<RecordingDetails>& files)
    {
        struct ReleaseDate
        {
            juce::String title;
            juce::String date;
            bool conflict = false;
        };

        juce::Array<ReleaseDate> releases;

        for (const auto& title : releaseRowTitles)
            releases.add ({ title, {}, false });

        for (const auto& file : files)
        {
            for (auto& release : releases)
            {
                if (release.title.toLowerCase() != file.releaseTitle.toLowerCase())
                    continue;

                if (release.date.isEmpty())
                    release.date = file.releaseDate;
                else if (file.releaseDate != release.date)
                    release.conflict = true;
            }
        }

        for (const auto& release : releases)
            if (release.conflict)
                return release.title;

        return std::nullopt;
    }

    juce::String describeTrackConflicts (const juce::StringArray& releaseRowTitles,
                                         const juce::Array<RecordingDetails>& files)
    {
        juce::StringArray releaseTitles;

        for (const auto& title : releaseRowTitles)
            releaseTitles.addIfNotAlreadyThere (title, false);

        std::vector<std::vector<FileEntry>> tracksOfRelease ((size_t) releaseTitles.size());
        std::vector<FileEntry> conflicts;

        for (const auto& details : files)
        {
            const auto entry = entryOf (details);
            const auto releaseIndex = releaseTitles.indexOf (entry.releaseTitle, false);

            if (entry.track == -1 || releaseIndex < 0)
                continue;

            auto& earlier = tracksOfRelease[(size_t) releaseIndex];
            const auto clashes = std::any_of (earlier.begin(), earlier.end(), [&entry] (const FileEntry& other)
            {
                return other.track == entry.track && other.disc == entry.disc;
            });

            if (clashes)
                conflicts.push_back (entry);

            earlier.push_back (entry);
        }

        juce::String text;
        juce::StringArray written;

        for (const auto& conflict : conflicts)
        {
            if (! written.contains (conflict.releaseTitle, false))
            {
                written.add (conflict.releaseTitle);
                text << "\nConflicting track numbers on " << conflict.releaseTitle << ":\n\n";
            }

            text << conflict.title << " - Track #" << juce::String (conflict.track) << "\n";
        }

        return text;
    }
}
