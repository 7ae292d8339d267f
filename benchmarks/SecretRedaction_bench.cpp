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

namespace
{
    /** A logged reply of about size bytes in which almost every byte belongs
        to an escape: text beyond ASCII written as "\u" escapes, as many
        services send it, with runs of backslashes and percent-encoded bytes. */
    std::string escapedText (size_t size)
    {
        std::string text;
        text.reserve (size + 64);

        for (int i = 0; text.size() < size; ++i)
        {
            text += "\\u30ec\\u30fc\\u30d9\\u30eb ";
            text += std::string ((size_t) (i % 40), '\\');
            text += "%E3%83%AC%2F";
        }

        return text;
    }
}

/** The log redacting its largest entry when it is full of escapes, with a
    password tried and a session token known: each place of an escape is
    also read as the start of a form. */
static void BM_RedactEscapedText (benchmark::State& state)
{
    const auto text = escapedText ((size_t) state.range (0) * 1024);

    SecretRedaction::Set set;
    set.addUnkept ("correct horse battery");
    set.add ("3f9a1c77e0b24d51");

    for (auto _ : state)
    {
        auto logged = set.redact (text);
        benchmark::DoNotOptimize (logged);
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
}

BENCHMARK (BM_RedactEscapedText)->Arg (1024)->Arg (8192)->Unit (benchmark::kMillisecond);

/** A run of backslashes as long as the log keeps, against a token of a
    thousand backslashes that a hostile service named: every second place
    of the run is also read as the start of a form, and must not walk the
    token's length from each. */
static void BM_RedactRunOfBackslashes (benchmark::State& state)
{
    const std::string text ((size_t) state.range (0) * 1024, '\\');

    SecretRedaction::Set set;
    set.add (juce::String::repeatedString ("\\", 1000));
    set.addUnkept (juce::String::repeatedString ("\\", 499) + "f");

    for (auto _ : state)
    {
        auto logged = set.redact (text);
        benchmark::DoNotOptimize (logged);
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
}

BENCHMARK (BM_RedactRunOfBackslashes)->Arg (64)->Arg (1024)->Unit (benchmark::kMillisecond);
