/*
 * Times RIN documents being written and read: the typical record written to text and to a file,
 * one file and a folder of 1,000 files read, JUCE's bare XML parse of that folder as a floor, and
 * writes and reads of records of 1,000 to 100,000 participants or sessions. Files go into one
 * temporary folder made on first use and deleted when the program exits, unless an environment
 * variable names a folder for the thousand files. Each read checks its participant count, 22 for a
 * typical file, 22,000 for the folder and the argument for sized files, and skips with an error on
 * any other count.
 */
#include "documents/RinReader.h"
#include "documents/RinWriter.h"

#include "TypicalRecording.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A fresh folder under the temporary folder, removed when the program ends. */
    juce::File benchmarkFolder()
    {
        struct Folder
        {
            Folder()  { folder.createDirectory(); }
            ~Folder() { folder.deleteRecursively(); }

            const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                          .getNonexistentChildFile ("rin-benchmarks", {});
        };

        // A local static, so the folder is made on the first call only and deleted as statics are
        // destroyed at exit.
        static const Folder folder;
        return folder.folder;
    }
}

//==============================================================================
static void RinWriteTypicalRecordToText (benchmark::State& state)
{
    const auto record = typicalRecording();

    // Only the text in memory; no file is touched.
    for (auto _ : state)
        benchmark::DoNotOptimize (RinWriter (record).toText());
}
BENCHMARK (RinWriteTypicalRecordToText)->Unit (benchmark::kMicrosecond);

static void RinWriteTypicalRecordToFile (benchmark::State& state)
{
    const auto record = typicalRecording();
    // The same file is overwritten in every iteration.
    const auto file = benchmarkFolder().getChildFile ("write.rin");

    for (auto _ : state)
        if (! RinWriter (record).writeToFile (file))
            state.SkipWithError ("write failed");
}
BENCHMARK (RinWriteTypicalRecordToFile)->Unit (benchmark::kMicrosecond);

static void RinReadTypicalFile (benchmark::State& state)
{
    const auto file = benchmarkFolder().getChildFile ("read.rin");
    // Written once, untimed; only reading is measured.
    RinWriter (typicalRecording()).writeToFile (file);
    state.counters["bytes"] = (double) file.getSize();

    for (auto _ : state)
    {
        const auto record = readRinFile (file);
        // A typical file reads back with 22 participants; any other count is reported as a failed
        // read.
        if (record.participants.size() != 22)
            state.SkipWithError ("read failed");
    }
}
BENCHMARK (RinReadTypicalFile)->Unit (benchmark::kMicrosecond);

namespace
{
    /** The folder of 1,000 typical files, written once per run.
        benchmarks/compare-with-xmllint names a folder that outlives this
        program, to parse the same files with xmllint. */
    juce::File folderOfThousandFiles()
    {
        // A folder named by this variable is not under benchmarkFolder, so it is not deleted at
        // exit and later runs reuse it.
        const auto sharedFolder = juce::SystemStats::getEnvironmentVariable ("VELLUM_BENCH_THOUSAND_FOLDER", {});
        const auto folder = sharedFolder.isNotEmpty() ? juce::File (sharedFolder) : benchmarkFolder().getChildFile ("thousand");

        // song1000.rin is written last, so its presence means all 1,000 were written; a folder
        // left half-written is filled again.
        if (folder.getChildFile ("song1000.rin").existsAsFile())
            return folder;

        folder.createDirectory();

        // One record is reused, so the files differ only in their titles.
        auto record = typicalRecording();
        for (int i = 0; i < 1000; ++i)
        {
            record.details.title = "Song " + juce::String (i + 1);
            RinWriter (record).writeToFile (folder.getChildFile ("song" + juce::String (i + 1) + ".rin"));
        }

        return folder;
    }
}

static void RinReadFolderOfThousandFiles (benchmark::State& state)
{
    const auto folder = folderOfThousandFiles();

    for (auto _ : state)
    {
        int participants = 0;
        // Not recursive, and only *.rin files: 1,000 files of 22 participants give 22,000.
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.rin"))
            participants += readRinFile (entry.getFile()).participants.size();

        if (participants != 22000)
            state.SkipWithError ("read failed");
    }
}
BENCHMARK (RinReadFolderOfThousandFiles)->Unit (benchmark::kMillisecond);

/** JUCE's own parse of the same files, tree built and freed, with none of our
    checks or mapping: the floor under RinReadFolderOfThousandFiles. */
static void XmlParseFolderOfThousandFiles (benchmark::State& state)
{
    const auto folder = folderOfThousandFiles();

    for (auto _ : state)
    {
        int documents = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.rin"))
            documents += juce::XmlDocument::parse (entry.getFile()) != nullptr ? 1 : 0;

        if (documents != 1000)
            state.SkipWithError ("parse failed");
    }
}
BENCHMARK (XmlParseFolderOfThousandFiles)->Unit (benchmark::kMillisecond);

