// A label's catalogue on "Published Credits": the list reply of 1,000, 10,000
// and 20,000 recordings of 20 credits each, in the shape the stand-in writes
// it, read into records, shown on the page, and scrolled through.
//
// benchmarks/compare-with-python runs the reading and showing side by side
// with Python's json.loads on the same bytes; VELLUM_BENCH_CATALOGUE_FOLDER,
// when set, receives those bytes as catalogue-<count>.json.

#include "publishing/EntriesContainer.h"
#include "service/EntryListReader.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <set>
#include <string>

namespace
{
    /** The list reply as the stand-in writes a catalogue that it seeded: its
        keys in its order, its texts, ten recordings to a release. */
    std::string writeCatalogue (int count, int creditsEach)
    {
        std::string json ("[");
        // Reserves an estimate of 800 bytes a recording plus 330 a credit: 1,000 recordings of 20
        // credits reserve 7,400,000 bytes; a string that outgrows it just grows.
        json.reserve ((size_t) count * (size_t) (800 + 330 * creditsEach));

        // Appends "key":"value" and a comma unless last; values go in unescaped, and the ones
        // written here hold no quote or backslash.
        const auto text = [&] (const char* key, const std::string& value, bool last = false)
        {
            json += '"'; json += key; json += "\":\""; json += value; json += last ? "\"" : "\",";
        };

        // Like text, but the value goes in as a bare number without quotes.
        const auto number = [&] (const char* key, long value, bool last = false)
        {
            json += '"'; json += key; json += "\":"; json += std::to_string (value); json += last ? "" : ",";
        };

        for (int r = 0; r < count; ++r)
        {
            const auto n = std::to_string (r + 1);
            // Artists repeat every 97 recordings: r = 0 and r = 97 both get Label Artist 1.
            const auto artist = "Label Artist " + std::to_string (r % 97 + 1);
            // Every object after the first is preceded by a comma.
            json += r > 0 ? ",{" : "{";

            for (auto* key : { "artist_name", "title", "isrc", "iswc", "source_format", "source_samplerate", "source_bitdepth",
                               "mix_format", "mix_samplerate", "mix_bitdepth", "contains_samples", "genre", "moods", "grid",
                               "record_label", "is_explicit", "key_signature", "time_signature", "tempo", "date_mastered",
                               "original_artist", "emails" })
            {
                // Static, so the map of fixed values is built once for the whole run.
                static const std::map<std::string, std::string> fixed {
                    { "genre", "Pop" }, { "record_label", "Label Records" }, { "source_format", "WAV" },
                    { "source_samplerate", "48000" }, { "source_bitdepth", "24" }, { "date_mastered", "2026-01-01" } };

                const std::string k (key);
                // The ISRC pads n with zeros to seven digits: r = 41 gives n = "42" and
                // "USLBL0000042"; std::min keeps the pad count from going negative for longer
                // numbers. Keys without a value here are written as empty texts.
                text (key, k == "artist_name" ? artist
                         : k == "title" ? "Catalogue Track " + n
                         : k == "isrc" ? "USLBL" + std::string (7 - std::min<size_t> (7, n.size()), '0') + n
                         : fixed.count (k) > 0 ? fixed.at (k) : std::string());
            }

            text ("public_notes", {});
            text ("private_notes", {});
            number ("id", r + 1);
            // Padded to nine digits the same way: r = 41 gives "h000000042".
            text ("hashid", "h" + std::string (9 - std::min<size_t> (9, n.size()), '0') + n);
            text ("verification_type", "self");
            number ("is_searchable", 1);
            number ("is_public", 1);
            number ("is_locked", 0);
            text ("created_at", "2026-12-13 10:00:00");
            number ("is_viewable", 1);
            json += "\"professionals\":[";

            for (int c = 0; c < creditsEach; ++c)
            {
                // Players cycle through 500 across all credits: with 20 credits, r = 1, c = 0
                // gives player 21.
                const auto p = std::to_string ((r * creditsEach + c) % 500 + 1);
                json += c > 0 ? ",{" : "{";
                text ("name", "Session Player " + p);
                // p is padded to four digits: player 21 gives "0000000123450021".
                text ("isni", "000000012345" + std::string (4 - std::min<size_t> (4, p.size()), '0') + p);
                text ("address1", p + " Studio Lane");
                text ("address2", {});
                text ("city", "Nashville");
                text ("state", "TN");
                text ("post_code", "37203");
                text ("country", "US");
                text ("rights_organization", "BMI");
                text ("email", "player" + p + "@label.example");
                text ("ipi_cae", "00" + p + "345678");
                text ("publisher", "Label Publishing");
                text ("birth_date", "1980-01-01");
                // The last field takes no comma, so the object can close right after it.
                text ("participation_date", "2026-01-01", true);
                json += '}';
            }

            // Closes the credits, then adds one piece of equipment and opens the recording's only
            // album.
            json += "],\"equipment\":[{\"name\":\"Neumann U 87\"}],\"albums\":[{";
            // Ten recordings share an album: r = 0 to 9 give album 1, r = 10 gives album 2.
            text ("album_title", "Catalogue Album " + std::to_string (r / 10 + 1));
            // The album's artist is that of its first recording: r = 15 gives (10 % 97) + 1, Label
            // Artist 11, as r = 10 has.
            text ("artist_name", "Label Artist " + std::to_string ((r / 10 * 10) % 97 + 1));
            text ("release_date", "2026-01-01");
            text ("notes", {});
            text ("primary_image", {});
            number ("id", r / 10 + 1);
            text ("hashid", "a" + std::to_string (r / 10 + 1));
            number ("is_searchable", 1);
            // Last field of the album, so no comma before the closing brackets.
            number ("is_viewable", 1, true);
            json += "}]}";
        }

        json += ']';
        return json;
    }

