#include "documents/JsonGuard.h"

#include <benchmark/benchmark.h>

namespace
{
    juce::String repeated (const char* text, int times)
    {
        juce::MemoryOutputStream out;

        for (int i = 0; i < times; ++i)
            out << text;

        return out.toString();
    }

    /** 2,000,000 empty objects (6 MB), in one list or in 40 lists of 50,000:
        refused for the memory they would take, many times their size. */
    juce::String emptyObjects (int lists)
    {
        const auto perList = 2000000 / lists;
        const auto list = "[" + repeated ("{},", perList - 1) + "{}]";
        juce::StringArray all;

        for (int i = 0; i < lists; ++i)
            all.add (list);

        return lists == 1 ? list : "[" + all.joinIntoString (",") + "]";
    }
}

static void BM_JsonGuardRefusesEmptyObjects (benchmark::State& state)
{
    const auto text = emptyObjects ((int) state.range (0));

    for (auto _ : state)
    {
        const auto result = JsonGuard::check (text);

        if (result.wasOk())
            state.SkipWithError ("the reply passed the guard");

        benchmark::DoNotOptimize (result);
    }

    // The guard stops once the memory counted passes the limit, about half
    // way through the text.
    state.counters["reply_bytes"] = (double) text.getNumBytesAsUTF8();
}

BENCHMARK (BM_JsonGuardRefusesEmptyObjects)->Arg (1)->Arg (40)->Unit (benchmark::kMillisecond);