//==============================================================================
// Cost against the size of the record: each figure must grow linearly.
namespace
{
    /** The typical record with its participants replaced by count people
        (name and one role) or count studio sessions, each at its own venue. */
    Recording recordOfSize (int count, bool sessions)
    {
        auto record = typicalRecording();
        // clearQuick drops the participants but keeps their storage, and the storage is then grown
        // once for count.
        record.participants.clearQuick();
        record.participants.ensureStorageAllocated (count);

        for (int i = 0; i < count; ++i)
        {
            Participant p;
            p.name = (sessions ? "Studio " : "Person ") + juce::String (i + 1);
            // Sessions are studio tracking with a date; people are producers with no date.
            p.role = sessions ? RoleEntry { "Studio", "Tracking" } : RoleEntry { "Production", "Producer" };
            p.participationDate = sessions ? "2024-01-15" : "";
            p.index = i;
            record.participants.add (p);
        }

        return record;
    }

    void writeRecordOfSize (benchmark::State& state, bool sessions)
    {
        const auto record = recordOfSize ((int) state.range (0), sessions);
        juce::int64 bytes = 0;

        // Each iteration writes the same text; the last one's size in UTF-8 bytes is reported.
        for (auto _ : state)
            bytes = RinWriter (record).toText().getNumBytesAsUTF8();

        state.counters["bytes"] = (double) bytes;
    }

    /** A file of the typical record with count bare parties (reference and
        name) or bare sessions (type and venue): a fully filled participant
        takes a kilobyte, so only bare ones fit 100,000 within the reader's
        size limit. */
    juce::File bareFileOfSize (int count, bool sessions)
    {
        // The name holds the kind and count, so each size has its own file, rewritten each time
        // this is called.
        const auto file = benchmarkFolder().getChildFile ((sessions ? "sessions-" : "parties-") + juce::String (count) + ".rin");
        auto frame = typicalRecording();
        frame.participants.clearQuick();
        // The typical record with no participants gives the frame into which the bare list is
        // spliced as text.
        auto text = RinWriter (frame).toText();

        juce::MemoryOutputStream list;
        for (int i = 0; i < count; ++i)
        {
            if (sessions)
                list << "<Session><SessionType>Tracking</SessionType><VenueName>V" << i << "</VenueName></Session>\n";
            else
                list << "<Party><PartyReference>P" << i << "</PartyReference><PartyName><FullName>N" << i
                     << "</FullName></PartyName></Party>\n";
        }

        // Sessions go in a SessionList just before the closing root tag, parties just before the
        // closing PartyList tag; if the tag is missing from the written text, nothing is added and
        // the read's count check fails.
        if (sessions)
            text = text.replace ("</rin:RecordingInformationNotification>",
                                 "<SessionList>\n" + list.toString() + "</SessionList>\n</rin:RecordingInformationNotification>");
        else
            text = text.replace ("</PartyList>", list.toString() + "</PartyList>");

        // Written as plain 8-bit text without a byte-order mark, with "\n" line endings.
        file.replaceWithText (text, false, false, "\n");
        return file;
    }

    void readRecordOfSize (benchmark::State& state, bool sessions)
    {
        const auto count = (int) state.range (0);
        const auto file = bareFileOfSize (count, sessions);
        state.counters["bytes"] = (double) file.getSize();

        for (auto _ : state)
        {
            juce::String reason;
            // reason receives the reader's explanation, added to the error if the count is wrong.
            const auto record = readRinFile (file, &reason);

            // Sessions are expected back as participants too, one for each written.
            if (record.participants.size() != count)
                state.SkipWithError (("read failed: " + reason).toRawUTF8());
        }
    }
}

// Thin wrappers so each kind registers under its own name with the same size arguments.
static void RinWriteParticipants (benchmark::State& state) { writeRecordOfSize (state, false); }
static void RinWriteSessions (benchmark::State& state)     { writeRecordOfSize (state, true); }
static void RinReadParticipants (benchmark::State& state)  { readRecordOfSize (state, false); }
static void RinReadSessions (benchmark::State& state)      { readRecordOfSize (state, true); }

BENCHMARK (RinWriteParticipants)->Arg (1000)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
BENCHMARK (RinWriteSessions)->Arg (1000)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
BENCHMARK (RinReadParticipants)->Arg (1000)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
BENCHMARK (RinReadSessions)->Arg (1000)->Arg (10000)->Arg (100000)->Unit (benchmark::kMillisecond);
