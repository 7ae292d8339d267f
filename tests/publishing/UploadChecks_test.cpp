/*
 * Table-driven tests of the two selection checks in UploadChecks. findReleaseDateConflict names a
 * release whose files disagree on the release date. describeTrackConflicts builds the text that
 * lists files whose track numbers collide. In each case, detailsOf turns the selected files into
 * RecordingDetails in selection order, and the page's release rows go into a juce::Array, so each
 * check gets the same two inputs the page would give it. The cases show that the checks group
 * files differently: the date check ignores the case of a release title, and the track check does
 * not.
 */
#include "publishing/UploadChecks.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{
    using Row = UploadChecks::ReleaseRow;

    /** A selected file, as the page reads it. */
    struct File
    {
        // The fields are passed as written into RecordingDetails. An empty string is a missing
        // value: an empty track number never clashes, and an empty disc number on two files counts
        // as the same disc.
        const char* title;
        const char* releaseTitle;
        const char* releaseArtist;
        const char* releaseDate;
        const char* trackNumber;
        const char* discNumber;
        bool namesNoArtist = false;    // neither a release artist nor a recording artist
    };

    // Every file gets the same fixed recording artist unless namesNoArtist is set, which makes
    // that artist empty. So a file whose release artist is empty is still grouped under the
    // recording artist. The case where the recording's artist fills in for a missing release
    // artist relies on this, and its row is named after that artist.
    juce::Array<RecordingDetails> detailsOf (const std::vector<File>& files)
    {
        juce::Array<RecordingDetails> details;

        for (const auto& f : files)
        {
            RecordingDetails d (f.namesNoArtist ? "" : "Ada Lane", f.title);
            d.releaseTitle = f.releaseTitle;
            d.releaseArtist = f.releaseArtist;
            d.releaseDate = f.releaseDate;
            d.trackNumber = f.trackNumber;
            d.discNumber = f.discNumber;
            details.add (d);
        }

        return details;
    }

    // Rows hold the release title and artist as the page lists them. The checks take a release's
    // name from its row: "Title by Artist", or "Title (no artist)" when the artist is empty.
    const Row roadsByAda { "Roads", "Ada" };
    const Row roadsByBo { "Roads", "Bo" };
    const Row roadsWithoutArtist { "Roads", "" };
    const Row riversByAda { "Rivers", "Ada" };

    // Builds one release's block of the track-conflict text: a newline, the heading, a blank line,
    // then the clashing lines. For example, clashes ("R", "Two - Track #1\n") gives "\nConflicting
    // track numbers on R:\n\nTwo - Track #1\n". When several releases clash, the expected text is
    // these blocks joined in the order of the rows.
    juce::String clashes (const juce::String& release, const juce::String& lines)
    {
        return "\nConflicting track numbers on " + release + ":\n\n" + lines;
    }
}

TEST (UploadChecks, ReleaseDatesAgreeWithinEachRelease)
{
    struct Case
    {
        const char* name;
        std::vector<Row> rows;        // the page's release rows, in their order
        std::vector<File> files;      // in the order they were selected
        // Empty when the dates agree; otherwise the release as its row names it. The cases show
        // that the check depends on order: a missing date followed by a dated file passes, but a
        // dated file followed by a missing date is a conflict.
        std::optional<juce::String> conflict;
    };

    // In the case-insensitive case both "Roads" and "ROADS" rows exist, yet the conflict is named
    // after the first row, "Roads by Ada", not the "ROADS" row. A title shared by two artists
    // gives two releases, and a row with an empty artist gives a release apart from the artist's.
    const Case cases[] = {
        { "no file selected", {}, {}, std::nullopt },
        { "same dates", { roadsByAda },
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Ada", "2024-03-01", "2", "1" } },
          std::nullopt },
        { "different dates name the release as its row shows it", { roadsByAda },
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Ada", "2024-04-01", "2", "1" } },
          "Roads by Ada" },
        { "an empty date before a dated file passes", { roadsByAda },
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "Roads", "Ada", "2024-03-01", "2", "1" } },
          std::nullopt },
        { "a dated file before an empty date is a conflict", { roadsByAda },
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Ada", "", "2", "1" } },
          "Roads by Ada" },
        { "titles that differ in case are one release for the dates", { roadsByAda, { "ROADS", "Ada" } },
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "ROADS", "Ada", "2024-05-01", "2", "1" } },
          "Roads by Ada" },
        { "one title by two artists is two releases for the dates", { roadsByAda, roadsByBo },
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Bo", "2024-05-01", "2", "1" } },
          std::nullopt },
        { "the release of two artists' title that disagrees is named with its artist", { roadsByAda, roadsByBo },
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "Bo", "2024-05-01", "1", "1" },
            { "Three", "Roads", "Bo", "2024-06-01", "2", "1" } },
          "Roads by Bo" },
        { "a release without artist is apart from an artist's of the same title", { roadsByAda, roadsWithoutArtist },
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Roads", "", "2024-05-01", "1", "1", true } },
          std::nullopt },
        { "a release without artist that disagrees is named so", { roadsWithoutArtist },
          { { "One", "Roads", "", "2024-03-01", "1", "1", true }, { "Two", "Roads", "", "2024-05-01", "2", "1", true } },
          "Roads (no artist)" },
        { "the recording's artist stands in for a missing release artist", { { "Roads", "Ada Lane" } },
          { { "One", "Roads", "", "2024-03-01", "1", "1" }, { "Two", "Roads", "Ada Lane", "2024-05-01", "2", "1" } },
          "Roads by Ada Lane" },
        { "different releases may differ", { roadsByAda, riversByAda },
          { { "One", "Roads", "Ada", "2024-03-01", "1", "1" }, { "Two", "Rivers", "Ada", "2020-01-01", "1", "1" } },
          std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // juce::Array copies the vector's elements because the checks take the page's row type.
        // The empty case gives an empty array, which must yield no conflict.
        const juce::Array<Row> rows (c.rows.data(), (int) c.rows.size());
        EXPECT_EQ (UploadChecks::findReleaseDateConflict (rows, detailsOf (c.files)), c.conflict);
    }
}

