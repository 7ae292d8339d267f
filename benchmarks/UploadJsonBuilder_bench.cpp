/*
 * Times building the upload JSON of the typical record, with a fresh builder on each iteration,
 * and reports the size in bytes of the text built.
 */
#include "service/UploadJsonBuilder.h"

#include "TypicalRecording.h"

#include <benchmark/benchmark.h>

static void BM_UploadJsonOfTypicalRecord (benchmark::State& state)
{
    const auto recording = typicalRecording();
    size_t bytes = 0;

    for (auto _ : state)
    {
        UploadJsonBuilder builder (recording);
        const auto text = builder.toJsonString ("17");
        bytes = text.getNumBytesAsUTF8();
        benchmark::DoNotOptimize (text);
    }

    state.counters["bytes"] = (double) bytes;
}

BENCHMARK (BM_UploadJsonOfTypicalRecord)->Unit (benchmark::kMicrosecond);
