#include "app/Header.h"
#include "app/UpdateNotifier.h"

#include <benchmark/benchmark.h>

namespace
{
    juce::String textOfSize (const juce::String& piece, int bytes)
    {
        return juce::String::repeatedString (piece, bytes / piece.getNumBytesAsUTF8()) + "end";
    }
}

/** Texts from the service shown in the window: an update notice of 24 MB
    (argument 0) and a user name of 8 MB (argument 1), set and painted three
    times, as a window paints what it shows more than once. */
static void LongTextsPaint (benchmark::State& state)
{
    const auto isNotice = state.range (0) == 0;
    const auto text = isNotice ? textOfSize ("Update notice. ", 24 * 1024 * 1024) : textOfSize ("Name ", 8 * 1024 * 1024);

    for (auto _ : state)
    {
        UpdateNotifier notifier;
        Header header;
        notifier.setSize (1280, 1000);
        header.setSize (1280, 65);
        juce::Component& shown = isNotice ? static_cast<juce::Component&> (notifier) : header;

        if (isNotice)
            notifier.setMessage (text);
        else
            header.setUserName (text);

        for (int paint = 0; paint < 3; ++paint)
            benchmark::DoNotOptimize (shown.createComponentSnapshot (shown.getLocalBounds()));
    }
}
BENCHMARK (LongTextsPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
