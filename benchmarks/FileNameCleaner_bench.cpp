#include "documents/FileNameCleaner.h"
#include "reports/PdfWriterThread.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A title of the given number of characters, with a separator, a control
        character and letters beyond ASCII among them, as a hostile file may hold. */
    juce::String titleOf (int characters)
    {
        const auto piece = juce::String::fromUTF8 ("Caf\xc3\xa9/Live\tTake ");
        return juce::String::repeatedString (piece, characters / piece.length() + 1).substring (0, characters);
    }
}

// The file name of a title: linear in what it reads of the title, which is
// no more than the name can hold.
static void BM_FileNameOfTitle (benchmark::State& state)
{
    const auto title = titleOf ((int) state.range (0));

    for (auto _ : state)
        benchmark::DoNotOptimize (FileNameCleaner::fileName ("01 - ", title, ".rin"));

    state.SetComplexityN (state.range (0));
}

// Cleaning the whole text, as clean() without a limit does: linear.
static void BM_CleanWholeTitle (benchmark::State& state)
{
    const auto title = titleOf ((int) state.range (0));

    for (auto _ : state)
        benchmark::DoNotOptimize (FileNameCleaner::clean (title));

    state.SetComplexityN (state.range (0));
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) title.getNumBytesAsUTF8());
}

// A report's file name from its artist and title, composed as the report
// prints it, on the writer's thread.
static void BM_ReportFileName (benchmark::State& state)
{
    RecordingDetails details;
    details.artistName = "Ada Lane";
    details.title = titleOf ((int) state.range (0));
    const juce::File folder ("/tmp/reports");

    for (auto _ : state)
        benchmark::DoNotOptimize (PdfWriterThread::reportFileIn (folder, details));

    state.SetComplexityN (state.range (0));
}

BENCHMARK (BM_FileNameOfTitle)->Arg (1000)->Arg (100000)->Arg (5000000)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_CleanWholeTitle)->Arg (1000)->Arg (100000)->Arg (5000000)->Unit (benchmark::kMicrosecond)->Complexity();
BENCHMARK (BM_ReportFileName)->Arg (1000)->Arg (100000)->Arg (5000000)->Unit (benchmark::kMicrosecond)->Complexity();
