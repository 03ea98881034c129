#include "support/AllocationCounter.h"
#include "engine/OrvaneProcessor.h"
#include "ui/VellspaceComponent.h"
#include "ui/VellspacePainter.h"

#include <benchmark/benchmark.h>

namespace
{
/** The costliest frame the field can show: 200 particles, every halo at full
        size, every sphere half faded (so each needs its own layer), one selected,
        200 stars, the largest nebulae and the brightest echo rings. */
struct WorstCaseFrame
{
    WorstCaseFrame (int widthToUse, int heightToUse)
        : width (widthToUse)
        , height (heightToUse)
    {
        OrvaneProcessor processor;
        VellspaceComponent field (processor.apvts);
        field.setSize (width, height);
        field.timerCallback();
        spheres = field.getSpheres();

        for (auto& sphere : spheres)
        {
            sphere.glow = 1.0f;
            sphere.fade = 0.5f;
            sphere.z = 1.0f;
        }

        spheres[0].glow = 2.0f; // DRY with a loud input
        spheres[3].selected = true;

        juce::Random random (1);
        for (int i = 0; i < VellspaceComponent::maxParticles; ++i)
            particles.push_back ({ random.nextFloat() * (float) width, random.nextFloat() * (float) height, 0.0f, 0.0f, 0.5f, 3.0f, 0.8f });
    }

    VellspacePainter makePainter (bool withCache) { return { spheres, particles, 42.0f, { 0.5f, 1.0f, 1.0f, 1.0f }, width, height, withCache ? &backgroundCache : nullptr }; }

    const int width;
    const int height;
    std::vector<SpherePoint> spheres;
    std::vector<SphereParticle> particles;
    VellspaceBackgroundCache backgroundCache;
};

/** Args: width, height, and 1 to draw the slow layers from the field's cache or 0 to draw every layer from scratch. */
void paintWorstCaseFrame (benchmark::State& state)
{
    WorstCaseFrame frame ((int) state.range (0), (int) state.range (1));
    const auto painter = frame.makePainter (state.range (2) != 0);
    juce::Image image (juce::Image::ARGB, frame.width, frame.height, true);

    // One frame first, so glyph and typeface caches are filled as they are in a running editor.
    {
        juce::Graphics g (image);
        painter.paint (g);
    }

    std::size_t largestAllocation = 0, bytesAllocated = 0, allocations = 0;

    for (auto _ : state)
    {
        const ScopedAllocationCounter counter;
        {
            juce::Graphics g (image);
            painter.paint (g);
        }
        largestAllocation = std::max (largestAllocation, counter.getLargestBytes());
        bytesAllocated += counter.getTotalBytes();
        allocations += counter.getCount();
        benchmark::ClobberMemory();
    }

    const auto frames = (double) state.iterations();
    state.counters["largest_alloc_kB"] = (double) largestAllocation / 1024.0;
    state.counters["alloc_kB_per_frame"] = (double) bytesAllocated / 1024.0 / frames;
    state.counters["allocs_per_frame"] = (double) allocations / frames;
}
} // namespace

// The editor's smallest-but-one and largest field sizes; budgets 8 ms and 25 ms per frame.
BENCHMARK (paintWorstCaseFrame)->Args ({ 610, 481, 1 })->Args ({ 2010, 1051, 1 })->Args ({ 610, 481, 0 })->Args ({ 2010, 1051, 0 })->Unit (benchmark::kMillisecond);
