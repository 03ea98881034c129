#include "engine/OrvaneProcessor.h"
#include "support/AllocationCounter.h"
#include "support/ComponentSearch.h"
#include "support/RepaintRecorder.h"
#include "support/ScopedTemporaryHome.h"
#include "engine/ParameterIds.h"
#include "ui/OrvaneEditor.h"
#include "ui/VellspaceComponent.h"
#include "ui/VellspacePainter.h"

#include <benchmark/benchmark.h>

/*  The editor's cost per 33 ms tick at rest: no audio, no tour, nothing touched.
    A tick fires every running timer of the window once, then paints what a
    window would paint. Three ways to paint it:

    - dirtyRegion: only the areas the tick asked to repaint, as the window does;
    - fullRedraw: the whole window every tick, as drawn now;
    - fullRedrawReference: the whole window every tick with the sphere field
      drawn the plain way, every layer from scratch (the drawing the field's
      caches replace).
*/
namespace
{
struct RestingEditor
{
    RestingEditor (int width, int height)
    {
        editor.reset (dynamic_cast<OrvaneEditor*> (processor.createEditor()));
        editor->setSize (width, height);
        field = orvane::test::findComponent<VellspaceComponent> (*editor);
        recorder = &orvane::test::RepaintRecorder::attachTo (*editor);
        image = juce::Image (juce::Image::ARGB, width, height, true);

        // Past the first frames, so the particles and caches are as they are at rest.
        for (int i = 0; i < 90; ++i)
            tick();

        recorder->clear();
    }

    ~RestingEditor() { editor = nullptr; }

    void tick()
    {
        orvane::test::fireTimersDueInTick (*editor, tickIndex++);
        field->timerCallback();
    }

    float raw (ParamID::Index index) const { return processor.apvts.getRawParameterValue (ParamID::id (index))->load(); }

    void paintFieldPlainly (juce::Graphics& g) const
    {
        const VellspacePainter::Readings readings { raw (ParamID::coreX), raw (ParamID::coreY), raw (ParamID::coreZ), raw (ParamID::delayFeedback) };
        const juce::Graphics::ScopedSaveState state (g);
        g.setOrigin (field->getPosition());
        g.reduceClipRegion (field->getLocalBounds());
        VellspacePainter (field->getSpheres(), field->getParticles(), field->getTime(), readings, field->getWidth(), field->getHeight()).paint (g);
    }

    orvane::test::ScopedTemporaryHome home;
    OrvaneProcessor processor;
    std::unique_ptr<OrvaneEditor> editor;
    VellspaceComponent* field = nullptr;
    orvane::test::RepaintRecorder* recorder = nullptr;
    juce::Image image;
    int tickIndex = 0;
};

void reportPaintedArea (benchmark::State& state, double pixels)
{
    state.counters["painted_kpx_per_tick"] = pixels / 1000.0 / (double) state.iterations();
}

double areaOf (const juce::RectangleList<int>& region)
{
    double pixels = 0.0;
    for (const auto& r : region)
        pixels += (double) r.getWidth() * r.getHeight();
    return pixels;
}

void dirtyRegion (benchmark::State& state)
{
    RestingEditor rest ((int) state.range (0), (int) state.range (1));
    double pixels = 0.0;
    std::size_t allocations = 0;

    for (auto _ : state)
    {
        const ScopedAllocationCounter counter;
        rest.tick();
        auto region = rest.recorder->getRegion();
        region.clipTo (rest.editor->getLocalBounds());
        pixels += areaOf (region);
        rest.recorder->paintRecordedArea (rest.image);
        allocations += counter.getCount();
        benchmark::ClobberMemory();
    }

    reportPaintedArea (state, pixels);
    state.counters["allocs_per_tick"] = (double) allocations / (double) state.iterations();
}

void fullRedraw (benchmark::State& state)
{
    RestingEditor rest ((int) state.range (0), (int) state.range (1));

    for (auto _ : state)
    {
        rest.tick();
        rest.recorder->clear();
        juce::Graphics g (rest.image);
        rest.editor->paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }

    reportPaintedArea (state, (double) rest.image.getWidth() * rest.image.getHeight() * (double) state.iterations());
}

void fullRedrawReference (benchmark::State& state)
{
    RestingEditor rest ((int) state.range (0), (int) state.range (1));

    // The window paints everything but the field; the field comes from the plain drawing.
    rest.field->setVisible (false);

    for (auto _ : state)
    {
        rest.tick();
        rest.recorder->clear();
        juce::Graphics g (rest.image);
        rest.editor->paintEntireComponent (g, true);
        rest.paintFieldPlainly (g);
        benchmark::ClobberMemory();
    }

    reportPaintedArea (state, (double) rest.image.getWidth() * rest.image.getHeight() * (double) state.iterations());
}
} // namespace

// Default size and largest size of the window.
BENCHMARK (dirtyRegion)->Args ({ 1400, 920 })->Args ({ 2800, 1840 })->Unit (benchmark::kMillisecond);
BENCHMARK (fullRedraw)->Args ({ 1400, 920 })->Args ({ 2800, 1840 })->Unit (benchmark::kMillisecond);
BENCHMARK (fullRedrawReference)->Args ({ 1400, 920 })->Args ({ 2800, 1840 })->Unit (benchmark::kMillisecond);
