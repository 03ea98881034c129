#include "support/ProcessorHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>
#include <memory>
#include <numeric>

/*  Whole-chain costs on the audio thread:
    - every module on (both harmony voices, shimmer, limiter) at 48 kHz in 256-sample
      blocks: ns per stereo frame (aim: 200 at most), slowest block against the median
      (aim: 3 times at most), then the same with each switch turned off in turn;
    - a reset block at 192 kHz against a 64-sample block's budget (0.33 ms);
    - a denormal soak: 10 s of loud noise, then 60 s of silence, time per block. */

namespace
{
using Clock = std::chrono::steady_clock;

double threadTimeNs()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) * 1.0e9 + static_cast<double> (now.tv_nsec);
}

constexpr std::array<const char*, 10> moduleSwitches { "dynamics.enabled", "filter.enabled", "motion.enabled", "dual.enabled", "harmony.enabled", "delay.enabled", "space.enabled", "eq.enabled", "master.enabled", "output.limiter" };

/** The processor with everything running, fed from a second of noise. */
struct ChainRig
{
    ChainRig (double sampleRate, int blockSize, float inputLevel = 0.5f)
        : harness (sampleRate, blockSize)
    {
        harness.setHostTempo (120.0);

        // Macro choices first: each rewrites its group of settings.
        harness.set ("master.style", 1.0f);

        for (auto* id : moduleSwitches)
            harness.set (id, 1.0f);

        harness.set ("bypass", 0.0f);
        harness.set ("harmony.voiceA.level", 0.8f);
        harness.set ("harmony.voiceB.level", 0.6f);
        harness.set ("mix.harmony", 1.0f);
        harness.set ("space.shimmer", 0.5f);
        harness.set ("space.freeze", 0.0f);
        harness.set ("delay.pingPong", 1.0f);
        harness.set ("delay.ducking", 0.3f);
        harness.set ("master.saturate", 0.5f);
        harness.set ("master.glue", 0.5f);
        harness.set ("filter.drive", 0.3f);
        harness.set ("mix.killDry", 0.0f);
        harness.set ("mix.dry", 0.7f);

        const int length = static_cast<int> (sampleRate);
        noise.setSize (2, length);
        juce::Random random (42);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                noise.setSample (channel, i, inputLevel * (2.0f * random.nextFloat() - 1.0f));

        buffer.setSize (2, blockSize);
    }

    /** One block of the noise (or silence); returns its processing time in ns. */
    double processBlock (bool silent = false)
    {
        const int blockSize = harness.blockSize;
        if (readPosition + blockSize > noise.getNumSamples())
            readPosition = 0;

        for (int channel = 0; channel < 2; ++channel)
        {
            if (silent)
                buffer.clear (channel, 0, blockSize);
            else
                buffer.copyFrom (channel, 0, noise, channel, readPosition, blockSize);
        }

        readPosition += blockSize;

        const double threadStart = threadTimeNs();
        const auto start = Clock::now();
        harness.processor.processBlock (buffer, midi);
        const auto end = Clock::now();
        lastThreadNs = threadTimeNs() - threadStart;
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        return static_cast<double> (std::chrono::duration_cast<std::chrono::nanoseconds> (end - start).count());
    }

    void warmUp (double seconds)
    {
        const auto blocks = static_cast<int> (seconds * harness.sampleRate / harness.blockSize);
        for (int i = 0; i < blocks; ++i)
            processBlock();
    }

    ProcessorHarness harness;
    juce::AudioBuffer<float> noise, buffer;
    juce::MidiBuffer midi;
    int readPosition = 0;
    double lastThreadNs = 0.0; // the last block's time on this thread: preemption left out
};

double percentile (std::vector<double> values, double fraction)
{
    const auto index = static_cast<size_t> (fraction * static_cast<double> (values.size() - 1));
    std::nth_element (values.begin(), values.begin() + static_cast<long> (index), values.end());
    return values[index];
}

double mean (const std::vector<double>& values, size_t first, size_t last)
{
    return std::accumulate (values.begin() + static_cast<long> (first), values.begin() + static_cast<long> (last), 0.0)
           / static_cast<double> (last - first);
}

