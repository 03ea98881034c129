/*
 * Times one processBlock call at default settings on fixed stereo noise, once for each block size
 * registered below. The noise is built once and copied in before each timed call, so every
 * iteration starts from the same input and the copy stays outside the measured span. Each block's
 * time goes to the manual timer and into the total behind the two counters.
 */
#include "engine/OrvaneProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
// The whole chain at its defaults, on noise, at 48 kHz.
void processBlockAtDefaults (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    constexpr double sampleRate = 48000.0;

    OrvaneProcessor processor;
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> noise (2, blockSize), buffer (2, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (42);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            noise.setSample (channel, i, 0.5f * (random.nextFloat() * 2.0f - 1.0f));

    double seconds = 0.0;

    for (auto _ : state)
    {
        // Restores the input, since processBlock overwrites the buffer in place.
        buffer.makeCopyOf (noise, true);
        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (buffer, midi);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));

        const double blockSeconds = std::chrono::duration<double> (end - start).count();
        state.SetIterationTime (blockSeconds);
        seconds += blockSeconds;
    }

    // Plain figures: nanoseconds per stereo frame, and how many times faster than real time.
    const double frames = static_cast<double> (state.iterations()) * blockSize;
    state.counters["ns_per_frame"] = seconds * 1.0e9 / frames;
    // Audio seconds over compute seconds: 256-sample blocks at 48 kHz last 5.33 ms, so taking 0.5
    // ms each gives about 10.7.
    state.counters["realtime_factor"] = (frames / sampleRate) / seconds;
}
} // namespace

BENCHMARK (processBlockAtDefaults)->Arg (64)->Arg (256)->Arg (1024)->UseManualTime()->Unit (benchmark::kMicrosecond);
