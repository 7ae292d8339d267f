#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// One main for every benchmark file; JUCE's message manager exists for code
// that expects it, as it does in the application.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
