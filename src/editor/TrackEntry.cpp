/*
 * Parses track-number text, orders track entries by that number, and builds a stamp text for a
 * file from its stat data. Both sort overloads rank through comesBeforeInTrackOrder; the RIN
 * overload first parses each recording's track-number text, so both lists use one order.
 */
#include "editor/TrackEntry.h"

#include <algorithm>
#include <sys/stat.h>
#include <limits>

int trackNumberFromText (const juce::String& text)
{
    auto t = text.getCharPointer();

    while (t.isWhitespace())
        ++t;

    const bool negative = *t == '-';
    if (*t == '-' || *t == '+')
        ++t;

    // One past INT_MAX, so "-2147483648" negates exactly to INT_MIN; the positive result is cut
    // back to INT_MAX below.
    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 value = 0;

    while (t.isDigit())
    {
        // Clamping at every digit keeps value * 10 + 9 well inside int64, however many digits
        // follow.
        value = std::min (limit, value * 10 + (juce::int64) (*t - '0'));
        ++t;
    }

    if (negative)
        return (int) -value;

    return (int) std::min (value, (juce::int64) std::numeric_limits<int>::max());
}

bool comesBeforeInTrackOrder (int a, int b) noexcept
{
    // Any nonzero number, negatives included, comes before 0; two zeros compare equal, so
    // stable_sort keeps their input order.
    if (a != 0 && b != 0)
        return a < b;

    return a != 0 && b == 0;
}

void sortInTrackOrder (juce::Array<TrackEntry>& entries)
{
    std::stable_sort (entries.begin(), entries.end(), [] (const TrackEntry& a, const TrackEntry& b)
    {
        return comesBeforeInTrackOrder (a.trackNumber, b.trackNumber);
    });
}

void sortInTrackOrder (std::vector<RinFileEntry>& entries)
{
    std::stable_sort (entries.begin(), entries.end(), [] (const RinFileEntry& a, const RinFileEntry& b)
    {
        return comesBeforeInTrackOrder (trackNumberFromText (a.recording.details.trackNumber),
                                        trackNumberFromText (b.recording.details.trackNumber));
    });
}

juce::String fileStampOf (const juce::File& file)
{
    struct stat info {};

    // A failed stat or a path that is not a regular file (a directory, say) gives empty text.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return {};

    // Device, inode and size are joined with ":", then seconds "." nanoseconds of the modification
    // time, as in "8:42:100:12.5".
    return juce::String ((juce::int64) info.st_dev) + ":" + juce::String ((juce::int64) info.st_ino) + ":"
         + juce::String ((juce::int64) info.st_size) + ":" + juce::String ((juce::int64) info.st_mtim.tv_sec) + "."
         + juce::String ((juce::int64) info.st_mtim.tv_nsec);
}
