#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
// Program changes log a line each; the benchmarks make hundreds of them.
struct SilentLogger : juce::Logger
{
    void logMessage (const juce::String&) override {}
};
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    SilentLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    juce::Logger::setCurrentLogger (nullptr);
    return 0;
}