TEST (UploadChecks, TrackNumbersClashOnlyWithinOneReleaseAndDisc)
{
    struct Case
    {
        const char* name;
        std::vector<Row> rows;
        std::vector<File> files;
        juce::String described;       // empty: nothing clashes
    };

    // Track numbers are read from their leading digits, so "1" and "01" are both track 1, and
    // "A1", having none, counts as 0 and clashes with "0". Only the later file of a clashing pair
    // is listed, with the number as read. Each clashing file appears once, under one heading for
    // its release.
    const Case cases[] = {
        { "files without track numbers never clash", { roadsByAda },
          { { "One", "Roads", "Ada", "", "", "1" }, { "Two", "Roads", "Ada", "", "", "1" } },
          {} },
        { "1 and 01 are the same track", { roadsByAda },
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "Roads", "Ada", "", "01", "1" } },
          clashes ("Roads by Ada", "Two - Track #1\n") },
        { "a track without leading digits counts as track 0", { roadsByAda },
          { { "One", "Roads", "Ada", "", "A1", "1" }, { "Two", "Roads", "Ada", "", "0", "1" } },
          clashes ("Roads by Ada", "Two - Track #0\n") },
        { "one track on two discs", { roadsByAda },
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "Roads", "Ada", "", "1", "2" } },
          {} },
        { "no disc number on either", { roadsByAda },
          { { "One", "Roads", "Ada", "", "3", "" }, { "Two", "Roads", "Ada", "", "3", "" } },
          clashes ("Roads by Ada", "Two - Track #3\n") },
        { "a later file is compared with every earlier one", { roadsByAda },
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "Roads", "Ada", "", "1", "2" }, { "Three", "Roads", "Ada", "", "1", "2" } },
          clashes ("Roads by Ada", "Three - Track #1\n") },
        { "each clashing file is listed once under one heading", { roadsByAda },
          { { "One", "Roads", "Ada", "", "4", "1" }, { "Two", "Roads", "Ada", "", "4", "1" }, { "Three", "Roads", "Ada", "", "4", "1" } },
          clashes ("Roads by Ada", "Two - Track #4\nThree - Track #4\n") },
        { "titles that differ in case are two releases for the tracks", { roadsByAda, { "ROADS", "Ada" } },
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "ROADS", "Ada", "", "1", "1" } },
          {} },
        { "one title by two artists is two releases for the tracks", { roadsByAda, roadsByBo },
          { { "One", "Roads", "Ada", "", "2", "1" }, { "Two", "Roads", "Bo", "", "2", "1" } },
          {} },
        { "a clash within one of two artists' releases of a title names that one", { roadsByAda, roadsByBo },
          { { "One", "Roads", "Ada", "", "2", "1" }, { "Two", "Roads", "Bo", "", "2", "1" }, { "Three", "Roads", "Bo", "", "2", "1" } },
          clashes ("Roads by Bo", "Three - Track #2\n") },
        { "a release without artist is apart from an artist's of the same title", { roadsByAda, roadsWithoutArtist },
          { { "One", "Roads", "Ada", "", "2", "1" }, { "Two", "Roads", "", "", "2", "1", true } },
          {} },
        { "clashes of two releases get a heading each", { roadsByAda, riversByAda },
          { { "One", "Roads", "Ada", "", "1", "1" }, { "Two", "Rivers", "Ada", "", "1", "1" },
            { "Three", "Roads", "Ada", "", "1", "1" }, { "Four", "Rivers", "Ada", "", "1", "1" } },
          clashes ("Roads by Ada", "Three - Track #1\n") + clashes ("Rivers by Ada", "Four - Track #1\n") },
        { "a release title is read without the blanks around it", { roadsByAda },
          { { "One", " Roads ", "Ada", "", "5", "1" }, { "Two", "Roads", "Ada", "", "5", "1" } },
          clashes ("Roads by Ada", "Two - Track #5\n") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::Array<Row> rows (c.rows.data(), (int) c.rows.size());
        // Unlike the date check, "Roads" and "ROADS" are separate releases here. Blanks around a
        // title are ignored, so " Roads " joins "Roads", and two artists' releases of one title
        // stay apart.
        EXPECT_EQ (UploadChecks::describeTrackConflicts (rows, detailsOf (c.files)), c.described);
    }
}