// Identical runs do identical work block for block, while interference from other
// processes (preemption, a busy sibling core) lands on different blocks each time.
// The per-block minimum over a few runs is the chain's own cost: its slowest block
// against the median shows spikes that the chain itself causes.
double slowestRepeatableBlock()
{
    constexpr int runs = 3;
    constexpr size_t blocks = 4000;
    std::vector<double> fastest (blocks, std::numeric_limits<double>::max());

    for (int run = 0; run < runs; ++run)
    {
        ChainRig rig (48000.0, 256);

        for (size_t i = 0; i < blocks; ++i)
        {
            rig.processBlock();
            fastest[i] = std::min (fastest[i], rig.lastThreadNs);
        }
    }

    return *std::max_element (fastest.begin(), fastest.end()) / percentile (fastest, 0.5);
}

void wholeChain (benchmark::State& state)
{
    ChainRig rig (48000.0, 256);
    rig.warmUp (2.0);

    std::vector<double> blockTimes, threadTimes;
    blockTimes.reserve (static_cast<size_t> (state.max_iterations));
    threadTimes.reserve (static_cast<size_t> (state.max_iterations));

    for (auto _ : state)
    {
        const double ns = rig.processBlock();
        state.SetIterationTime (ns * 1.0e-9);
        blockTimes.push_back (ns);
        threadTimes.push_back (rig.lastThreadNs);
    }

    const double median = percentile (blockTimes, 0.5);
    const double frames = static_cast<double> (rig.harness.blockSize);
    state.counters["ns_per_frame"] = mean (blockTimes, 0, blockTimes.size()) / frames;
    state.counters["median_block_us"] = median * 1.0e-3;
    state.counters["slowest_block_us"] = *std::max_element (blockTimes.begin(), blockTimes.end()) * 1.0e-3;
    state.counters["slowest_over_median"] = *std::max_element (blockTimes.begin(), blockTimes.end()) / median;
    // On a busy machine the wall-clock maximum mostly measures other processes;
    // the thread's own time and the repeatable spread show what the chain itself does.
    state.counters["slowest_cpu_over_median"] = *std::max_element (threadTimes.begin(), threadTimes.end()) / percentile (threadTimes, 0.5);
    state.counters["slowest_repeatable_over_median"] = slowestRepeatableBlock();
    state.counters["p99.9_over_median"] = percentile (blockTimes, 0.999) / median;
    state.counters["realtime_factor"] = frames / rig.harness.sampleRate / (median * 1.0e-9);
    state.SetLabel ("everything on (aim: <= 200 ns/frame, slowest <= 3x median)");
}

// Each module's share: the chain with everything on against the chain with that one
// switch off. The rigs take turns in short runs, so a change in the machine's load
// during the measurement falls on all of them alike.
void moduleBreakdown (benchmark::State& state)
{
    constexpr size_t rigCount = moduleSwitches.size() + 1;
    constexpr size_t blocksPerTurn = 50;
    constexpr size_t turns = 40;

    std::vector<std::unique_ptr<ChainRig>> rigs;
    for (size_t r = 0; r < rigCount; ++r)
    {
        rigs.push_back (std::make_unique<ChainRig> (48000.0, 256));
        if (r > 0)
            rigs.back()->harness.set (moduleSwitches[r - 1], 0.0f);
        rigs.back()->warmUp (1.0);
    }

    std::vector<std::vector<double>> threadTimes (rigCount);
    for (auto& times : threadTimes)
        times.reserve (blocksPerTurn * turns);

    for (auto _ : state)
    {
        double total = 0.0;

        for (size_t turn = 0; turn < turns; ++turn)
        {
            for (size_t r = 0; r < rigCount; ++r)
            {
                for (size_t i = 0; i < blocksPerTurn; ++i)
                {
                    total += rigs[r]->processBlock();
                    threadTimes[r].push_back (rigs[r]->lastThreadNs);
                }
            }
        }

        state.SetIterationTime (total * 1.0e-9);
    }

    const double frames = 256.0;
    const double everything = percentile (threadTimes[0], 0.5) / frames;
    state.counters["everything_ns_per_frame"] = everything;

    for (size_t r = 1; r < rigCount; ++r)
        state.counters[moduleSwitches[r - 1]] = everything - percentile (threadTimes[r], 0.5) / frames;

    state.SetLabel ("ns per frame that each switch costs (median block times)");
}

