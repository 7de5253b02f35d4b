#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

// One JUCE initialiser for every benchmark: fonts, images and the message manager are ready.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
