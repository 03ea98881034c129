#include "support/AllocationCounter.h"

#include "engine/OrvaneProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// A host automating "delay.mode" while processing: every change writes the mode's
// five-member group from the audio thread, which must allocate nothing.
void automateDelayMode (benchmark::State& state)
{
    OrvaneProcessor processor;
    auto* mode = processor.apvts.getParameter ("delay.mode");
    mode->setValueNotifyingHost (1.0f); // first write done, as in a running session

    std::size_t allocations = 0;
    float next = 0.0f;

    for (auto _ : state)
    {
        const ScopedAllocationCounter counter;
        mode->setValueNotifyingHost (next);
        allocations += counter.getCount();
        next = next > 0.5f ? 0.0f : 1.0f;
    }

    state.counters["allocs_per_change"] = static_cast<double> (allocations) / static_cast<double> (state.iterations());
}
} // namespace

BENCHMARK (automateDelayMode)->Unit (benchmark::kMicrosecond);
