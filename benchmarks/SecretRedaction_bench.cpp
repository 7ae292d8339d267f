#include "service/AppLog.h"
#include "service/SecretRedaction.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A reply naming count different tokens, about 27 bytes each. */
    juce::String replyWithTokens (int count)
    {
        juce::MemoryOutputStream out;
        out << "{\"items\":[";

        for (int i = 0; i < count; ++i)
            out << (i > 0 ? "," : "") << "{\"token\":\"tok-" << juce::String (i).paddedLeft ('0', 6) << "\"}";

        out << "]}";
        return out.toString();
    }
}

/** What the request log does with one reply: find its secrets, redact them
    under their keys and wherever else they stand, with a password known. */
static void BM_RedactReplyOfManySecrets (benchmark::State& state)
{
    const auto reply = replyWithTokens ((int) state.range (0));

    for (auto _ : state)
    {
        SecretRedaction::Set set;
        set.addUnkept ("correct horse battery");
        set.addAll ({ SecretRedaction::secretValuesIn (reply), {} });
        auto logged = set.redact (SecretRedaction::redactJsonSecrets (reply));
        benchmark::DoNotOptimize (logged);
    }

    state.counters["reply_bytes"] = (double) reply.getNumBytesAsUTF8();
}

BENCHMARK (BM_RedactReplyOfManySecrets)->Arg (2000)->Arg (20000)->Unit (benchmark::kMillisecond);