    const std::string& catalogue (int count)
    {
        // Each count's reply is made once per process and kept; std::map never moves its elements,
        // so returned references stay valid as other counts are added.
        static std::map<int, std::string> made;
        auto& reply = made[count];

        // An empty string marks a count not yet made.
        if (reply.empty())
        {
            reply = writeCatalogue (count, 20);

            // The optional folder gets the reply once, when it is made; if the variable is unset,
            // nothing is written.
            if (const auto folder = juce::SystemStats::getEnvironmentVariable ("VELLUM_BENCH_CATALOGUE_FOLDER", {}); folder.isNotEmpty())
                juce::File (folder).getChildFile ("catalogue-" + juce::String (count) + ".json")
                    .replaceWithData (reply.data(), reply.size());
        }

        return reply;
    }

    /** The page's two lists in a viewport of a window's size, filled and laid
        out as the page fills them (EntriesContainer::showEntries). The page
        itself owns workers with progress windows, which want a running
        application. */
    struct PageInViewport
    {
        struct Page : public juce::Component
        {
            Page()
            {
                addAndMakeVisible (releases);
                addAndMakeVisible (recordings);
            }

            void show (const juce::Array<RecordingDetails>& entries, const juce::Array<juce::Array<Album>>& entryAlbums)
            {
                // One row per recording, with a status text from its public and locked flags.
                std::vector<EntryListComponent::Entry> recordingRows;
                recordingRows.reserve ((size_t) entries.size());

                for (const auto& entry : entries)
                    recordingRows.push_back (RecordingEntriesComponent::makeEntry (entry.artistName, entry.title, entry.createdAt,
                                                                                   EntriesContainer::statusText (entry.isPublic, entry.isLocked),
                                                                                   entry.id, entry.hashid));

                // Albums are listed once per artist and title pair: insert(...).second is true
                // only for the first, and rows keep the order of first appearance; 1,000
                // recordings give 100 release rows.
                std::set<std::pair<juce::String, juce::String>> listed;
                std::vector<EntryListComponent::Entry> releaseRows;

                for (const auto& albums : entryAlbums)
                    for (const auto& album : albums)
                        if (listed.insert ({ album.artistName, album.albumTitle }).second)
                            releaseRows.push_back (RecordingReleasesComponent::makeEntry (album.albumTitle, album.artistName, album.id, album.hashid));

                recordings.setEntries (std::move (recordingRows));
                releases.setEntries (std::move (releaseRows));

                // 50 pixels a row plus 155, at least 50 and 100: 100 release rows take 5,155 and
                // 1,000 recording rows 50,155.
                const auto releasesHeight = juce::jmax (50, 50 * releases.getNumRows() + 155);
                const auto recordingsHeight = juce::jmax (100, 50 * recordings.getNumRows() + 155);
                // The page never shrinks below its current height; with those lists it grows to
                // 5,155 + 50,155 + 200 = 55,510.
                setSize (getWidth(), juce::jmax (getHeight(), releasesHeight + recordingsHeight + 200));
                releases.setBounds (50, 70, getWidth() - 100, releasesHeight);
                // Recordings sit 50 pixels below the releases, both inset by 50 on each side.
                recordings.setBounds (50, 70 + releasesHeight + 50, getWidth() - 100, recordingsHeight);
            }

