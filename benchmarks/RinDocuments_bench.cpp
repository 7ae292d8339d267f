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

        static const Folder folder;
        return folder.folder;
    }
}

//==============================================================================
static void RinWriteTypicalRecordToText (benchmark::State& state)
{
    const auto record = typicalRecording();

    for (auto _ : state)
        benchmark::DoNotOptimize (RinWriter (record).toText());
}
BENCHMARK (RinWriteTypicalRecordToText)->Unit (benchmark::kMicrosecond);

static void RinWriteTypicalRecordToFile (benchmark::State& state)
{
    const auto record = typicalRecording();
    const auto file = benchmarkFolder().getChildFile ("write.rin");

    for (auto _ : state)
        if (! RinWriter (record).writeToFile (file))
            state.SkipWithError ("write failed");
}
BENCHMARK (RinWriteTypicalRecordToFile)->Unit (benchmark::kMicrosecond);

static void RinReadTypicalFile (benchmark::State& state)
{
    const auto file = benchmarkFolder().getChildFile ("read.rin");
    RinWriter (typicalRecording()).writeToFile (file);
    state.counters["bytes"] = (double) file.getSize();

    for (auto _ : state)
    {
        const auto record = readRinFile (file);
        if (record.participants.size() != 22)
            state.SkipWithError ("read failed");
    }
}
BENCHMARK (RinReadTypicalFile)->Unit (benchmark::kMicrosecond);

static void RinReadFolderOfThousandFiles (benchmark::State& state)
{
    const auto folder = benchmarkFolder().getChildFile ("thousand");
    folder.createDirectory();

    auto record = typicalRecording();
    for (int i = 0; i < 1000; ++i)
    {
        record.details.title = "Song " + juce::String (i + 1);
        RinWriter (record).writeToFile (folder.getChildFile ("song" + juce::String (i + 1) + ".rin"));
    }

    for (auto _ : state)
    {
        int participants = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.rin"))
            participants += readRinFile (entry.getFile()).participants.size();

        if (participants != 22000)
            state.SkipWithError ("read failed");
    }
}
BENCHMARK (RinReadFolderOfThousandFiles)->Unit (benchmark::kMillisecond);