// The block that serves a reset request clears every ring: at 192 kHz the delay's
// alone are 3 MB. It must fit in the budget of a small block.
void resetBlockAt192k (benchmark::State& state)
{
    ChainRig rig (192000.0, 64);
    rig.warmUp (0.5);
    int program = 0;
    std::vector<double> resetTimes;
    resetTimes.reserve (static_cast<size_t> (state.max_iterations));

    for (auto _ : state)
    {
        // A program change arrives from the message thread; the next block serves its reset.
        rig.harness.processor.setCurrentProgram (program);
        program = (program + 1) % rig.harness.processor.getNumPrograms();

        for (auto* id : moduleSwitches)
            rig.harness.set (id, 1.0f);

        const double ns = rig.processBlock();
        state.SetIterationTime (ns * 1.0e-9);
        resetTimes.push_back (ns);

        if (rig.buffer.getMagnitude (0, rig.harness.blockSize) != 0.0f)
        {
            state.SkipWithError ("a program change did not reset the chain");
            break;
        }

        rig.processBlock();
    }

    if (! resetTimes.empty())
    {
        state.counters["reset_block_median_ms"] = percentile (resetTimes, 0.5) * 1.0e-6;
        state.counters["reset_block_slowest_ms"] = *std::max_element (resetTimes.begin(), resetTimes.end()) * 1.0e-6;
    }

    state.counters["budget_ms"] = 64.0 / 192000.0 * 1.0e3;
    state.SetLabel ("aim: within a 64-sample block at 192 kHz (0.33 ms)");
}

// Flush-to-zero must keep decaying tails from turning into slow denormal arithmetic.
void denormalSoak (benchmark::State& state)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    const auto blocksPerSecond = static_cast<size_t> (rate / block);

    for (auto _ : state)
    {
        ChainRig rig (rate, block, 1.0f);
        std::vector<double> blockTimes;
        blockTimes.reserve (blocksPerSecond * 71);

        for (size_t i = 0; i < blocksPerSecond * 10; ++i)
            blockTimes.push_back (rig.processBlock());

        for (size_t i = 0; i < blocksPerSecond * 60; ++i)
            blockTimes.push_back (rig.processBlock (true));

        const auto silenceStart = blocksPerSecond * 10;
        const auto end = blockTimes.size();
        const double loud = mean (blockTimes, silenceStart - blocksPerSecond, silenceStart);
        const double firstSilent = mean (blockTimes, silenceStart, silenceStart + blocksPerSecond);
        const double lastSilent = mean (blockTimes, end - blocksPerSecond, end);

        double slowestSilentSecond = 0.0;
        for (auto second = silenceStart; second < end; second += blocksPerSecond)
            slowestSilentSecond = std::max (slowestSilentSecond, mean (blockTimes, second, second + blocksPerSecond));

        state.SetIterationTime (std::accumulate (blockTimes.begin(), blockTimes.end(), 0.0) * 1.0e-9);
        state.counters["loud_last_s_us"] = loud * 1.0e-3;
        state.counters["silent_first_s_us"] = firstSilent * 1.0e-3;
        state.counters["silent_last_s_us"] = lastSilent * 1.0e-3;
        state.counters["slowest_silent_s_us"] = slowestSilentSecond * 1.0e-3;
        state.counters["last_over_first"] = lastSilent / firstSilent;
    }

    state.SetLabel ("mean block time per second: 10 s loud noise, then 60 s silence");
}

[[maybe_unused]] const bool registered = []
{
    benchmark::RegisterBenchmark ("WholeChain/everything", wholeChain)->Iterations (20000)->UseManualTime()->Unit (benchmark::kMicrosecond);

    benchmark::RegisterBenchmark ("WholeChain/moduleBreakdown", moduleBreakdown)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
    benchmark::RegisterBenchmark ("WholeChain/resetBlockAt192k", resetBlockAt192k)->Iterations (200)->UseManualTime()->Unit (benchmark::kMicrosecond);
    benchmark::RegisterBenchmark ("WholeChain/denormalSoak", denormalSoak)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
    return true;
}();
} // namespace