            void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xffe9e9e9)); }

            RecordingReleasesComponent releases;
            RecordingEntriesComponent recordings;
        };

        PageInViewport()
        {
            // False means the viewport does not own the page, which is a member here.
            viewport.setViewedComponent (&page, false);
            viewport.setBounds (0, 0, 1200, 800);
            page.setSize (1200, 800);
        }

        /** Paints what the window shows, as one frame. */
        void paintFrame()
        {
            // Paints into the same 1,200 by 800 image each frame, so frames cost no new image.
            juce::Graphics g (frame);
            viewport.paintEntireComponent (g, true);
        }

        Page page;
        juce::Viewport viewport;
        juce::Image frame { juce::Image::RGB, 1200, 800, true };
    };

    struct Records
    {
        juce::Array<RecordingDetails> entries;
        juce::Array<juce::Array<Album>> albums;
    };

    Records readCatalogue (int count)
    {
        // auto takes a copy, so the read works on its own string and the cache stays as made.
        auto reply = catalogue (count);
        Records records;

        // Throws rather than hand back partial records, so no benchmark starts on a refused
        // catalogue.
        if (EntryListReader::read (reply, records.entries, records.albums).failed())
            throw std::runtime_error ("the catalogue was refused");

        return records;
    }
}

// The list reply read into the page's records.
static void BM_EntryListRead (benchmark::State& state)
{
    const auto& reply = catalogue ((int) state.range (0));

    for (auto _ : state)
    {
        state.PauseTiming();
        auto copy = reply;   // as it arrives: its own block, with spare room
        // Reserved here, untimed, so the copy has room beyond its end before the timed read.
        copy.reserve (copy.size() + 64);
        Records records;
        state.ResumeTiming();

        const auto result = EntryListReader::read (copy, records.entries, records.albums);

        // Skips with an error if the read fails or yields a different count from the argument.
        if (result.failed() || records.entries.size() != state.range (0))
            state.SkipWithError ("the catalogue was not read whole");
    }

    // Decimal megabytes: the size in bytes divided by 1,000,000.
    state.counters["reply_MB"] = (double) reply.size() / 1.0e6;
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) reply.size());
}

// The page built for the records: both lists set, laid out, and the first
// frame painted.
static void BM_PublishedPageBuild (benchmark::State& state)
{
    // Read once; each iteration times only filling, laying out and painting a fresh page.
    const auto records = readCatalogue ((int) state.range (0));

    for (auto _ : state)
    {
        state.PauseTiming();
        PageInViewport shown;
        state.ResumeTiming();

        shown.page.show (records.entries, records.albums);
        shown.paintFrame();
    }
}

// From the list reply's arrival to a usable window: reading, building the
// page and painting its first frame, as the page's load does it.
static void BM_CatalogueArrivalToUsable (benchmark::State& state)
{
    const auto& reply = catalogue ((int) state.range (0));

    for (auto _ : state)
    {
        state.PauseTiming();
        auto copy = reply;
        copy.reserve (copy.size() + 64);
        // Copying the reply and building the empty page are left out of the time.
        PageInViewport shown;
        state.ResumeTiming();

        Records records;
        // The result is not checked here; BM_EntryListRead checks the same replies.
        EntryListReader::read (copy, records.entries, records.albums);
        shown.page.show (records.entries, records.albums);
        shown.paintFrame();
    }

    state.counters["reply_MB"] = (double) reply.size() / 1.0e6;
}

// Scrolling through 20,000 recordings: each iteration moves the view 37
// pixels down (from the top again at the end) and paints the frame. The
// slowest frame is reported as max_frame_ms.
static void BM_CatalogueScrollFrame (benchmark::State& state)
{
    const auto records = readCatalogue (20000);
    PageInViewport shown;
    // The page is built and painted once, untimed; only scrolling frames are measured.
    shown.page.show (records.entries, records.albums);
    shown.paintFrame();

    // If each entry is one row, 20,000 recordings take 1,000,155 pixels and 2,000 releases
    // 100,155, a page of 1,100,510 and a bottom of 1,099,710 under the 800-pixel view.
    const auto bottom = shown.page.getHeight() - shown.viewport.getHeight();
    int y = 0;
    double slowest = 0;

    for (auto _ : state)
    {
        // Each frame is timed by itself as well, so the slowest one can be reported beside the
        // mean.
        const auto start = std::chrono::steady_clock::now();
        // Steps 37 pixels and returns to 0 once the next step would pass bottom: with 1,099,710,
        // the view reaches 1,099,677 after 29,721 steps, then starts again at the top.
        y = y + 37 > bottom ? 0 : y + 37;
        shown.viewport.setViewPosition (0, y);
        shown.paintFrame();
        slowest = juce::jmax (slowest, std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
    }

    state.counters["max_frame_ms"] = slowest;
    // How many row components the list holds after scrolling.
    state.counters["row_components"] = shown.page.recordings.getNumRowComponents();
}

BENCHMARK (BM_EntryListRead)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_PublishedPageBuild)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);
// Only this benchmark also runs 20,000 recordings, as the scrolling benchmark reads.
BENCHMARK (BM_CatalogueArrivalToUsable)->Arg (1000)->Arg (10000)->Arg (20000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CatalogueScrollFrame)->Unit (benchmark::kMillisecond);
